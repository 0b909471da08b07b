/*
 * Keeps a page's widget alive between createWindow() and destroyWindow() and gives pages their
 * default behaviour. A page sets itself up in onCreate() and cleans up in onDestroy(). The input
 * handlers decline what they get, by ignoring the event or returning false, until a page overrides
 * them.
 */
#include "app/Page.h"

#include "app/PageWindow.h"
#include "app/VMDlg.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

CPage::CPage(CVMDlg* mainWindow, const QString& name) : QObject(mainWindow), m_main(mainWindow) {
    setObjectName(name);
}

CPage::~CPage() { delete m_window; }

void CPage::createWindow(QWidget* host) {
    auto* w = new CPageWindow(this, host);
    w->setObjectName(objectName());
    w->setGeometry(0, 0, host->width(), host->height());
    // Set before onCreate(), so an update() made there already reaches the widget.
    m_window = w;
    onCreate();
    w->show();
    w->setFocus();
}

void CPage::destroyWindow() {
    if (!m_window)
        return;
    // Runs while m_window is still set, so the page can still use its widget.
    onDestroy();
    QWidget* w = m_window;
    m_window = nullptr;
    w->hide();
    // Deletion waits for the event loop, so a handler of this widget that led here can return
    // first.
    w->deleteLater();
}

void CPage::onDestroy() {}

void CPage::paint(QPainter&) {}
void CPage::mousePress(QMouseEvent* e) { e->ignore(); }
void CPage::mouseMove(QMouseEvent* e) { e->ignore(); }
void CPage::mouseRelease(QMouseEvent* e) { e->ignore(); }
void CPage::mouseDoubleClick(QMouseEvent* e) { e->ignore(); }
void CPage::wheel(QWheelEvent* e) { e->ignore(); }
bool CPage::keyPress(QKeyEvent*) { return false; }
void CPage::resized() { update(); }
bool CPage::onCommand(int) { return false; }

void CPage::onBack() {
    if (m_returnPage)
        m_main->switchPage(this, m_returnPage);
    else
        m_main->exitProgram();
}

bool CPage::confirmLeave() { return true; }
void CPage::saveOnExit() {}
void CPage::saveUnasked() {}
void CPage::leaveForStart() {}
void CPage::clearHistory() {}
void CPage::inputPanelChanged(bool) { update(); }

void CPage::update() {
    if (m_window)
        m_window->update();
}
