#pragma once

#include "controls/AccessibleParts.h"

#include <QWidget>

// The strip at the top of the device screen: the page's title on the left
// and the OK button, which means "back", on the right. A reader meets both
// as its parts: the title as text and the button as "Назад".
class CTitleStrip : public QWidget, public IAccessibleParts {
    Q_OBJECT
public:
    explicit CTitleStrip(QWidget* parent);

    void setTitle(const QString& title);
    QString title() const { return m_title; }
    void setOkVisible(bool visible);
    bool okVisible() const { return m_okVisible; }
    QRect okRect() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::TitleBar; }
    int accessiblePartCount() const override { return m_okVisible ? 2 : 1; }
    CAccessiblePart accessiblePart(int index) const override;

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
