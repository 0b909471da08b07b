#pragma once

#include "app/Page.h"
#include "results/ListQuery.h"

class CListCtrlDlg : public CPage {
    Q_OBJECT
public:
    explicit CListCtrlDlg(CVMDlg* mainWindow);

    // Show list: makes the query the list shown, with its rating flag and
    // grid mode, runs it into the result-row list and switches to this page,
    // which Back leaves for returnPage.
    void showList(const CListQuery& query, int ratingAvailable, int gridMode, CPage* returnPage);

    // The settings dialog flipped ShowRateAlways while this page was shown.
    void onShowRateAlwaysChanged();

protected:
    void onCreate() override;

private:
    CListQuery m_query;
};
