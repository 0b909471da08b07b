#pragma once

#include "search/CheckFlag.h"

#include <QColor>
#include <QLineEdit>

// The name field at the top of the form. Like the other inputs it checks its
// criterion when tapped or typed into and may raise the on-screen keyboard
// when it gains the focus, but the
// form is not moved up for it: it sets the page's keyboard shift to 0 while it
// has the focus.
class CSearchEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CSearchEdit(QWidget* parent = nullptr);

    void setCheckFlag(CCheckFlag flag) { m_checkFlag = flag; }
    CCheckFlag checkFlag() const { return m_checkFlag; }

    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);
    void updateColour();

signals:
    // The form stays where it is when the keyboard comes up (true, while the
    // input has the focus) or moves up as for the other inputs (false).
    void formStaysForKeyboard(bool stays);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // A tap into the field that already has the focus checks it too.
    void mousePressEvent(QMouseEvent* event) override;

private:
    void tick();

    CCheckFlag m_checkFlag;
    QColor m_colour;
};
