#pragma once

#include <QString>

class QWidget;

// Attaches a hint (tooltip) to a control of a page. Returns 1, or 0 when the
// control is missing or the text is empty.
namespace CHints {
int add(QWidget* control, const QString& text);
} // namespace CHints
