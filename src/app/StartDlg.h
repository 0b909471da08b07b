/*
 * A page whose only step of its own is onCreate().
 */
#pragma once

#include "app/Page.h"

class CStartDlg : public CPage {
    Q_OBJECT
public:
    explicit CStartDlg(CVMDlg* mainWindow);

protected:
    void onCreate() override;
};
