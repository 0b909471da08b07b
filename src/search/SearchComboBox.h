#pragma once

#include "search/TypeAheadCombo.h"

// The rubric list. A tap, a typed character or a chosen entry checks the
// criterion; the focus may raise the on-screen keyboard without moving the
// form (the page's keyboard shift is 0 while it
// has the focus). A rubric the user chooses makes the page reload the
// sub-rubric and brand lists, unless the page itself is restoring a choice.
class CSearchComboBox : public CTypeAheadCombo {
    Q_OBJECT
public:
    explicit CSearchComboBox(int id, QWidget* parent = nullptr);

    void setSuppressReload(bool suppress) { m_suppressReload = suppress; }

signals:
    // A new rubric was chosen while reloading is not suppressed.
    void reloadRequested();
    // The user checked the rubric criterion, which was not checked before,
    // by a tap on the list or by choosing in it.
    void checkedByUser();
    // The form stays where it is when the keyboard comes up (true, while the
    // list has the focus) or moves up as for the other inputs (false).
    void formStaysForKeyboard(bool stays);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void checkedNow() override;

private:
    bool m_suppressReload = false;
};
