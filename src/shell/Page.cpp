/*
 * Takes a page's window through its life and gives the page's hooks their defaults. createWindow()
 * lets the derived page fill a new window, puts the chrome on the host's strips, then shows the
 * window and sets the focus. destroyWindow() removes the window again, while the page object and
 * its data stay.
 */
#include "shell/Page.h"

#include "shell/Navigator.h"
#include "shell/PageHost.h"
#include "shell/PageWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

CPage::CPage(IPageHost& host, INavigator& navigator, const QString& name, QObject* parent)
    : QObject(parent), m_host(host), m_navigator(navigator) {
    setObjectName(name);
}

CPage::~CPage() {
    delete m_window;
}

void CPage::createWindow(QWidget* host) {
    auto* w = new CPageWindow(this, host);
    w->setObjectName(objectName());
    w->setGeometry(0, 0, host->width(), host->height());
    // Set before onCreate(), so that window() and update() already work there. An earlier window
    // is not deleted here, so destroyWindow() has to come first.
    m_window = w;
    onCreate();
    applyChrome();
    w->show();
    if (QWidget* first = initialFocus(); first && w->isAncestorOf(first))
        first->setFocus();
    else
        w->setFocus();
}

void CPage::destroyWindow() {
    if (!m_window)
        return;
    onDestroy();
    QWidget* w = m_window;
    // Cleared before hiding, so the page already counts as not shown. The deletion waits for the
    // event loop, because the switch may have started in a handler of a button in this very
    // window.
    m_window = nullptr;
    w->hide();
    w->deleteLater();
}

void CPage::onDestroy() {}

QList<CAccessiblePart> CPage::accessibleParts() const {
    return {};
}

void CPage::applyChrome() {
    const Chrome c = chrome();
    m_host.setTitle(c.title);
    if (m_window)
        m_window->setAccessibleName(c.title);
    m_host.showOkButton(c.okButton);
    m_host.loadMenuBar(c.menuId);
}

void CPage::paint(QPainter&) {}
void CPage::mousePress(QMouseEvent* e) {
    // Qt passes an ignored mouse event on to the parent widget.
    e->ignore();
}
void CPage::mouseMove(QMouseEvent* e) {
    e->ignore();
}
void CPage::mouseRelease(QMouseEvent* e) {
    e->ignore();
}
void CPage::mouseDoubleClick(QMouseEvent* e) {
    e->ignore();
}
void CPage::wheel(QWheelEvent* e) {
    e->ignore();
}
bool CPage::keyPress(QKeyEvent*) {
    return false;
}
void CPage::resized() {
    update();
}
bool CPage::onCommand(int) {
    return false;
}

void CPage::onBack() {
    if (m_returnPage)
        m_navigator.switchPage(this, m_returnPage);
    else
        m_navigator.exitProgram();
}

void CPage::restoreOnReturn(int) {}

bool CPage::confirmLeave() {
    return true;
}
void CPage::saveOnExit() {}
void CPage::saveUnasked() {}
void CPage::leaveForStart() {}
void CPage::clearHistory() {}
void CPage::inputPanelChanged(bool) {
    update();
}

void CPage::update() {
    if (m_window)
        m_window->update();
}
