#include "cityinfo/CityInfoDlg.h"

#include "app/CommandIds.h"
#include "app/VMDlg.h"

CCityInfoDlg::CCityInfoDlg(CVMDlg* mainWindow) : CPage(mainWindow, QStringLiteral("cityInfoPage")) {}

void CCityInfoDlg::onCreate() {
    mainWindow()->setTitle(QStringLiteral("Zorvik"));
    mainWindow()->showOkButton(true);
    mainWindow()->loadMenuBar(CommandIds::kMenuCityInfo);
}
