/*
 * Finds list entries by folded prefix and carries the typed prefix from one call to the next, so
 * successive characters narrow the match.
 */
#include "search/TypeAhead.h"

#include "data/TextFold.h"

int CTypeAhead::findPrefix(const QStringList& entries, const QString& text) {
    // Case of every alphabet and ё against е do not matter, as in every search.
    const QString prefix = CTextFold::fold(text);
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (CTextFold::fold(entries[i]).startsWith(prefix))
            return static_cast<int>(i);
    return -1;
}

int CTypeAhead::type(QChar c, const QStringList& entries) {
    if (c == QLatin1Char('.')) {
        m_prefix.clear();
        if (m_rules == PlainRules)
            m_prefix += c;
    } else if (c == kBackspace && m_rules == EditingRules) {
        m_prefix.chop(1);
    } else {
        m_prefix += c;
    }
    const int found = findPrefix(entries, m_prefix);
    if (found >= 0)
        return found;
    // If "б" fits but "ба" does not, "а" is tried alone; when that fails too, the prefix stays
    // empty.
    m_prefix.clear();
    const int single = findPrefix(entries, QString(c));
    if (single >= 0)
        m_prefix = QString(c);
    return single;
}
