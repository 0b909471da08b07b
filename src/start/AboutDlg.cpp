/*
 * Reads what the directory says about itself in the constructor and paints it as centred lines
 * below the title strip. The results stay in members, so painting touches no database. Line
 * positions are worked out from the current scale and shape at every paint, so a turned screen
 * leaves nothing stale.
 */
#include "start/AboutDlg.h"

#include "data/Database.h"
#include "platform/AppFonts.h"
#include "platform/Display.h"
#include "shell/TitleStrip.h"
#include "text/DbTexts.h"

#include <QDate>
#include <QPainter>

CAboutDlg::Layout CAboutDlg::Layout::make(int scale, bool landscape) {
    // There are two sizes: a scale of 3 is laid out as 2, and 0 as 1.
    const int s = scale >= 2 ? 2 : 1;
    Layout l;
    l.lineHeight = 15 * s;
    l.left = 0;
    l.right = (landscape ? 320 : 240) * s;
    l.programTop = (landscape ? 60 : 90) * s;
    l.versionTop = (landscape ? 85 : 125) * s;
    l.cityTop = (landscape ? 110 : 150) * s;
    // The date sits directly under the city: 150 + 15 = 165 upright at scale 1, which leaves 25
    // pixels down to the source line at 190.
    l.dateTop = l.cityTop + l.lineHeight;
    l.sourceTop = (landscape ? 150 : 190) * s;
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
    // A failed read puts its cause in the line and a count above zero the credit; zero leaves it
    // empty, and paintEvent() then skips it.
    if (!imported.ok())
        m_sourceLine = QStringLiteral("Источник данных не прочитан: %1")
                           .arg(CReadTexts::cause(imported.status()));
    else if (imported.value() > 0)
        m_sourceLine = osmCredit();
    readCityAndDate(db);

    followScreen();
}

CAboutDlg::~CAboutDlg() = default;

// Looks for the table before reading it, because a select from a missing table fails and a
// directory without one would show an error instead of empty lines. Both steps share one status,
// so either failure is reported the same way.
void CAboutDlg::readCityAndDate(CDatabase& db) {
    const CDbValue<int> named =
        db.readInt("select count(*) from sqlite_master where type = 'table' and "
                   "name = 'directory_about';");
    CDbStatus status = named.status();
    if (named.ok() && named.value() > 0)
        status = db.read("select city, data_date from directory_about limit 1;",
                         [this](const CDbRow& row) {
                             m_cityLine = row.text(0).simplified();
                             const QDate day = QDate::fromString(row.text(1), Qt::ISODate);
                             // An ISO date such as 2026-12-18 is shown as 18.12.2026; text that is
                             // no valid date leaves the line empty.
                             if (day.isValid())
                                 m_dateLine = QStringLiteral("Данные на %1")
                                                  .arg(day.toString(QStringLiteral("dd.MM.yyyy")));
                         });
    if (!status.ok()) {
        // Should a row have arrived before the failure, its city is overwritten and its date
        // cleared, so no half-read result is shown.
        m_cityLine = QStringLiteral("Город не прочитан: %1").arg(CReadTexts::cause(status));
        m_dateLine.clear();
    }
}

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
    // The area below the strip decides, not the whole dialog, and a square one counts as
    // landscape.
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
        // The block ends this painter before the finished image is drawn on the dialog.
        QPainter p(&buffer);
        p.setPen(Qt::black);
        p.setFont(CAppFonts::tahoma(15 * s, true));
        p.drawText(QRect(l.left, l.programTop, l.right - l.left, l.lineHeight),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, programLine());
        p.setFont(CAppFonts::tahoma(11 * s));
        p.drawText(QRect(l.left, l.versionTop, l.right - l.left, l.lineHeight),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, versionLine());
        const int width = l.right - l.left;
        // These texts come from the directory and can be of any length, so they are elided to the
        // layout's width.
        const auto line = [&](int top, const QString& text) {
            p.drawText(QRect(l.left, top, width, l.lineHeight), Qt::AlignHCenter | Qt::AlignTop,
                       p.fontMetrics().elidedText(text, Qt::ElideRight, width));
        };
        line(l.cityTop, m_cityLine);
        line(l.dateTop, m_dateLine);
        if (!m_sourceLine.isEmpty()) {
            p.drawText(QRect(l.left, l.sourceTop, width, l.lineHeight),
                       Qt::AlignHCenter | Qt::AlignTop,
                       p.fontMetrics().elidedText(m_sourceLine, Qt::ElideRight, width));
        }
    }
    QPainter screen(this);
    screen.drawImage(client.topLeft(), buffer);
}
