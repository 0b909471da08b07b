#include "listing/QueryBuilder.h"

#include "data/Database.h"
#include "data/Statement.h"
#include "data/TextFold.h"

#include <QStringList>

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
bool hasTable(CDatabase& db, const char* name) {
    return db.queryInt(CDatabase::format("select count(*) from sqlite_master where type = 'table' "
                                         "and name = '%s';",
                                         name),
                       0) > 0;
}

// The working texts of one build; every build starts from empty ones.
struct BuildState {
    // The full-text table of the name criteria: the folded one where the
    // directory has it, so that case and ё do not matter.
    QString nameTable = QStringLiteral("filial_name_sprav");
    bool folded = false;
    QString from;
    QString where;
    // The open full-text literal's rest: the name's spellings, then the
    // column pieces that continue it.
    QString nameSpellings;
    QString columnTail;
    bool literalOpen = false;
    bool nothingFilled = true;
    // A full-text criterion whose text held nothing searchable: the search
    // must then find nothing rather than ignore the criterion.
    bool matchesNothing = false;

    void andWhere(const QString& condition) {
        if (!where.isEmpty())
            where += QStringLiteral(" and");
        where += condition;
    }

    void joinNameTable() {
        if (from.contains(nameTable))
            return;
        if (!from.contains(QLatin1String("filial_sprav")) ||
            from.contains(QLatin1String("filial_sprav a")))
            from += QStringLiteral(" inner join %1 b on (a.filial_id = b.rowid)").arg(nameTable);
        else
            from += QStringLiteral(" inner join %1 b on (c.filial_id = b.rowid)").arg(nameTable);
    }

    void equality(const CSearchCriteria::Choice& c, const char* column) {
        if (!c.m_checked || c.m_text.trimmed().isEmpty())
            return;
        nothingFilled = false;
        if (!from.contains(QLatin1String("filial_sprav")))
            from += QStringLiteral(" inner join filial_sprav c on (a.filial_id = c.filial_id)");
        andWhere(QStringLiteral(" %1=%2").arg(QLatin1String(column)).arg(c.m_id));
    }

    // House, korpus and office: the first full-text criterion opens the one
    // MATCH literal in the where clause, later ones continue it by column.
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
        text.replace(QLatin1Char('\''), QStringLiteral("''"));
        if (literalOpen) {
            columnTail += QStringLiteral(" %1:%2*").arg(QLatin1String(name), text);
        } else {
            andWhere(QStringLiteral(" %1 match '%2*").arg(QLatin1String(name), text));
            literalOpen = true;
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
        andWhere(QStringLiteral(" filial_name match '"));
        literalOpen = true;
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

    // The literal's rest after the where text. The parser binds the implicit
    // AND of the column pieces tighter than OR, so the spellings are grouped
    // when pieces follow; otherwise a house would narrow only the last one.
    QString matchTail() const {
        if (nameSpellings.isEmpty())
            return columnTail;
        if (columnTail.isEmpty())
            return nameSpellings;
        return QLatin1Char('(') + nameSpellings + QLatin1Char(')') + columnTail;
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

QString CQueryBuilder::keywordIds(const CSearchCriteria::Text& keywords, bool* contributed) {
    if (contributed)
        *contributed = false;
    if (!keywords.m_checked || keywords.m_text.trimmed().isEmpty())
        return {};
    if (contributed)
        *contributed = true;
    QStringList pieces;
    for (const QString& part : keywords.m_text.split(QLatin1Char(';'))) {
        const QString piece = part.trimmed();
        if (!piece.isEmpty())
            pieces << piece;
    }
    if (pieces.isEmpty())
        return {};
    QStringList ids;
    const bool folded = hasTable(m_db, CTextFold::kKeywordTable);
    CStatement look(m_db,
                    CDatabase::format("select a.rowid from %s a where a.keyword_name match ?;",
                                      folded ? CTextFold::kKeywordTable : "keyword_sprav"));
    for (const QString& piece : pieces) {
        const QString expression =
            folded ? CTextFold::fold(plainFullText(piece)) : plainFullText(piece);
        if (expression.isEmpty())
            continue;
        look.reset();
        look.bind(1, expression);
        std::optional<qint64> id;
        while (look.step())
            id = look.toInt64(0);
        // An unknown piece is left out so that the other keywords still find
        // their filials.
        if (id)
            ids << QString::number(*id);
    }
    return QLatin1Char('(') + ids.join(QStringLiteral(", ")) + QLatin1Char(')');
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

CSearchQuery CQueryBuilder::build(const CSearchCriteria& c) {
    BuildState s;
    if (hasTable(m_db, CTextFold::kNameTable)) {
        s.folded = true;
        s.nameTable = QString::fromLatin1(CTextFold::kNameTable);
    }
    CSearchQuery result;

    auto selected = [](const CSearchCriteria::Selection& sel) {
        return sel.m_checked ? sel.m_id : std::nullopt;
    };
    const std::optional<int> sub = selected(c.m_subrubric);
    const std::optional<int> brand = selected(c.m_brand);
    const std::optional<int> rubric = selected(c.m_rubric);

    // The precomputed rubric tables are the fastest base; a rubric counts only
    // when neither a sub-rubric nor a brand narrows it.
    if (sub || brand || rubric) {
        s.nothingFilled = false;
        result.m_kind = ListKind::RubricTable;
        if (sub && brand)
            s.from = QString::fromLatin1(CDatabase::format(
                " st.podrubrika%d a inner join st.podrubrika%d a1 on (a.filial_id = a1.filial_id)",
                *sub, *brand));
        else if (sub || brand)
            s.from =
                QString::fromLatin1(CDatabase::format(" st.podrubrika%d a", sub ? *sub : *brand));
        else
            s.from = QString::fromLatin1(CDatabase::format(" st.rubrika%d a", *rubric));
    }

    bool keywordsGiven = false;
    const QString keywordList = keywordIds(c.m_keywords, &keywordsGiven);
    if (keywordsGiven)
        s.nothingFilled = false;
    const QString keywordJoin =
        QStringLiteral(" inner join filial_keyword_sprav a2 on (a.filial_id = a2.filial_id)");
    if (!keywordList.isEmpty() && !s.from.isEmpty()) {
        s.from += keywordJoin;
        s.where = QStringLiteral(" a2.keyword_id in ") + keywordList;
    }
    if (s.from.isEmpty()) {
        s.from = QStringLiteral(" filial_sprav a inner join org_name_sprav o on (a.org_id = "
                                "o.org_id) inner join %1 b on (a.filial_id = b.rowid)")
                     .arg(s.nameTable);
        result.m_kind = ListKind::Filials;
        if (!keywordList.isEmpty()) {
            s.from += keywordJoin;
            s.where = QStringLiteral(" a2.keyword_id in ") + keywordList;
        }
    }

    s.equality(c.m_street, "street_id");
    s.equality(c.m_metro, "metro_id");

    s.name(c.m_name);
    s.column(c.m_house, "house");
    s.column(c.m_korpus, "korpus");
    s.column(c.m_office, "office");

    // Close the one full-text literal, wherever its last piece went.
    QString matchTail = s.matchTail();
    if (s.literalOpen) {
        if (matchTail.isEmpty())
            s.where += QLatin1Char('\'');
        else
            matchTail += QLatin1Char('\'');
    }

    QString wherePart = s.where + matchTail;
    if (c.m_phone.m_checked && !c.m_phone.m_text.trimmed().isEmpty()) {
        const QByteArray fill =
            phoneStatement(splitPhone(c.m_phone.m_text), CCityDialling::read(m_db));
        if (!fill.isEmpty()) {
            s.nothingFilled = false;
            m_db.exec(QByteArray("drop table if exists phone_search_sprav;"));
            m_db.exec(fill);
            m_db.exec(
                QByteArray("create unique index idx_pss_fid on phone_search_sprav (filial_id);"));
            if (!wherePart.isEmpty())
                wherePart += QStringLiteral(" and");
            wherePart +=
                QStringLiteral(" a.filial_id in (select p.filial_id from phone_search_sprav p)");
        }
    }
    if (s.matchesNothing) {
        if (!wherePart.isEmpty())
            wherePart += QStringLiteral(" and");
        wherePart += QStringLiteral(" 0");
    }

    QString select;
    QString order;
    // A rubric table base is the one whose rows carry their own rate and vip.
    if (result.m_kind == ListKind::RubricTable) {
        select = QStringLiteral("select distinct a.rate, a.vip, a.filial_id");
        order = QStringLiteral(" order by a.vip%2 desc");
    } else {
        select = QStringLiteral("select distinct 0, o.org_is_vip, a.filial_id");
        order = QStringLiteral(" order by o.org_is_vip%2 desc");
    }

    if (s.nothingFilled)
        return CSearchQuery{};

    result.m_nothingFilled = false;
    result.m_text = select + QStringLiteral(" from") + s.from;
    if (!wherePart.isEmpty())
        result.m_text += QStringLiteral(" where") + wherePart;
    result.m_text += order;
    return result;
}
