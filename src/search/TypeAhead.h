#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Type-ahead over the entries of a selection list: the characters typed so
// far select the first entry that begins with them, without regard to case
// (Cyrillic included). A prefix that begins no entry starts again from the
// character just typed.
class CTypeAhead {
public:
    static constexpr QChar kBackspace = QChar(8);

    enum Rules {
        // "." empties the prefix and Backspace removes its last character.
        EditingRules,
        // "." empties the prefix and is then typed like any character;
        // Backspace too is typed like any character.
        PlainRules,
    };

    explicit CTypeAhead(Rules rules = EditingRules) : m_rules(rules) {}

    // Feeds one typed character. Returns the index of the entry to select, or
    // -1 when the selection stays as it is.
    int type(QChar c, const QStringList& entries);

    const QString& prefix() const { return m_prefix; }
    void clear() { m_prefix.clear(); }

    // The first entry that begins with text, or -1. An empty text begins
    // every entry.
    static int findPrefix(const QStringList& entries, const QString& text);

private:
    Rules m_rules;
    QString m_prefix;
};
