/*
 * Filters the watched widget's mouse events: a left press starts a one-shot timer, whose timeout
 * emits held() at the press point unless a move or the release stops it first. m_fired carries the
 * hold over to the release, which is then kept from the widget.
 */
#include "platform/TapAndHold.h"

#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

CTapAndHold::CTapAndHold(QWidget* watched) : QObject(watched), m_widget(watched) {
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(kHoldMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_fired = true;
        emit held(m_pressPos);
    });
    watched->installEventFilter(this);
}

bool CTapAndHold::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_widget)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::RightButton) {
            emit held(e->position().toPoint());
            return true;
        }
        if (e->button() == Qt::LeftButton) {
            m_fired = false;
            m_pressPos = e->position().toPoint();
            m_timer->start();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // The distance is |dx| + |dy|: a move by 2 and 2 keeps the hold, one by 3 and 2 ends it.
        if (m_timer->isActive() && (e->position().toPoint() - m_pressPos).manhattanLength() > kSlop)
            m_timer->stop();
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        // The widget never saw the right press, so it must not see its release.
        if (e->button() == Qt::RightButton)
            return true;
        m_timer->stop();
        if (m_fired) {
            m_fired = false;
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}
