#pragma once

#include "search/CheckFlag.h"

#include <QColor>

class QFocusEvent;
class QWidget;

// What the search form's inputs share: the text colours of a checked and an
// unchecked criterion on their white background, the on-screen keyboard that
// an input raises while it has the focus, and the repaint of the page that
// draws the check pictures.
namespace CFieldSupport {
inline const QColor kCheckedText = QColor(0, 0, 0);
inline const QColor kUncheckedText = QColor(150, 150, 150);

inline QColor textColour(const CCheckFlag& checkFlag) {
    return checkFlag.isChecked() ? kCheckedText : kUncheckedText;
}

// Gives the control its text colour on a white background.
void applyColour(QWidget* control, const QColor& colour);

// Only a focus the pen brought ticks a criterion: the keyboard's Tab (or
// the form's own choice of the first field) passes through a field without
// ticking it; typing into it does.
bool ticksOnFocus(const QFocusEvent* event);

// The keyboard comes up for the focus where the device asks for it (see
// CInputPanel::opensOnFocus).
void raisePanel(const QWidget* control);
// A focus that only moves into a drop-down list or a menu of the control
// keeps the keyboard up.
void lowerPanel(const QWidget* control, const QFocusEvent* event);

// The page window that hosts the control, repainted so that its check
// pictures follow the check flags.
void repaintPage(QWidget* control);
} // namespace CFieldSupport
