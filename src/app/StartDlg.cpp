/*
 * Sets the main window's title and menu and hides its OK button whenever the start page's window
 * is created.
 */
#include "app/StartDlg.h"

#include "app/CommandIds.h"
#include "app/VMDlg.h"

CStartDlg::CStartDlg(CVMDlg* mainWindow) : CPage(mainWindow, QStringLiteral("startPage")) {}

void CStartDlg::onCreate() {
    mainWindow()->setTitle(QStringLiteral("Zorvik"));
    mainWindow()->showOkButton(false);
    mainWindow()->loadMenuBar(CommandIds::kMenuStart);
}
