#pragma once

#include <QWidget>

// The strip at the top of the device screen: the page's title on the left
// and the OK button, which means "back", on the right.
class CTitleStrip : public QWidget {
    Q_OBJECT
public:
    explicit CTitleStrip(QWidget* parent);

    void setTitle(const QString& title);
    QString title() const { return m_title; }
    void setOkVisible(bool visible);
    bool okVisible() const { return m_okVisible; }
    QRect okRect() const;

signals:
    void okClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_title;
    bool m_okVisible = false;
    bool m_okDown = false;
};
