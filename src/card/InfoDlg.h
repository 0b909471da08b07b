#pragma once

#include "app/Page.h"

class CInfoDlg : public CPage {
    Q_OBJECT
public:
    explicit CInfoDlg(CVMDlg* mainWindow);

protected:
    void onCreate() override;
};
