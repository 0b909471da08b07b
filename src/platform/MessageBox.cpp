/*
 * Shows modal questions through a replaceable box and turns the reply into the program's own
 * answers. The free show function passes its call to current(), which is the box set last or,
 * without one, a static CQtMessageBox.
 */
#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QMessageBox>

IMessageBox::Answer CQtMessageBox::show(QWidget* parent, const QString& text, Icon icon,
                                        Buttons buttons) {
    QMessageBox box(parent);
    box.setWindowTitle(QString::fromLatin1(CMessageBox::kCaption));
    box.setText(text);
    switch (icon) {
    case NoIcon:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Error:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    switch (buttons) {
    case Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // button() returns null for a button that was not asked for, so each caption is set only where
    // its button exists.
    if (auto* b = box.button(QMessageBox::Yes))
        b->setText(QStringLiteral("Да"));
    if (auto* b = box.button(QMessageBox::No))
        b->setText(QStringLiteral("Нет"));
    if (auto* b = box.button(QMessageBox::Cancel))
        b->setText(QStringLiteral("Отмена"));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    case QMessageBox::Cancel:
        return Cancel;
    default:
        // Ok has no case of its own and ends here. Any other result counts as the declining answer
        // on offer: No for YesNo, Cancel for YesNoCancel.
        return buttons == Ok ? AnswerOk : (buttons == YesNo ? No : Cancel);
    }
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
    // The pointer is not owned and must stay valid while set.
    g_box = box;
}

IMessageBox::Answer show(QWidget* parent, const QString& text, IMessageBox::Icon icon,
                         IMessageBox::Buttons buttons) {
    return current().show(parent, text, icon, buttons);
}

} // namespace CMessageBox
