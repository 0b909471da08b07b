#pragma once

#include "app/Page.h"

class CSearchDlg : public CPage {
    Q_OBJECT
public:
    explicit CSearchDlg(CVMDlg* mainWindow);

protected:
    void onCreate() override;
};
