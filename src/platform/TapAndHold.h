#pragma once

#include <QObject>
#include <QPoint>

class QTimer;
class QWidget;

// The pen's tap and hold: a press held for 500 ms without moving, or a
// right click. Watches one widget and reports where the hold happened; the
// release that ends a hold is swallowed so it is no tap as well.
class CTapAndHold : public QObject {
    Q_OBJECT
public:
    static constexpr int kHoldMs = 500;
    static constexpr int kSlop = 4; // pixels the pen may wander

    explicit CTapAndHold(QWidget* watched);

signals:
    void held(const QPoint& pos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_widget;
    QTimer* m_timer;
    QPoint m_pressPos;
    bool m_fired = false;
};
