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

// The device's file-open dialog over the device screen of parent; it
// remembers the folder of the last chosen file for the rest of the run.
class CQtUpdateFileChooser : public IUpdateFileChooser {
public:
    QString choose(QWidget* parent) override;

private:
    QString m_folder;
};

namespace CUpdateFileChooser {
IUpdateFileChooser& current();
// Replaces the chooser (nullptr restores the real one).
void setCurrent(IUpdateFileChooser* chooser);
} // namespace CUpdateFileChooser
