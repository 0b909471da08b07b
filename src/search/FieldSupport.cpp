#include "search/FieldSupport.h"

#include "platform/InputPanel.h"
#include "shell/Page.h"
#include "shell/PageHost.h"
#include "shell/PageWindow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPalette>

namespace {
// The keyboard of the window the control's page is shown in.
CInputPanel* inputPanel(const QWidget* control) {
    const CPage* page = CPageWindow::pageOf(control);
    return page ? page->host().inputPanel() : nullptr;
}
} // namespace

namespace CFieldSupport {

void applyColour(QWidget* control, const QColor& colour) {
    if (!control)
        return;
    QPalette pal = control->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Text, colour);
        pal.setColor(group, QPalette::ButtonText, colour);
        pal.setColor(group, QPalette::WindowText, colour);
        pal.setColor(group, QPalette::Base, Qt::white);
        pal.setColor(group, QPalette::Button, Qt::white);
    }
    control->setPalette(pal);
    // An editable list draws its text in its own edit part.
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->setPalette(pal);
    control->update();
}

bool ticksOnFocus(const QFocusEvent* event) {
    return event && event->reason() == Qt::MouseFocusReason;
}

void raisePanel(const QWidget* control) {
    if (CInputPanel* panel = inputPanel(control))
        panel->raiseForFocus();
}

void lowerPanel(const QWidget* control, const QFocusEvent* event) {
    if (event && event->reason() == Qt::PopupFocusReason)
        return;
    // A list's own drop-down takes the focus as it opens (on some window
    // systems as another active window): the list is still being used, and
    // lowering the keyboard would move the form and close the drop-down.
    if (const auto* list = qobject_cast<const QComboBox*>(control);
        list && list->view() && list->view()->isVisible())
        return;
    if (CInputPanel* panel = inputPanel(control))
        panel->lowerForFocus();
}

void repaintPage(QWidget* control) {
    if (control && control->parentWidget())
        control->parentWidget()->update();
}

} // namespace CFieldSupport
