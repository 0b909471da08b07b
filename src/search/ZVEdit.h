#pragma once

#include "search/CheckFlag.h"

#include <QLineEdit>

// The edit that the completing inputs build on. While it has the focus the
// on-screen keyboard is up; gaining the focus checks the criterion it is tied
// to (a check flag of its page), and the page repaints its check pictures.
// Edits outside the search form have no check flag.
class CZVEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CZVEdit(QWidget* parent = nullptr);

    void setCheckFlag(CCheckFlag flag) { m_checkFlag = flag; }
    CCheckFlag checkFlag() const { return m_checkFlag; }
    bool isChecked() const { return m_checkFlag.isChecked(); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CCheckFlag m_checkFlag;
};
