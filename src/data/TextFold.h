#pragma once

#include <QString>

struct sqlite3;

// Text as a Russian user's search sees it: letter case ignored for every
// alphabet and ё the same letter as е, so that "елочка" finds "Ёлочка".
// Shown text keeps its spelling; only what is compared is folded.
namespace CTextFold {
QString fold(const QString& text);
// Whether text begins with prefix once both are folded.
bool startsWith(const QString& text, const QString& prefix);

// Typed text for a LIKE pattern with ESCAPE '\\': "%" and "_" are characters
// to look for, not wildcards.
QString likeEscaped(const QString& typed);

// The full-text tables that hold the folded names and keywords beside the
// shown ones, with the same rowids; directories written before them have
// none, and their searches work as they always did.
inline constexpr const char* kNameTable = "filial_fold_sprav";
inline constexpr const char* kKeywordTable = "keyword_fold_sprav";

// Gives the connection a LIKE that folds as above (the built-in one folds
// only Latin letters) and the function zorvik_fold(text). False when SQLite
// refuses them.
bool registerFunctions(sqlite3* db);
} // namespace CTextFold
