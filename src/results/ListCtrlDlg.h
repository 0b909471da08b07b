#pragma once

#include "app/Page.h"

class CListCtrlDlg : public CPage {
    Q_OBJECT
public:
    explicit CListCtrlDlg(CVMDlg* mainWindow);

protected:
    void onCreate() override;
};
