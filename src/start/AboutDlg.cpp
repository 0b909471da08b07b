#include "start/AboutDlg.h"

#include "data/Database.h"
#include "platform/AppFonts.h"
#include "platform/Display.h"
#include "shell/TitleStrip.h"
#include "text/DbTexts.h"

#include <QPainter>

CAboutDlg::Layout CAboutDlg::Layout::make(int scale, bool landscape) {
    const int s = scale >= 2 ? 2 : 1;
    Layout l;
    l.lineHeight = 15 * s;
    l.left = 0;
    l.right = (landscape ? 320 : 240) * s;
    l.programTop = (landscape ? 60 : 90) * s;
    l.versionTop = (landscape ? 85 : 125) * s;
    l.sourceTop = (landscape ? 110 : 150) * s;
    return l;
}

CAboutDlg::CAboutDlg(CDatabase& db, QWidget* deviceScreen) : CDeviceDialog(deviceScreen) {
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("Zorvik"));
    titleStrip()->setObjectName(QStringLiteral("aboutTitleStrip"));
    titleStrip()->setTitle(QStringLiteral("Zorvik"));

    // The version stays 1 unless the directory answers.
    // The box names a version whatever happens: a directory that cannot say
    // is shown as the first.
    m_version = db.readInt("select ver from preferences limit 1;").valueOr(1);
    // zorvik-import alone keeps where each filial came from (filial_source);
    // a directory with that table holds OpenStreetMap data.
    const CDbValue<int> imported =
        db.readInt("select count(*) from sqlite_master where type = 'table' and "
                   "name = 'filial_source';");
    if (!imported.ok())
        m_sourceLine = QStringLiteral("Источник данных не прочитан: %1")
                           .arg(CReadTexts::cause(imported.status()));
    else if (imported.value() > 0)
        m_sourceLine = osmCredit();

    followScreen();
}

CAboutDlg::~CAboutDlg() = default;

QString CAboutDlg::programLine() {
    return QStringLiteral("Zorvik v. " ZORVIK_VERSION);
}

QString CAboutDlg::osmCredit() {
    return QStringLiteral("© OpenStreetMap contributors");
}

QString CAboutDlg::versionLine() const {
    return QStringLiteral("Версия базы данных - %1.0").arg(m_version);
}

QRect CAboutDlg::clientRect() const {
    const int strip = deviceMetrics().stripHeight();
    return QRect(0, strip, width(), qMax(0, height() - strip));
}

bool CAboutDlg::isLandscapeLayout() const {
    const QRect c = clientRect();
    return c.width() >= c.height();
}

// A tap on the box does nothing.
void CAboutDlg::mousePressEvent(QMouseEvent*) {}

void CAboutDlg::paintEvent(QPaintEvent*) {
    const int s = scale();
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
        if (!m_sourceLine.isEmpty()) {
            const int width = l.right - l.left;
            p.drawText(QRect(l.left, l.sourceTop, width, l.lineHeight),
                       Qt::AlignHCenter | Qt::AlignTop,
                       p.fontMetrics().elidedText(m_sourceLine, Qt::ElideRight, width));
        }
    }
    QPainter screen(this);
    screen.drawImage(client.topLeft(), buffer);
}
