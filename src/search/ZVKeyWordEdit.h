#pragma once

#include "search/ZVColorEdit.h"

class CDatabase;
class CSizeW;

// The keyword field: keywords separated by ";", each completed from the
// directory's keyword table as it is typed (unless UseAutoSub is 0). Backspace
// removes the typed character together with the proposed rest, Delete cuts
// everything after the caret, either key with a selection removes just the
// selection, and "%" and "*" are never typed in.
class CZVKeyWordEdit : public CZVColorEdit {
    Q_OBJECT
public:
    // settings: UseAutoSub, read at each change, so the settings dialog
    // takes effect at once.
    CZVKeyWordEdit(CDatabase* db, const CSizeW* settings, QWidget* parent = nullptr);

    QString restoreText() const { return m_restore; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onBackspace(int caret);
    void onEdited();
    void place(const QString& text, int caret);

    CDatabase* m_db;
    const CSizeW* m_settings;
    bool m_focus = false;
    bool m_backspace = false;
    QString m_restore;
    // Set while Backspace or Delete removes a selection.
    bool m_plainDeletion = false;
};
