/*
 * Adds focus handling and an optional edit part to the type-ahead list; without the edit part
 * m_itemEdit stays null and its steps are skipped.
 */
#include "search/ZVComboBox.h"

#include "search/FieldSupport.h"

#include "search/ItemEdit.h"
#include <QFocusEvent>

CZVComboBox::CZVComboBox(int id, bool withEditPart, QWidget* parent)
    : CTypeAheadCombo(id, CTypeAhead::EditingRules, parent) {
    m_checkFlag = CCheckFlag(m_ownCheck);
    if (withEditPart) {
        setEditable(true);
        // The edit gets the address of the type-ahead's prefix, so afterTyping() passes no text
        // and only asks for a new highlight.
        m_itemEdit = new CItemEdit(this, &m_typeAhead.prefix(), this);
        setLineEdit(m_itemEdit);
        // Qt gives an editable combo box a completer of its own, which would compete with the
        // type-ahead.
        setCompleter(nullptr);
        setInsertPolicy(QComboBox::NoInsert);
        updateColour();
    }
}

void CZVComboBox::focusInEvent(QFocusEvent* event) {
    if (CFieldSupport::ticksOnFocus(event))
        markChecked();
    CFieldSupport::raisePanel(this);
    CTypeAheadCombo::focusInEvent(event);
    if (m_itemEdit)
        m_itemEdit->highlightPrefix();
}

void CZVComboBox::focusOutEvent(QFocusEvent* event) {
    CFieldSupport::lowerPanel(this, event);
    CTypeAheadCombo::focusOutEvent(event);
}

void CZVComboBox::afterTyping() {
    if (m_itemEdit)
        m_itemEdit->highlightPrefix();
}

void CZVComboBox::setScale(int scale) {
    CTypeAheadCombo::setScale(scale);
    if (m_itemEdit)
        m_itemEdit->setScale(scale);
}
