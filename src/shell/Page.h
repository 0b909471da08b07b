#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

struct CAccessiblePart;
class IPageHost;
class INavigator;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QWheelEvent;

// A page of the main window. The page object lives for the whole run and
// keeps its data; its window exists only while the page is shown and is
// created and destroyed by the page switch.
class CPage : public QObject {
    Q_OBJECT
public:
    // What every page shows around itself: its menu bar, its title and
    // whether the title strip has the OK (back) button.
    struct Chrome {
        int menuId = 0;
        QString title;
        bool okButton = true;
    };

    CPage(IPageHost& host, INavigator& navigator, const QString& name, QObject* parent);
    ~CPage() override;

    IPageHost& host() const { return m_host; }
    INavigator& navigator() const { return m_navigator; }
    QWidget* window() const { return m_window; }
    bool isShown() const { return m_window != nullptr; }

    CPage* returnPage() const { return m_returnPage; }
    void setReturnPage(CPage* page) { m_returnPage = page; }

    // The page switch's two halves.
    void createWindow(QWidget* host);
    void destroyWindow();

    // What the page draws that a reader should meet: texts and tap areas
    // of its window, in their order on the page (none by default).
    virtual QList<CAccessiblePart> accessibleParts() const;

    // Drawing and input of the page window. The painter draws into the
    // page's back buffer, already filled with the window colour.
    virtual void paint(QPainter& painter);
    virtual void mousePress(QMouseEvent* event);
    virtual void mouseMove(QMouseEvent* event);
    virtual void mouseRelease(QMouseEvent* event);
    virtual void mouseDoubleClick(QMouseEvent* event);
    virtual void wheel(QWheelEvent* event);
    // True when the page consumed the key.
    virtual bool keyPress(QKeyEvent* event);
    // The page area changed size (a turn of the device).
    virtual void resized();

    // Commands from the menu strip: true when the page handled it itself.
    virtual bool onCommand(int id);
    // The title strip's OK button ("back") on this page.
    virtual void onBack();
    // Back from the page `fromPageId` arrives here: the page shows again what
    // it showed when that page was opened over it.
    virtual void restoreOnReturn(int fromPageId);
    // Asked before the page is left by "На главную" or "Выход": false keeps
    // the page (the user cancelled).
    virtual bool confirmLeave();
    // Called before the program ends from this page (exit, close, signal).
    virtual void saveOnExit();
    // The program is ended by a signal, where nobody can be asked: edits the
    // page still holds are stored as a "Да" to its question would store them.
    virtual void saveUnasked();
    // "На главную" from this page, before the switch to the start page.
    virtual void leaveForStart();
    // "На главную" empties every back history.
    virtual void clearHistory();
    // The input panel came up or went down.
    virtual void inputPanelChanged(bool up);

    void update();

protected:
    // Builds the page's controls in the new window; its chrome follows.
    virtual void onCreate() = 0;
    virtual Chrome chrome() const = 0;
    // Where the keyboard's focus goes once the new window is shown; the page
    // window itself when nullptr.
    virtual QWidget* initialFocus() const { return nullptr; }
    // Puts the page's chrome on the strips again after it changed.
    void applyChrome();
    virtual void onDestroy();

private:
    IPageHost& m_host;
    INavigator& m_navigator;
    QPointer<QWidget> m_window;
    CPage* m_returnPage = nullptr;
};
