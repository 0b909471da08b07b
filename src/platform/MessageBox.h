#pragma once

#include <QString>

class QWidget;

// Message boxes of the program: always captioned "Zorvik". Pages ask
// through CMessageBox so tests can script the answers.
class IMessageBox {
public:
    enum Icon { NoIcon, Question, Exclamation, Error };
    enum Buttons { Ok, YesNo, YesNoCancel };
    enum Answer { AnswerOk, Yes, No, Cancel };

    virtual ~IMessageBox() = default;
    virtual Answer show(QWidget* parent, const QString& text, Icon icon, Buttons buttons) = 0;
};

class CQtMessageBox : public IMessageBox {
public:
    Answer show(QWidget* parent, const QString& text, Icon icon, Buttons buttons) override;
};

namespace CMessageBox {
inline constexpr const char* kCaption = "Zorvik";
IMessageBox& current();
// Replaces the message box role (nullptr restores the real one).
void setCurrent(IMessageBox* box);
IMessageBox::Answer show(QWidget* parent, const QString& text, IMessageBox::Icon icon,
                         IMessageBox::Buttons buttons = IMessageBox::Ok);
} // namespace CMessageBox
