/*
 * Makes SQLite's text comparisons ignore letter case and treat ё as е. fold() holds the rule: the
 * LIKE replacement applies it to pattern, text and escape character, zorvik_fold offers it to SQL,
 * and startsWith() uses it directly. A LIKE call folds its arguments, splits the pattern into
 * pieces and then matches them. registerFunctions() has to run on a connection before its
 * statements can rely on any of this.
 */
#include "data/TextFold.h"

#include <cstdint>
#include <sqlite3.h>
#include <vector>

namespace {

QString fromSqlite(sqlite3_value* v) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return text ? QString::fromUtf8(text, sqlite3_value_bytes(v)) : QString();
}

// A LIKE pattern's pieces: a plain character, "_" (one character) or "%"
// (any run).
struct Piece {
    enum Kind { Plain, One, Run } kind;
    QChar c;
};

std::vector<Piece> pieces(const QString& pattern, QChar escape, bool hasEscape) {
    std::vector<Piece> out;
    for (qsizetype p = 0; p < pattern.size(); ++p) {
        const QChar c = pattern[p];
        if (hasEscape && c == escape && p + 1 < pattern.size())
            out.push_back({Piece::Plain, pattern[++p]});
        else if (c == QLatin1Char('%'))
            out.push_back({Piece::Run, c});
        else if (c == QLatin1Char('_'))
            out.push_back({Piece::One, c});
        else
            out.push_back({Piece::Plain, c});
    }
    return out;
}

// The usual wildcard match that returns to the last "%" on a mismatch: time
// in proportion to the product of the lengths, whatever the user typed.
bool likeMatch(const std::vector<Piece>& pattern, const QString& text) {
    size_t p = 0;
    qsizetype t = 0;
    size_t runAt = SIZE_MAX;
    qsizetype runText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p].kind == Piece::Run) {
            runAt = p++;
            runText = t;
        } else if (p < pattern.size() &&
                   (pattern[p].kind == Piece::One || pattern[p].c == text[t])) {
            ++p;
            ++t;
        } else if (runAt != SIZE_MAX) {
            // The last run takes in one more character and matching restarts behind it. For %ab
            // against aab, b fails on the second a, so the run takes the first a and ab then
            // matches.
            p = runAt + 1;
            t = ++runText;
        } else {
            return false;
        }
    }
    // The text is used up: runs left in the pattern may match nothing, but a leftover piece of
    // another kind is a mismatch.
    while (p < pattern.size() && pattern[p].kind == Piece::Run)
        ++p;
    return p == pattern.size();
}

void like(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // like(pattern, text[, escape]); NULL in, NULL out, as the built-in.
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return;
    QChar escape;
    bool hasEscape = false;
    if (argc == 3) {
        const QString e = fromSqlite(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        // Folded because the pattern is folded too; an uppercase letter used as the escape would
        // otherwise not be found in it.
        escape = CTextFold::fold(e)[0];
        hasEscape = true;
    }
    const QString pattern = CTextFold::fold(fromSqlite(argv[0]));
    const QString text = CTextFold::fold(fromSqlite(argv[1]));
    sqlite3_result_int(ctx, likeMatch(pieces(pattern, escape, hasEscape), text) ? 1 : 0);
}

void foldFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Returning without setting a result gives NULL.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    const QByteArray folded = CTextFold::fold(fromSqlite(argv[0])).toUtf8();
    sqlite3_result_text(ctx, folded.constData(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

} // namespace

namespace CTextFold {

QString fold(const QString& text) {
    QString out = text.toLower();
    out.replace(QChar(0x0451), QChar(0x0435)); // ё -> е
    return out;
}

QString likeEscaped(const QString& typed) {
    QString pattern = typed;
    // Backslashes are doubled first; done later, this would also double the ones added before _
    // and %.
    pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"));
    return pattern;
}

bool startsWith(const QString& text, const QString& prefix) {
    return fold(text).startsWith(fold(prefix));
}

bool registerFunctions(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    // LIKE with and without ESCAPE are separate functions to SQLite, so both are replaced.
    return sqlite3_create_function(db, "like", 2, flags, nullptr, like, nullptr, nullptr) ==
               SQLITE_OK &&
           sqlite3_create_function(db, "like", 3, flags, nullptr, like, nullptr, nullptr) ==
               SQLITE_OK &&
           sqlite3_create_function(db, "zorvik_fold", 1, flags, nullptr, foldFunction, nullptr,
                                   nullptr) == SQLITE_OK;
}

} // namespace CTextFold
