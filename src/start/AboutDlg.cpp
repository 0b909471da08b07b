#include "start/AboutDlg.h"

#include "data/Database.h"
#include "platform/AppFonts.h"
#include "platform/Display.h"
#include "shell/TitleStrip.h"

#include <QEvent>
#include <QPainter>

CAboutDlg::Layout CAboutDlg::Layout::make(int scale, bool landscape) {
    const int s = scale >= 2 ? 2 : 1;
    Layout l;
    l.lineHeight = 15 * s;
    l.left = 0;
    l.right = (landscape ? 320 : 240) * s;
    l.programTop = (landscape ? 60 : 90) * s;
    l.versionTop = (landscape ? 85 : 125) * s;
    return l;
}

CAboutDlg::CAboutDlg(CDatabase& db, QWidget* deviceScreen)
    : QDialog(deviceScreen, Qt::Dialog | Qt::FramelessWindowHint), m_screen(deviceScreen) {
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("Zorvik"));
    setModal(true);
    m_title = new CTitleStrip(this);
    m_title->setObjectName(QStringLiteral("aboutTitleStrip"));
    m_title->setTitle(QStringLiteral("Zorvik"));
    m_title->setOkVisible(true);
    connect(m_title, &CTitleStrip::okClicked, this, &QDialog::accept);

    // The version stays 1 unless the directory answers.
    m_version = db.queryInt("select ver from preferences limit 1;", 1);

    if (m_screen)
        m_screen->installEventFilter(this);
    followScreen();
}

CAboutDlg::~CAboutDlg() {
    if (m_screen)
        m_screen->removeEventFilter(this);
}

QString CAboutDlg::programLine() {
    return QStringLiteral("Zorvik v. 1.0");
}

QString CAboutDlg::versionLine() const {
    return QStringLiteral("Версия базы данных - %1.0").arg(m_version);
}

QRect CAboutDlg::clientRect() const {
    const int strip = CDisplay::kStripHeight * CDisplay::scale();
    return QRect(0, strip, width(), qMax(0, height() - strip));
}

bool CAboutDlg::isLandscapeLayout() const {
    const QRect c = clientRect();
    return c.width() >= c.height();
}

// The dialog covers the device screen and turns with it.
void CAboutDlg::followScreen() {
    if (!m_screen)
        return;
    setGeometry(QRect(m_screen->mapToGlobal(QPoint(0, 0)), m_screen->size()));
}

bool CAboutDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_screen && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        followScreen();
    return QDialog::eventFilter(watched, event);
}

void CAboutDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    m_title->setGeometry(0, 0, width(), CDisplay::kStripHeight * CDisplay::scale());
}

// A tap on the box does nothing.
void CAboutDlg::mousePressEvent(QMouseEvent*) {}

void CAboutDlg::paintEvent(QPaintEvent*) {
    const int s = CDisplay::scale();
    const QRect client = clientRect();
    const Layout l = Layout::make(s, isLandscapeLayout());
    QImage buffer(client.size(), QImage::Format_RGB32);
    buffer.fill(Qt::white);
    {
        QPainter p(&buffer);
        p.setPen(Qt::black);
        p.setFont(CAppFonts::tahoma(15 * s, true));
        p.drawText(QRect(l.left, l.programTop, l.right - l.left, l.lineHeight),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, programLine());
        p.setFont(CAppFonts::tahoma(11 * s));
        p.drawText(QRect(l.left, l.versionTop, l.right - l.left, l.lineHeight),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, versionLine());
    }
    QPainter screen(this);
    screen.drawImage(client.topLeft(), buffer);
}
