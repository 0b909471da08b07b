#pragma once

#include "app/Page.h"

class CListCtrlDlg : public CPage {
    Q_OBJECT
public:
    explicit CListCtrlDlg(CVMDlg* mainWindow);

    // The settings dialog flipped ShowRateAlways while this page was shown.
    void onShowRateAlwaysChanged();

protected:
    void onCreate() override;
};
