#include "results/ListCtrlDlg.h"

#include "app/CommandIds.h"
#include "app/VMDlg.h"
#include "platform/WaitCursor.h"
#include "results/ListState.h"

CListCtrlDlg::CListCtrlDlg(CVMDlg* mainWindow) : CPage(mainWindow, QStringLiteral("listPage")) {}

void CListCtrlDlg::showList(const CListQuery& query, int ratingAvailable, int gridMode,
                            CPage* returnPage) {
    CWaitCursor wait;
    m_query = query;
    listState().m_ratingAvailable = ratingAvailable;
    listState().m_gridMode = gridMode;
    m_query.requery(mainWindow()->db(), listState().m_sortBits);
    setReturnPage(returnPage);
    mainWindow()->switchPage(mainWindow()->currentPage(), this);
}

void CListCtrlDlg::onCreate() {
    mainWindow()->setTitle(QStringLiteral("Список организаций"));
    mainWindow()->showOkButton(true);
    mainWindow()->loadMenuBar(CommandIds::kMenuList);
}

void CListCtrlDlg::onShowRateAlwaysChanged() {
    // Rebuilding the columns and dropping the rating sort come with the grid.
}
