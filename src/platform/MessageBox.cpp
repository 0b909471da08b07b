#include "platform/MessageBox.h"

#include "platform/DeviceMessageBox.h"

IMessageBox::Answer CQtMessageBox::show(QWidget* parent, const QString& text, Icon icon,
                                        Buttons buttons) {
    CDeviceMessageBox box(parent, text, icon, buttons);
    box.exec();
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
