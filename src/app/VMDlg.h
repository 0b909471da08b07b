#pragma once

#include "shell/Navigator.h"
#include "shell/PageHost.h"

#include <QWidget>

class CCityInfoDlg;
class CDatabase;
class CDeviceScreen;
class CInfoDlg;
class CInputPanel;
class CListCtrlDlg;
class CListModel;
class CMenuStrip;
class COneBoxDlg;
class CPage;
class CRubrDlg;
class CSearchDlg;
class CSizeW;
class CStartDlg;
class CTitleStrip;

// The main window: the device screen with the title strip, the page area
// that shows one page at a time, and the menu strip. It owns the six pages,
// is their host and navigator, switches between them and handles the
// commands a page leaves to it. It is the one place that knows every page.
class CVMDlg : public QWidget, public IPageHost, public INavigator {
    Q_OBJECT
public:
    // The settings and the list model are the application's; they outlive
    // the main window. The device starts at this scale and orientation.
    CVMDlg(CDatabase& db, CSizeW& settings, CListModel& listModel, int scale, bool landscape,
           QWidget* parent = nullptr);
    ~CVMDlg() override;

    CDatabase& db() const override { return m_db; }
    CSizeW& settings() const override { return m_settings; }
    CListModel& listModel() const override { return m_listModel; }

    CStartDlg* startPage() const { return m_start; }
    CRubrDlg* rubricatorPage() const { return m_rubricator; }
    CSearchDlg* searchPage() const { return m_search; }
    CListCtrlDlg* listPage() const { return m_list; }
    CInfoDlg* cardPage() const { return m_card; }
    CCityInfoDlg* cityInfoPage() const { return m_cityInfo; }
    COneBoxDlg* oneBoxPage() const { return m_oneBox; }
    CPage* currentPage() const override { return m_current; }
    CPage* page(int pageId) const override;

    void switchPage(CPage* from, CPage* to) override;
    void showPage(int pageId, CPage* returnPage) override;
    void showList(const CListQuery& query, int ratingAvailable, GridMode gridMode,
                  CPage* returnPage, ListOpening opening = ListOpening::Plain) override;
    void openCard(int filialId, Vip vip) override;
    void command(int id) override { onCommand(id); }

    void setTitle(const QString& title) override;
    QString title() const;
    void showOkButton(bool show) override;
    bool okButtonShown() const;
    void loadMenuBar(int menuId) override;
    int menuBarId() const;
    CTitleStrip* titleStrip() const { return m_titleStrip; }
    CMenuStrip* menuStrip() const { return m_menuStrip; }
    QWidget* pageArea() const { return m_pageArea; }
    QWidget* deviceScreen() const override;
    CInputPanel* inputPanel() const override { return m_inputPanel; }

    CDeviceMetrics metrics() const override;
    void setLandscape(bool landscape);

    // Routes a command: the shown page first, then the main window's table.
    void onCommand(int id);
    // The OK button: the back rule of the shown page.
    void back() override;
    // Escape and Alt+Left: back, except on the start page, where they do
    // nothing.
    void backKey();
    // "Выход": the shown page may keep the program running (a cancelled save
    // question); otherwise the main window ends.
    void exitProgram() override;
    // The handheld's minimise: the search page keeps its fields, then the
    // end. The window's close button first asks the shown page, as "Выход"
    // does, and a cancelled question keeps the program open.
    void minimiseAndEnd();
    // SIGTERM or SIGINT: nobody can be asked, so the shown page stores its
    // pending edits as a "Да" would, then the program ends.
    void endOnSignal();
    // Ends the main window; the program then shuts down.
    void endDialog();
    bool hasEnded() const { return m_ended; }

signals:
    void finished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layoutDevice();
    void goHome();
    void runAboutDialog();
    void runSettingsDialog();
    void runHelpDialog();
    // The on-screen keyboard opens on a field's focus where the device has
    // no keyboard of its own or the settings ask for it.
    void followKeyboardSetting();

    CDatabase& m_db;
    CSizeW& m_settings;
    CListModel& m_listModel;
    bool m_landscape;
    bool m_ended = false;
    int m_menuId = 0;
    CDeviceScreen* m_device = nullptr;
    CTitleStrip* m_titleStrip = nullptr;
    QWidget* m_pageArea = nullptr;
    CMenuStrip* m_menuStrip = nullptr;
    CInputPanel* m_inputPanel = nullptr;

    CStartDlg* m_start = nullptr;
    CRubrDlg* m_rubricator = nullptr;
    CSearchDlg* m_search = nullptr;
    CListCtrlDlg* m_list = nullptr;
    CInfoDlg* m_card = nullptr;
    CCityInfoDlg* m_cityInfo = nullptr;
    COneBoxDlg* m_oneBox = nullptr;
    CPage* m_current = nullptr;
};
