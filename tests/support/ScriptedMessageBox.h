#pragma once

#include "platform/MessageBox.h"

#include <QList>
#include <QStringList>

// Answers message boxes from a script and records what was asked. Installs
// itself for its lifetime.
class CScriptedMessageBox : public IMessageBox {
public:
    struct Asked {
        QString text;
        Icon icon;
        Buttons buttons;
    };

    CScriptedMessageBox() { CMessageBox::setCurrent(this); }
    ~CScriptedMessageBox() override { CMessageBox::setCurrent(nullptr); }

    // Answers given in order; once they run out, Ok / No / Cancel.
    void script(QList<Answer> answers) { m_answers = std::move(answers); }
    const QList<Asked>& asked() const { return m_asked; }
    QStringList texts() const {
        QStringList t;
        for (const Asked& a : m_asked)
            t << a.text;
        return t;
    }

    Answer show(QWidget*, const QString& text, Icon icon, Buttons buttons) override {
        m_asked.push_back({text, icon, buttons});
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        return buttons == Ok ? AnswerOk : (buttons == YesNo ? No : Cancel);
    }

private:
    QList<Answer> m_answers;
    QList<Asked> m_asked;
};
