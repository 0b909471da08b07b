#include "search/SearchDlg.h"

#include "app/CommandIds.h"
#include "app/VMDlg.h"

CSearchDlg::CSearchDlg(CVMDlg* mainWindow) : CPage(mainWindow, QStringLiteral("searchPage")) {}

void CSearchDlg::onCreate() {
    mainWindow()->setTitle(QStringLiteral("Поиск"));
    mainWindow()->showOkButton(true);
    mainWindow()->loadMenuBar(CommandIds::kMenuSearch);
}
