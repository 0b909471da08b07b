#pragma once

#include <QString>
#include <optional>

class CDatabase;

// Completion of the keyword field, whose text holds keywords separated by
// ";". After every change the keyword under the caret is completed from the
// directory's keyword table: the first keyword in name order that begins
// with the part before the caret supplies the rest of the keyword being
// edited, and the caret stays after the typed part, so the proposed rest is
// shown after it. What was typed is never rewritten. A change made by Backspace instead removes the
// typed character together with the proposed rest.
class CKeywordCompletion {
public:
    struct Edit {
        QString m_text;
        int m_caret = 0;
    };

    explicit CKeywordCompletion(CDatabase& db) : m_db(db) {}

    // What a Backspace pressed with the caret at character caret of text
    // leaves of the keyword being edited: the characters before the caret
    // less one, from the blanks after the last ";" on. With the caret at the
    // start the whole text.
    static QString restoreText(const QString& text, int caret);

    // The field's new text and caret after a change that left text with the
    // caret at character caret; nothing when the text stays as it is.
    // backspace: the change came from Backspace, whose restore text is given.
    std::optional<Edit> complete(const QString& text, int caret, bool backspace,
                                 const QString& restore);

    // Delete cuts the text after the caret, with any proposed completion.
    static Edit cutAfterCaret(const QString& text, int caret);

    // The first keyword in name order that begins with the typed text (found
    // through the full-text prefix match); empty when none. The text reaches
    // SQLite only as the values of bound literals.
    QString firstKeyword(const QString& typed);

private:
    CDatabase& m_db;
};
