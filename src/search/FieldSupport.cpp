#include "search/FieldSupport.h"

#include "app/SizeW.h"
#include "app/VMDlg.h"
#include "platform/InputPanel.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPalette>

namespace {
CInputPanel* inputPanel() {
    auto* main = qobject_cast<CVMDlg*>(sizeW().m_mainWindow);
    return main ? main->inputPanel() : nullptr;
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

void raisePanel() {
    if (CInputPanel* panel = inputPanel())
        panel->raisePanel();
}

void lowerPanel(const QFocusEvent* event) {
    if (event && event->reason() == Qt::PopupFocusReason)
        return;
    if (CInputPanel* panel = inputPanel())
        panel->lowerPanel();
}

void repaintPage(QWidget* control) {
    if (control && control->parentWidget())
        control->parentWidget()->update();
}

} // namespace CFieldSupport
