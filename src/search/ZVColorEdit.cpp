/*
 * Keeps the text colour in step with the check flag: the base edit's tick() sets the flag and then
 * calls ticked(), which applies the checked colour, while updateColour() recomputes it from the
 * flag.
 */
#include "search/ZVColorEdit.h"

#include "search/FieldSupport.h"
#include "search/SearchIds.h"

#include <QRegularExpressionValidator>

// Both patterns end in "*", so an emptied field still passes.
CZVColorEdit::CZVColorEdit(int id, QWidget* parent)
    : CZVEdit(parent), m_id(id), m_colour(CFieldSupport::kUncheckedText) {
    // A validator holds for pasted text as well as for typed characters.
    if (id == SearchIds::IDC_PHONE)
        setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9().]*")), this));
    else if (id == SearchIds::IDC_HOUSE)
        setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    CFieldSupport::applyColour(this, m_colour);
}

void CZVColorEdit::setColour(const QColor& colour) {
    m_colour = colour;
    CFieldSupport::applyColour(this, colour);
}

void CZVColorEdit::updateColour() {
    setColour(CFieldSupport::textColour(checkFlag()));
}

// The flag is already set here, so the colour needs no lookup.
void CZVColorEdit::ticked() {
    setColour(CFieldSupport::kCheckedText);
}
