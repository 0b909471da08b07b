#pragma once

#include "platform/SaveDialog.h"

#include <QStringList>

// Answers the save dialog with a chosen file name (empty: cancelled) and
// records the names it was offered. Installs itself for its lifetime.
class CRecordingSaveDialog : public ISaveDialog {
public:
    explicit CRecordingSaveDialog(QString answer) : m_answer(std::move(answer)) {
        CSaveDialog::setCurrent(this);
    }
    ~CRecordingSaveDialog() override { CSaveDialog::setCurrent(nullptr); }

    QString saveFileName(QWidget*, const QString&, const QString& suggested,
                         const QString&) override {
        m_offered << suggested;
        return m_answer;
    }
    const QStringList& offered() const { return m_offered; }

private:
    QString m_answer;
    QStringList m_offered;
};
