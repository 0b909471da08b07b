/*
 * Paints a strip that carries a title and, when it is switched on, an ok button, and turns a press
 * and release on that button into okClicked. okRect() is the one source of the button's geometry:
 * painting, hit testing and the accessible part read it, so they agree at either orientation and
 * scale. The setters and mouse handlers change the state first and then ask for a repaint.
 */
#include "shell/TitleStrip.h"

#include "platform/AppFonts.h"
#include "platform/DeviceScreen.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor kStripTop(0x2b, 0x5c, 0x9e);
const QColor kStripBottom(0x1c, 0x40, 0x78);
} // namespace

CTitleStrip::CTitleStrip(QWidget* parent) : QWidget(parent) {
    CAccessibleParts::install();
    setObjectName(QStringLiteral("titleStrip"));
    // paintEvent() fills the whole rectangle, so Qt need not clear it first; a paint that left
    // pixels uncovered would show stale content.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CTitleStrip::setTitle(const QString& title) {
    m_title = title;
    setAccessibleName(title);
    update();
}

void CTitleStrip::setOkVisible(bool visible) {
    m_okVisible = visible;
    update();
    CAccessibleParts::notifyChanged(this);
}

QRect CTitleStrip::okRect() const {
    const int s = CDeviceScreen::scaleOf(this);
    // At scale 1 and a width of 240 the button runs from x = 204 for 32 pixels, which leaves 4
    // free at the right edge.
    return QRect(width() - 36 * s, 3 * s, 32 * s, height() - 6 * s);
}

void CTitleStrip::paintEvent(QPaintEvent*) {
    const int s = CDeviceScreen::scaleOf(this);
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, kStripTop);
    g.setColorAt(1, kStripBottom);
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    p.setFont(CAppFonts::tahoma(13 * s, true));
    const int right = m_okVisible ? okRect().left() - 4 * s : width() - 4 * s;
    const QRect textRect(6 * s, 0, right - 6 * s, height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(m_title, Qt::ElideRight, textRect.width()));
    if (m_okVisible) {
        p.setRenderHint(QPainter::Antialiasing);
        const QRect r = okRect();
        p.setPen(QPen(Qt::white, s));
        p.setBrush(m_okDown ? QColor(255, 255, 255, 90) : QColor(255, 255, 255, 30));
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4 * s, 4 * s);
        p.setFont(CAppFonts::tahoma(12 * s, true));
        p.drawText(r, Qt::AlignCenter, QStringLiteral("ok"));
    }
}

void CTitleStrip::mousePressEvent(QMouseEvent* e) {
    if (m_okVisible && okRect().contains(e->position().toPoint())) {
        m_okDown = true;
        update();
    }
}

void CTitleStrip::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_okDown)
        return;
    // The flag drops before the signal goes out, so a slot of okClicked already finds the button
    // up.
    m_okDown = false;
    update();
    // A press that slides off the button and is released outside is no click.
    if (m_okVisible && okRect().contains(e->position().toPoint()))
        emit okClicked();
}

CAccessiblePart CTitleStrip::accessiblePart(int index) const {
    CAccessiblePart part;
    if (index == 0) {
        part.role = QAccessible::StaticText;
        part.name = m_title;
        part.rect = QRect(0, 0, m_okVisible ? okRect().left() : width(), height());
        return part;
    }
    part.role = QAccessible::PushButton;
    part.name = QStringLiteral("Назад");
    part.description = QStringLiteral("ok");
    part.rect = okRect();
    part.state.pressed = m_okDown;
    // The callback holds a bare pointer, so it must not be called once the strip is gone.
    auto* self = const_cast<CTitleStrip*>(this);
    part.press = [self] { emit self->okClicked(); };
    return part;
}
