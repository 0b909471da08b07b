/*
 * Reports choices, checks and focus changes to the page as signals, and raises or lowers the
 * on-screen keyboard with the focus.
 */
#include "search/SearchComboBox.h"

#include "search/FieldSupport.h"

#include <QFocusEvent>

CSearchComboBox::CSearchComboBox(int id, QWidget* parent)
    : CTypeAheadCombo(id, CTypeAhead::PlainRules, parent) {
    connect(this, &CTypeAheadCombo::chosen, this, [this] {
        if (!m_suppressReload)
            emit reloadRequested();
    });
}

void CSearchComboBox::focusInEvent(QFocusEvent* event) {
    if (CFieldSupport::ticksOnFocus(event))
        markChecked();
    // Goes before raisePanel, because the page applies the shift set through this signal when the
    // panel comes up.
    emit formStaysForKeyboard(true);
    CFieldSupport::raisePanel(this);
    CTypeAheadCombo::focusInEvent(event);
}

void CSearchComboBox::checkedNow() {
    emit checkedByUser();
}

void CSearchComboBox::focusOutEvent(QFocusEvent* event) {
    // The list's own drop-down taking the focus leaves the shift at 0.
    if (event->reason() != Qt::PopupFocusReason)
        emit formStaysForKeyboard(false);
    CFieldSupport::lowerPanel(this, event);
    CTypeAheadCombo::focusOutEvent(event);
}
