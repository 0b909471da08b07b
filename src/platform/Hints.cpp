#include "platform/Hints.h"

#include <QWidget>

namespace CHints {

int add(QWidget* control, const QString& text) {
    if (!control || text.isEmpty())
        return 0;
    // Plain text: a hint of two lines keeps its line break.
    control->setToolTip(text);
    return 1;
}

} // namespace CHints
