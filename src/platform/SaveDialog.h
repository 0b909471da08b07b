#pragma once

#include <QString>

class QWidget;

// Asks where a file the program makes goes: the desktop's file dialog, or
// a test's own answer. An empty name is "cancelled".
class ISaveDialog {
public:
    virtual ~ISaveDialog() = default;
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& suggested,
                                 const QString& filter) = 0;
};

class CDesktopSaveDialog : public ISaveDialog {
public:
    QString saveFileName(QWidget* parent, const QString& title, const QString& suggested,
                         const QString& filter) override;
};

namespace CSaveDialog {
ISaveDialog& current();
// Null puts the desktop's dialog back.
void setCurrent(ISaveDialog* dialog);
} // namespace CSaveDialog
