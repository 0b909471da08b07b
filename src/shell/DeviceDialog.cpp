/*
 * Keeps a frameless modal dialog over the screen widget by watching that widget's resize and move
 * events. followScreen() copies its place and size, then calls screenFollowed() for a derived
 * dialog's own layout, while the title strip is fitted in resizeEvent().
 */
#include "shell/DeviceDialog.h"

#include "platform/DeviceScreen.h"
#include "shell/TitleStrip.h"

#include <QEvent>

CDeviceDialog::CDeviceDialog(QWidget* deviceScreen)
    : QDialog(deviceScreen, Qt::Dialog | Qt::FramelessWindowHint), m_screen(deviceScreen) {
    setModal(true);
    m_title = new CTitleStrip(this);
    m_title->setOkVisible(true);
    connect(m_title, &CTitleStrip::okClicked, this, &QDialog::accept);
    if (m_screen)
        m_screen->installEventFilter(this);
}

CDeviceDialog::~CDeviceDialog() {
    // The QPointer is null if the screen went first.
    if (m_screen)
        m_screen->removeEventFilter(this);
}

void CDeviceDialog::followScreen() {
    if (m_screen)
        setGeometry(QRect(m_screen->mapToGlobal(QPoint(0, 0)), m_screen->size()));
    // Called without a screen as well, so a derived dialog is still laid out.
    screenFollowed();
}

void CDeviceDialog::screenFollowed() {}

CDeviceMetrics CDeviceDialog::deviceMetrics() const {
    return CDeviceScreen::metricsOf(m_screen);
}

bool CDeviceDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_screen && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        followScreen();
    return QDialog::eventFilter(watched, event);
}

void CDeviceDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    m_title->setGeometry(0, 0, width(), deviceMetrics().stripHeight());
}
