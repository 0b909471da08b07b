#pragma once

#include "app/Page.h"

class CCityInfoDlg : public CPage {
    Q_OBJECT
public:
    explicit CCityInfoDlg(CVMDlg* mainWindow);

protected:
    void onCreate() override;
};
