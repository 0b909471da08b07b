#include "listing/QueryBuilder.h"

#include "data/Database.h"
#include "data/Statement.h"
#include "data/TextFold.h"

#include <QStringList>
#include <algorithm>
#include <sqlite3.h>

namespace {

bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The full-text parser reads OR, AND, NOT and NEAR (also NEAR/n) as operators
// when written in capitals; the upper-case spelling of a name would otherwise
// turn an ordinary word such as "not" into one. Lower-case ASCII matches the
// same rows, because the tokenizer folds ASCII letters on both sides.
QString quietOperators(const QString& text) {
    QString out = text;
    qsizetype i = 0;
    while (i < out.size()) {
        if (!isAsciiLetter(out[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < out.size() && isAsciiLetter(out[end]))
            ++end;
        const QStringView word = QStringView(out).mid(i, end - i);
        if (word == u"OR" || word == u"AND" || word == u"NOT" || word == u"NEAR") {
            for (qsizetype k = i; k < end; ++k)
                out[k] = out[k].toLower();
        }
        i = end;
    }
    return out;
}

// The directory's full-text tokenizer keeps ASCII letters and digits and
// every non-ASCII character; everything else only separates words.
bool hasTokenCharacter(const QString& word) {
    for (QChar c : word) {
        if (c.unicode() >= 0x80 || isAsciiLetter(c) || isAsciiDigit(c))
            return true;
    }
    return false;
}

bool isTokenCharacter(QChar c) {
    return c.unicode() >= 0x80 || isAsciiLetter(c) || isAsciiDigit(c);
}

// How many tokens the tokenizer makes of a word: its runs of token
// characters.
int tokenCount(const QString& word) {
    int count = 0;
    bool inToken = false;
    for (QChar c : word) {
        const bool token = isTokenCharacter(c);
        if (token && !inToken)
            ++count;
        inToken = token;
    }
    return count;
}

// The word up to the end of its first n tokens.
QString firstTokens(const QString& word, int n) {
    int count = 0;
    qsizetype end = 0;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (!isTokenCharacter(word[i]))
            continue;
        if (i == 0 || !isTokenCharacter(word[i - 1])) {
            if (++count > n)
                break;
        }
        end = i + 1;
    }
    return word.left(end);
}

QString digitsOf(const QString& text) {
    QString out;
    for (QChar c : text) {
        if (isAsciiDigit(c))
            out += c;
    }
    return out;
}

// A directory written with the folded search text has its tables; an older
// one is searched as it always was.
CDbStatus hasTable(CDatabase& db, const char* name, bool& has) {
    has = false;
    return db.read(CDatabase::format("select count(*) from sqlite_master where type = 'table' "
                                     "and name = '%s';",
                                     name),
                   [&](const CDbRow& row) { has = row.toInt(0) > 0; });
}

// The working state of one build; every build starts from an empty one.
struct BuildState {
    // The full-text table of the name criteria: the folded one where the
    // directory has it, so that case and ё do not matter.
    QByteArray nameTable = "filial_name_sprav";
    bool folded = false;
    CListSource source;
    // The one full-text expression: the column that opens it, the name's
    // spellings, then the column pieces that continue it.
    QByteArray matchColumn;
    QString columnHead;
    QString nameSpellings;
    QString columnTail;
    bool nothingFilled = true;
    // A full-text criterion whose text held nothing searchable: the search
    // must then find nothing rather than ignore the criterion.
    bool matchesNothing = false;

    bool joined(const QByteArray& table) const {
        return std::any_of(source.m_joins.begin(), source.m_joins.end(),
                           [&](const CListJoin& j) { return j.m_table == table; });
    }

    // The filial row of a search: the base itself, or joined as c to a
    // rubric table.
    bool hasFilial() const { return source.m_baseTable == "filial_sprav" || source.join("c"); }

    void joinNameTable() {
        if (joined(nameTable))
            return;
        source.m_joins.append({nameTable, "b",
                               source.m_baseTable != "filial_sprav" && source.join("c")
                                   ? "c.filial_id = b.rowid"
                                   : "a.filial_id = b.rowid"});
    }

    void equality(const CSearchCriteria::Choice& c, const char* column) {
        if (!c.m_checked || c.m_text.trimmed().isEmpty())
            return;
        nothingFilled = false;
        if (!hasFilial())
            source.m_joins.append({"filial_sprav", "c", "a.filial_id = c.filial_id"});
        source.m_predicates.append({CListPredicate::Kind::Selected, column, c.m_id, {}, {}});
    }

    // House, korpus and office: the first full-text criterion opens the one
    // expression, later ones continue it by column.
    void column(const CSearchCriteria::Text& c, const char* name) {
        if (!c.m_checked || c.m_text.trimmed().isEmpty())
            return;
        nothingFilled = false;
        joinNameTable();
        QString text = CQueryBuilder::plainFullText(c.m_text);
        if (folded)
            text = CTextFold::fold(text);
        if (text.isEmpty()) {
            matchesNothing = true;
            return;
        }
        if (!matchColumn.isEmpty()) {
            columnTail += QStringLiteral(" %1:%2*").arg(QLatin1String(name), text);
        } else {
            matchColumn = name;
            columnHead = text + QLatin1Char('*');
        }
    }

    void name(const CSearchCriteria::Text& c) {
        if (!c.m_checked || c.m_text.trimmed().isEmpty())
            return;
        nothingFilled = false;
        joinNameTable();
        QString t = c.m_text.trimmed();
        t.remove(QLatin1Char('"'));
        // The directory stores an apostrophe inside a name as "^".
        t.replace(QLatin1Char('\''), QLatin1Char('^'));
        t = CQueryBuilder::plainFullText(t);
        if (t.isEmpty()) {
            matchesNothing = true;
            return;
        }
        matchColumn = "filial_name";
        if (folded) {
            nameSpellings = quietOperators(CTextFold::fold(t)) + QLatin1Char('*');
            return;
        }
        // The first letter alone may be a surrogate pair.
        const qsizetype firstLen = t[0].isHighSurrogate() && t.size() > 1 ? 2 : 1;
        const QString first = t.left(firstLen);
        const QString rest = t.mid(firstLen);
        // The tokenizer folds only ASCII, so Cyrillic words match only in the
        // case they are sent in: send the usual spellings.
        const QStringList spellings = {first.toLower() + rest, first.toUpper() + rest, t.toLower(),
                                       t.toUpper()};
        QStringList variants;
        for (const QString& s : spellings)
            variants << quietOperators(s) + QLatin1Char('*');
        nameSpellings = variants.join(QStringLiteral(" OR "));
    }

    // The whole expression. The parser binds the implicit AND of the column
    // pieces tighter than OR, so the spellings are grouped when pieces
    // follow; otherwise a house would narrow only the last one.
    QString matchExpression() const {
        if (nameSpellings.isEmpty())
            return columnHead + columnTail;
        if (columnTail.isEmpty())
            return nameSpellings;
        return QLatin1Char('(') + nameSpellings + QLatin1Char(')') + columnTail;
    }

    void closeMatch() {
        if (!matchColumn.isEmpty())
            source.m_predicates.append(
                {CListPredicate::Kind::Match, matchColumn, 0, {}, matchExpression()});
    }
};

} // namespace

CQueryBuilder::CQueryBuilder(CDatabase& db) : m_db(db) {}

QString CQueryBuilder::plainFullText(const QString& text) {
    QString out = text;
    out.remove(QChar(0));
    for (QChar& c : out) {
        if (c.unicode() < 0x80 && c.isSpace())
            c = QLatin1Char(' ');
        if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('*') ||
            c == QLatin1Char(':') || c == QLatin1Char('"'))
            c = QLatin1Char(' ');
    }
    // A word without a letter or digit gives the tokenizer nothing to look
    // for, but may still upset the full-text parser: leave it out.
    QStringList words = out.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    words.removeIf([](const QString& w) { return !hasTokenCharacter(w); });
    // Each token is a node of the full-text expression (the parser takes an
    // unquoted word a token at a time, so "a.b" is two), and the parser
    // refuses a tree deeper than twelve: four spellings of a name and three
    // address columns, each this long, still fit. No real name or address
    // comes near it; the words past it only narrow the search further.
    constexpr int kMaxTokens = 16;
    int left = kMaxTokens;
    qsizetype kept = 0;
    for (; kept < words.size() && left > 0; ++kept) {
        const int n = tokenCount(words[kept]);
        if (n > left)
            words[kept] = firstTokens(words[kept], left);
        left -= qMin(n, left);
    }
    words.resize(kept);
    return quietOperators(words.join(QLatin1Char(' ')));
}

std::optional<QList<qint64>> CQueryBuilder::keywordIdList(const CSearchCriteria::Text& keywords,
                                                          CDbStatus* status) {
    if (status)
        *status = {};
    if (!keywords.m_checked || keywords.m_text.trimmed().isEmpty())
        return std::nullopt;
    QStringList pieces;
    for (const QString& part : keywords.m_text.split(QLatin1Char(';'))) {
        const QString piece = part.trimmed();
        if (!piece.isEmpty())
            pieces << piece;
    }
    if (pieces.isEmpty())
        return std::nullopt;
    bool folded = false;
    if (const CDbStatus read = hasTable(m_db, CTextFold::kKeywordTable, folded); !read.ok()) {
        if (status)
            *status = read;
        return std::nullopt;
    }
    CStatement look(m_db,
                    CDatabase::format("select a.rowid from %s a where a.keyword_name match ?;",
                                      folded ? CTextFold::kKeywordTable : "keyword_sprav"));
    QList<qint64> ids;
    for (const QString& piece : pieces) {
        const QString expression =
            folded ? CTextFold::fold(plainFullText(piece)) : plainFullText(piece);
        if (expression.isEmpty())
            continue;
        const std::optional<qint64> id = lastKeyword(look, expression, status);
        if (status && !status->ok())
            return std::nullopt;
        // An unknown piece is left out so that the other keywords still find
        // their filials.
        if (id)
            ids << *id;
    }
    return ids;
}

std::optional<qint64> CQueryBuilder::lastKeyword(CStatement& look, const QString& expression,
                                                 CDbStatus* status) {
    look.reset();
    look.bind(1, expression);
    std::optional<qint64> id;
    while (look.step())
        id = look.toInt64(0);
    if (look.resultCode() != SQLITE_DONE && status)
        *status = {look.resultCode() == SQLITE_OK ? SQLITE_ERROR : look.resultCode(),
                   m_db.handle() ? QString::fromUtf8(sqlite3_errmsg(m_db.handle()))
                                 : QStringLiteral("no database")};
    return id;
}

CQueryBuilder::PhoneParts CQueryBuilder::splitPhone(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype open = t.indexOf(QLatin1Char('('));
    const qsizetype close = t.indexOf(QLatin1Char(')'));
    PhoneParts parts;
    if (open < 0 || close < 0 || close < open || close == open + 1) {
        QString number = t;
        number.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        parts.m_number = digitsOf(number);
    } else {
        parts.m_code = digitsOf(t.mid(open + 1, close - open - 1));
        parts.m_number = digitsOf(t.mid(close + 1));
    }
    return parts;
}

QString CQueryBuilder::upperBound(const QString& digits, int limit) {
    if (digits.size() > limit)
        return digits;
    // Half of the free places plus one: the bound the directory has always
    // used, which is wide enough for every stored number length.
    QString bound = digits + QLatin1Char('9');
    int nines = 1;
    while (nines <= limit - bound.size()) {
        bound += QLatin1Char('9');
        ++nines;
    }
    return bound;
}

namespace {

QString numberRange(const QString& digits) {
    return QStringLiteral(" phone_number >= 0.") + digits +
           QStringLiteral(" and phone_number <= ") + QStringLiteral("0.") +
           CQueryBuilder::upperBound(digits);
}

// The code condition of a directory that names its city: the code as typed,
// the code without the trunk "8" or the country code typed before it, and
// the numbers stored without a code when it is the city's own.
QString codeCondition(const QString& typed, const CCityDialling& dialling) {
    QStringList alternatives{QStringLiteral("phone_code = ") + typed};
    const QString national = dialling.nationalCode(typed);
    if (national != typed && !national.isEmpty())
        alternatives << QStringLiteral("phone_code = ") + national;
    if (dialling.isOwnCode(typed))
        alternatives << QStringLiteral("phone_code is null");
    return QStringLiteral(" (") + alternatives.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

// A whole number typed without brackets ("83432100000", "+1 510 625 0149"):
// the country's prefix is dropped, and as the code's length is not known, each
// usual split into a code of three to five digits and a subscriber number of
// five to seven is tried.
QString wholeNumberCondition(QString digits, const CCityDialling& dialling) {
    if (dialling.russian()) {
        if (digits.size() == 11 &&
            (digits.startsWith(QLatin1Char('7')) || digits.startsWith(QLatin1Char('8'))))
            digits.remove(0, 1);
    } else if (digits.startsWith(dialling.countryCode()) &&
               digits.size() - dialling.countryCode().size() >= 8) {
        digits.remove(0, dialling.countryCode().size());
    }
    QStringList splits;
    for (qsizetype k = 3; k <= 5; ++k) {
        const qsizetype rest = digits.size() - k;
        if (rest < 5 || rest > 7)
            continue;
        splits << QStringLiteral("(") + codeCondition(digits.left(k), dialling).mid(1) +
                      QStringLiteral(" and") + numberRange(digits.mid(k)) + QLatin1Char(')');
    }
    if (splits.isEmpty())
        return numberRange(digits);
    return QStringLiteral(" (") + splits.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

// Longer than any subscriber number: the code must be in it.
constexpr qsizetype kLongestLocalNumber = 7;

} // namespace

QByteArray CQueryBuilder::phoneStatement(const PhoneParts& parts, const CCityDialling& dialling) {
    if (parts.m_code.isEmpty() && parts.m_number.isEmpty())
        return {};
    QString sql = QStringLiteral("create temporary table if not exists phone_search_sprav as "
                                 "select distinct filial_id from phone_sprav where");
    if (!dialling.known()) {
        if (!parts.m_number.isEmpty())
            sql += numberRange(parts.m_number);
        if (!parts.m_code.isEmpty()) {
            if (!parts.m_number.isEmpty())
                sql += QStringLiteral(" and");
            sql += QStringLiteral(" (phone_code = ") + parts.m_code;
            sql += parts.m_code.contains(QLatin1String("8812"))
                       ? QStringLiteral(" or phone_code is null)")
                       : QStringLiteral(")");
        }
    } else if (parts.m_code.isEmpty() && parts.m_number.size() > kLongestLocalNumber) {
        sql += wholeNumberCondition(parts.m_number, dialling);
    } else {
        if (!parts.m_number.isEmpty())
            sql += numberRange(parts.m_number);
        if (!parts.m_code.isEmpty()) {
            if (!parts.m_number.isEmpty())
                sql += QStringLiteral(" and");
            sql += codeCondition(parts.m_code, dialling);
        }
    }
    sql += QStringLiteral(" limit 1000;");
    return sql.toLatin1();
}

namespace {

const CListJoin kKeywordJoin{"filial_keyword_sprav", "a2", "a.filial_id = a2.filial_id"};

std::optional<int> selected(const CSearchCriteria::Selection& sel) {
    return sel.m_checked ? sel.m_id : std::nullopt;
}

// The precomputed rubric tables are the fastest base; a rubric counts only
// when neither a sub-rubric nor a brand narrows it. False when none is
// chosen.
bool rubricBase(const CSearchCriteria& c, CListSource& s) {
    const std::optional<int> sub = selected(c.m_subrubric);
    const std::optional<int> brand = selected(c.m_brand);
    const std::optional<int> rubric = selected(c.m_rubric);
    if (!sub && !brand && !rubric)
        return false;
    s = sub || brand ? CListSource::subrubric(sub ? *sub : *brand) : CListSource::rubric(*rubric);
    s.m_distinct = true;
    if (sub && brand)
        s.m_joins.append(
            {"st.podrubrika" + QByteArray::number(*brand), "a1", "a.filial_id = a1.filial_id"});
    return true;
}

// A search over the filials with their organisation and name rows.
CListSource filialBase(const QByteArray& nameTable) {
    CListSource s;
    s.m_kind = ListKind::Filials;
    s.m_distinct = true;
    s.m_rate = "0";
    s.m_vip = "o.org_is_vip";
    s.m_baseTable = "filial_sprav";
    s.m_joins = {{"org_name_sprav", "o", "a.org_id = o.org_id"},
                 {nameTable, "b", "a.filial_id = b.rowid"}};
    s.m_leadKey = "o.org_is_vip%2 desc";
    return s;
}

// The base of the search: the rubric tables where a rubric is chosen, the
// filials with their (folded where the directory has it) name rows where not.
CDbStatus chooseBase(CDatabase& db, const CSearchCriteria& c, BuildState& s) {
    CDbStatus folded = hasTable(db, CTextFold::kNameTable, s.folded);
    if (!folded.ok())
        return folded;
    if (s.folded)
        s.nameTable = CTextFold::kNameTable;

    const bool rubric = rubricBase(c, s.source);
    if (rubric)
        s.nothingFilled = false;
    else
        s.source = filialBase(s.nameTable);
    return {};
}

void addKeywords(const CSearchCriteria::Text& typed, const std::optional<QList<qint64>>& keywords,
                 BuildState& s) {
    if (typed.m_checked && !typed.m_text.trimmed().isEmpty())
        s.nothingFilled = false;
    if (keywords) {
        s.source.m_joins.append(kKeywordJoin);
        s.source.m_predicates.append({CListPredicate::Kind::KeywordIn, {}, 0, *keywords, {}});
    }
}

void addAddressAndName(const CSearchCriteria& c, BuildState& s) {
    s.equality(c.m_street, "street_id");
    s.equality(c.m_metro, "metro_id");
    s.name(c.m_name);
    s.column(c.m_house, "house");
    s.column(c.m_korpus, "korpus");
    s.column(c.m_office, "office");
    s.closeMatch();
}

} // namespace

QList<QByteArray> CQueryBuilder::phoneSearchStatements(const QByteArray& fill) {
    return {QByteArray("drop table if exists phone_search_sprav;"), fill,
            QByteArray("create unique index idx_pss_fid on phone_search_sprav (filial_id);")};
}

CDbStatus CQueryBuilder::fillPhoneSearch(const QByteArray& fill) {
    for (const QByteArray& sql : phoneSearchStatements(fill)) {
        if (CDbStatus done = m_db.read(sql, {}); !done.ok())
            return done;
    }
    return {};
}

QString CQueryBuilder::title(const CSearchCriteria& c, const QStringList& chosen) {
    const auto typed = [](bool checked, const QString& text) {
        return checked ? text.simplified() : QString();
    };
    QString what = typed(c.m_name.m_checked, c.m_name.m_text);
    if (what.isEmpty()) {
        QStringList parts;
        for (const QString& part : {typed(c.m_street.m_checked, c.m_street.m_text),
                                    typed(c.m_house.m_checked, c.m_house.m_text),
                                    typed(c.m_korpus.m_checked, c.m_korpus.m_text),
                                    typed(c.m_office.m_checked, c.m_office.m_text),
                                    typed(c.m_metro.m_checked, c.m_metro.m_text),
                                    typed(c.m_phone.m_checked, c.m_phone.m_text),
                                    typed(c.m_keywords.m_checked, c.m_keywords.m_text)}) {
            if (!part.isEmpty())
                parts << part;
        }
        parts << chosen;
        what = parts.join(QStringLiteral(", "));
    }
    return what.isEmpty() ? QStringLiteral("Поиск") : QStringLiteral("Поиск: ") + what;
}

CSearchQuery CQueryBuilder::build(const CSearchCriteria& c) {
    CSearchQuery result = buildSource(c);
    result.m_title = title(c, chosenNames(c));
    return result;
}

// The names of the rubric, sub-rubric and brand chosen, for the title. A
// name that cannot be read is left out: the list says what failed.
QStringList CQueryBuilder::chosenNames(const CSearchCriteria& c) {
    QStringList names;
    const auto add = [&](const CSearchCriteria::Selection& chosen, const QByteArray& sql) {
        if (!chosen.m_checked || !chosen.m_id)
            return;
        QString name = m_db.readText(sql).valueOr(QString());
        name = name.simplified().replace(QLatin1Char('^'), QLatin1Char('\''));
        if (!name.isEmpty())
            names << name;
    };
    const auto id = [](const CSearchCriteria::Selection& chosen) {
        return chosen.m_id.value_or(0);
    };
    add(c.m_rubric,
        CDatabase::format("select rubrika_name from rubrika_sprav where rubrika_id = %d;",
                          id(c.m_rubric)));
    for (const CSearchCriteria::Selection* chosen : {&c.m_subrubric, &c.m_brand})
        add(*chosen, CDatabase::format(
                         "select podrubrika_name from podrubrika_sprav where podrubrika_id = %d;",
                         id(*chosen)));
    return names;
}

CSearchQuery CQueryBuilder::buildSource(const CSearchCriteria& c) {
    CSearchQuery result;
    BuildState s;
    if (const CDbStatus based = chooseBase(m_db, c, s); !based.ok())
        return failed(based);

    CDbStatus looked;
    const std::optional<QList<qint64>> keywords = keywordIdList(c.m_keywords, &looked);
    if (!looked.ok())
        return failed(looked);
    addKeywords(c.m_keywords, keywords, s);
    addAddressAndName(c, s);

    if (const CDbStatus phone = phoneCriterion(c.m_phone, s.source, s.nothingFilled); !phone.ok())
        return failed(phone);
    if (s.matchesNothing)
        s.source.m_predicates.append({CListPredicate::Kind::Nothing, {}, 0, {}, {}});
    if (const CDbStatus open = openCriterion(c.m_openNow, s.source, s.nothingFilled); !open.ok())
        return failed(open);
    if (s.nothingFilled)
        return result;
    result.m_nothingFilled = false;
    result.m_source = s.source;
    return result;
}

// Combines with every other criterion, and alone lists every filial open.
CDbStatus CQueryBuilder::openCriterion(const CSearchCriteria::Open& open, CListSource& source,
                                       bool& nothingFilled) {
    if (!open.m_checked || !open.m_at.isValid())
        return {};
    const CDbValue<int> table = m_db.readInt("select count(*) from sqlite_master where type = "
                                             "'table' and name = 'filial_hours';");
    if (!table.ok())
        return table.status();
    nothingFilled = false;
    const QTime t = open.m_at.time();
    source = source.openAt(open.m_at.date().dayOfWeek() - 1, t.hour() * 60 + t.minute(),
                           table.value() > 0);
    return {};
}

CDbStatus CQueryBuilder::phoneCriterion(const CSearchCriteria::Text& phone, CListSource& source,
                                        bool& nothingFilled) {
    if (!phone.m_checked || phone.m_text.trimmed().isEmpty())
        return {};
    const CCityDialling dialling = CCityDialling::read(m_db);
    const QByteArray fill = phoneStatement(splitPhone(phone.m_text), dialling);
    if (fill.isEmpty())
        return {};
    nothingFilled = false;
    if (CDbStatus filled = fillPhoneSearch(fill); !filled.ok())
        return filled;
    source.m_predicates.append({CListPredicate::Kind::InPhoneSearch, {}, 0, {}, {}});
    return {};
}
