#include "rubricator/RubrDlg.h"

#include "app/CommandIds.h"
#include "app/VMDlg.h"

CRubrDlg::CRubrDlg(CVMDlg* mainWindow) : CPage(mainWindow, QStringLiteral("rubricatorPage")) {}

void CRubrDlg::onCreate() {
    mainWindow()->setTitle(QStringLiteral("Рубрикатор"));
    mainWindow()->showOkButton(true);
    mainWindow()->loadMenuBar(CommandIds::kMenuList);
}
