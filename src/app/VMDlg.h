#pragma once

#include <QWidget>

class CCityInfoDlg;
class CDatabase;
class CInfoDlg;
class CInputPanel;
class CListCtrlDlg;
class CMenuStrip;
class CPage;
class CRubrDlg;
class CSearchDlg;
class CStartDlg;
class CTitleStrip;

// The main window: the device screen with the title strip, the page area
// that shows one page at a time, and the menu strip. It owns the six pages,
// switches between them and handles the commands a page leaves to it.
class CVMDlg : public QWidget {
    Q_OBJECT
public:
    CVMDlg(CDatabase& db, bool landscape, QWidget* parent = nullptr);
    ~CVMDlg() override;

    CDatabase& db() const { return m_db; }

    CStartDlg* startPage() const { return m_start; }
    CRubrDlg* rubricatorPage() const { return m_rubricator; }
    CSearchDlg* searchPage() const { return m_search; }
    CListCtrlDlg* listPage() const { return m_list; }
    CInfoDlg* cardPage() const { return m_card; }
    CCityInfoDlg* cityInfoPage() const { return m_cityInfo; }
    CPage* currentPage() const { return m_current; }

    // The one way the shown page changes. Switching to the shown page does
    // nothing.
    void switchPage(CPage* from, CPage* to);

    void setTitle(const QString& title);
    QString title() const;
    void showOkButton(bool show);
    bool okButtonShown() const;
    // Loads a menu bar by its id; an unknown id leaves the page without one.
    void loadMenuBar(int menuId);
    int menuBarId() const;
    CTitleStrip* titleStrip() const { return m_titleStrip; }
    CMenuStrip* menuStrip() const { return m_menuStrip; }
    QWidget* pageArea() const { return m_pageArea; }
    QWidget* deviceScreen() const { return m_device; }
    CInputPanel* inputPanel() const { return m_inputPanel; }

    bool isLandscape() const { return m_landscape; }
    void setLandscape(bool landscape);

    // Routes a command: the shown page first, then the main window's table.
    void onCommand(int id);
    // The OK button: the back rule of the shown page.
    void back();
    // "Выход": the shown page may keep the program running (a cancelled save
    // question); otherwise the main window ends.
    void exitProgram();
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

    CDatabase& m_db;
    bool m_landscape;
    bool m_ended = false;
    int m_menuId = 0;
    QWidget* m_device = nullptr;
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
    CPage* m_current = nullptr;
};
