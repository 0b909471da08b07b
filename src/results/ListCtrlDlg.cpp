#include "results/ListCtrlDlg.h"

#include "app/CommandIds.h"
#include "app/VMDlg.h"

CListCtrlDlg::CListCtrlDlg(CVMDlg* mainWindow) : CPage(mainWindow, QStringLiteral("listPage")) {}

void CListCtrlDlg::onCreate() {
    mainWindow()->setTitle(QStringLiteral("Список организаций"));
    mainWindow()->showOkButton(true);
    mainWindow()->loadMenuBar(CommandIds::kMenuList);
}

void CListCtrlDlg::onShowRateAlwaysChanged() {
    // Rebuilding the columns and dropping the rating sort come with the grid.
}
