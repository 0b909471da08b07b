#include "platform/MessageBox.h"

#include "platform/DeviceMessageBox.h"

#include <QWidget>

IMessageBox::Answer CQtMessageBox::show(QWidget* parent, const QString& text, Icon icon,
                                        Buttons buttons) {
    CDeviceMessageBox box(parent, text, icon, buttons);
    box.exec();
    // The keys go back to the window that asked, with or without a window
    // manager to hand them back.
    if (parent && parent->window()->isVisible())
        parent->window()->activateWindow();
    return box.answer();
}

namespace {
IMessageBox* g_box = nullptr;
}

namespace CMessageBox {

IMessageBox& current() {
    static CQtMessageBox real;
    return g_box ? *g_box : real;
}

void setCurrent(IMessageBox* box) {
    g_box = box;
}

IMessageBox::Answer show(QWidget* parent, const QString& text, IMessageBox::Icon icon,
                         IMessageBox::Buttons buttons) {
    return current().show(parent, text, icon, buttons);
}

} // namespace CMessageBox
