#include "card/InfoDlg.h"

#include "app/CommandIds.h"
#include "app/VMDlg.h"

CInfoDlg::CInfoDlg(CVMDlg* mainWindow) : CPage(mainWindow, QStringLiteral("cardPage")) {}

void CInfoDlg::onCreate() {
    mainWindow()->setTitle(QStringLiteral("Информация"));
    mainWindow()->showOkButton(true);
    mainWindow()->loadMenuBar(CommandIds::kMenuCard);
}
