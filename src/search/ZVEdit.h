#pragma once

#include "search/CheckFlag.h"

#include <QLineEdit>

// The edit that the completing inputs build on. While it has the focus the
// on-screen keyboard may be up; a tap into it or typing into it checks the
// criterion it is tied to (a check flag of its page), and the page repaints
// its check pictures. Edits outside the search form have no check flag.
class CZVEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CZVEdit(QWidget* parent = nullptr);

    void setCheckFlag(CCheckFlag flag) { m_checkFlag = flag; }
    CCheckFlag checkFlag() const { return m_checkFlag; }
    bool isChecked() const { return m_checkFlag.isChecked(); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    // A tap into a field that already has the focus (reached by Tab, or
    // the form's first field) checks it as a tap that brings the focus.
    void mousePressEvent(QMouseEvent* event) override;
    // Checks the criterion; ticked() follows.
    void tick();
    virtual void ticked() {}
    void focusOutEvent(QFocusEvent* event) override;

private:
    CCheckFlag m_checkFlag;
};
