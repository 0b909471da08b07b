#pragma once

#include <QString>

class QWidget;

// The file-open dialog of the update: one "udb" file. Behind an interface
// so tests can give a path without a dialog.
class IUpdateFileChooser {
public:
    virtual ~IUpdateFileChooser() = default;
    // The full path of the chosen file; empty when the user cancelled.
    virtual QString choose(QWidget* parent) = 0;
};

// The platform's file-open dialog; it remembers the folder of the last
// chosen file for the rest of the run.
class CQtUpdateFileChooser : public IUpdateFileChooser {
public:
    static constexpr const char* kFilter = "Zorvik database update file (*.udb)";
    static constexpr const char* kSuffix = "udb";

    QString choose(QWidget* parent) override;

private:
    QString m_folder;
};

namespace CUpdateFileChooser {
IUpdateFileChooser& current();
// Replaces the chooser (nullptr restores the real one).
void setCurrent(IUpdateFileChooser* chooser);
} // namespace CUpdateFileChooser
