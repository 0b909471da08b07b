#pragma once

#include "app/Page.h"

class CRubrDlg : public CPage {
    Q_OBJECT
public:
    explicit CRubrDlg(CVMDlg* mainWindow);

protected:
    void onCreate() override;
};
