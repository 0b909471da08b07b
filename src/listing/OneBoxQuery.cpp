/*
 * Turns the text of one search box into ranked rows and keeps the list of recent searches. A run
 * splits the text into folded words and searches them as typed; only when that finds nothing does
 * it try the text as typed in the wrong keyboard layout, then with one word altered by a letter.
 * Each search appends its groups to one row list, whose size against the limit tells how many
 * places are left. The first search loads names, streets and a vocabulary into memory and learns
 * which full-text tables exist; later steps rely on that state, so exact() has to run before
 * typo().
 */
#include "listing/OneBoxQuery.h"

#include "data/CityDialling.h"
#include "data/Database.h"
#include "data/Statement.h"
#include "data/TextFold.h"
#include "listing/QueryBuilder.h"
#include "listing/RowTexts.h"

#include <algorithm>
#include <sqlite3.h>

namespace {

// Splits the matches into those that open with the first typed word and the others: "дет сад"
// starts "детский сад", while "сад дет" does not, though both match it. Callers test the remaining
// words with everyWordPrefixes().
bool startsAllWords(const QStringList& typed, const QStringList& row) {
    // The name begins with the first word typed; the rest may be anywhere.
    return !typed.isEmpty() && !row.isEmpty() && row.first().startsWith(typed.first());
}

// Two typed words may be satisfied by the same word of the row. With nothing typed this is true
// for every row, so callers must refuse an empty list first, as exact() does.
bool everyWordPrefixes(const QStringList& typed, const QStringList& row) {
    return std::all_of(typed.begin(), typed.end(), [&](const QString& t) {
        return std::any_of(row.begin(), row.end(),
                           [&](const QString& r) { return r.startsWith(t); });
    });
}

// Only the first character counts, so "5а" passes as a house number as well as "5".
bool isHouseWord(const QString& word) {
    return !word.isEmpty() && word.front().isDigit();
}

bool hasLetter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// Only ASCII digits are kept, so blanks and punctuation between the groups of a number vanish.
QString digitsOf(const QString& text) {
    QString out;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    }
    return out;
}

// The old spellings of a word for a directory without the folded tables:
// its tokenizer folds only ASCII, so a Cyrillic word is found only in the
// case it is sent in.
QString spellings(const QString& word) {
    // The word arrives folded, so "аптека" gives the forms "аптека", "Аптека" and "АПТЕКА". A word
    // such as "5" has the same form three times and is sent once.
    const QString first = word.left(1);
    const QStringList forms = {word, first.toUpper() + word.mid(1), word.toUpper()};
    QStringList terms;
    for (const QString& f : forms) {
        const QString term = QLatin1Char('"') + f + QStringLiteral("*\"");
        if (!terms.contains(term))
            terms << term;
    }
    // The brackets keep the OR inside one word: expressionFor() joins the words with blanks, an
    // implicit AND that binds tighter than OR.
    return terms.size() == 1
               ? terms.first()
               : QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// The MATCH text of the typed words: the folded table's quoted prefix terms,
// or each word's case spellings where the directory has no folded table.
QString expressionFor(const QStringList& typed, bool fold) {
    if (fold)
        return COneBoxQuery::matchText(typed);
    QStringList terms;
    for (const QString& w : typed)
        terms << spellings(w);
    return terms.join(QLatin1Char(' '));
}

// The escaping pairs with the escape clause of the LIKE in filials(); change the two together.
QString likeStart(const QString& word) {
    return CTextFold::likeEscaped(word) + QLatin1Char('%');
}

// Whether b is a with at most one letter changed, dropped, added or swapped.
bool oneEditApart(const QString& a, const QString& b) {
    const qsizetype la = a.size();
    const qsizetype lb = b.size();
    // One edit changes the length by one at most.
    if (qAbs(la - lb) > 1)
        return false;
    // Skip the common start; the single edit, if there is one, lies at position i.
    qsizetype i = 0;
    while (i < la && i < lb && a[i] == b[i])
        ++i;
    // One word has run out, and as the lengths differ by one at most, no more than one letter is
    // left over. Equal words also end here, which is why nearStart() excludes them itself.
    if (i == la || i == lb)
        return true;
    if (la == lb) {
        if (a.mid(i + 1) == b.mid(i + 1))
            return true;
        // Two neighbouring letters swapped: they must match crosswise and the rest must be equal.
        // The length test comes first so that i + 1 is never read past the end.
        return i + 1 < la && a[i] == b[i + 1] && a[i + 1] == b[i] && a.mid(i + 2) == b.mid(i + 2);
    }
    // The longer word has one letter too many at i; without it the rests must agree. For "abcd"
    // and "acd", i is 1 and "cd" is compared with "cd".
    return la > lb ? a.mid(i + 1) == b.mid(i) : a.mid(i) == b.mid(i + 1);
}

// The start of a vocabulary word that the typed word is one letter away
// from, or empty.
QString nearStart(const QString& typed, const QString& word) {
    // The typed word may be only the beginning of the word meant, so it is compared with starts of
    // the vocabulary word, not with the whole: "аптика" is one letter from "аптека", the first six
    // letters of "аптекарь". The same length is tried first, which prefers a changed or swapped
    // letter to a missing or extra one.
    for (qsizetype len : {typed.size(), typed.size() - 1, typed.size() + 1}) {
        if (len < 1 || len > word.size())
            continue;
        QString start = word.left(len);
        if (start != typed && oneEditApart(typed, start))
            return start;
    }
    return {};
}

constexpr int kTypoLetters = 5;
// Each reading tried is a whole search: a word near many is left as typed.
constexpr qsizetype kTypoTries = 8;

} // namespace

// Folding comes before splitting, so the words can be compared directly with other folded words.
// Everything but letters and digits separates: "5/2" becomes "5" and "2", and text of punctuation
// alone gives an empty list.
QStringList COneBoxQuery::words(const QString& text) {
    QStringList out;
    QString word;
    for (QChar c : CTextFold::fold(text)) {
        if (c.isLetterOrNumber()) {
            word += c;
        } else if (!word.isEmpty()) {
            out << word;
            word.clear();
        }
    }
    // The loop stores a word only on meeting a separator, so one that reaches the end of the text
    // is added here.
    if (!word.isEmpty())
        out << word;
    return out;
}

// The words are not escaped: they must come from words(), which leaves no quote in them. "садовая
// 5" becomes "садовая*" "5*", and the blank between the terms means that both must match.
QString COneBoxQuery::matchText(const QStringList& words) {
    QStringList terms;
    for (const QString& w : words)
        terms << QLatin1Char('"') + w + QStringLiteral("*\"");
    return terms.join(QLatin1Char(' '));
}

// The two strings are paired by position and must stay equally long, since an index found in the
// first is used in the second. Letters come out in lower case whatever case was typed, which the
// search does not notice because it folds them.
QString COneBoxQuery::fromWrongLayout(const QString& text) {
    static const QString latin = QStringLiteral("qwertyuiop[]asdfghjkl;'zxcvbnm,.`");
    static const QString russian = QStringLiteral("йцукенгшщзхъфывапролджэячсмитьбюё");
    QString out;
    for (QChar c : text) {
        const qsizetype at = latin.indexOf(c.toLower());
        out += at < 0 ? c : russian[at];
    }
    return out;
}

const char* COneBoxQuery::kindName(OneBoxKind kind) {
    switch (kind) {
    case OneBoxKind::Rubric:
        return "rubric";
    case OneBoxKind::Subrubric:
        return "subrubric";
    case OneBoxKind::Brand:
        return "brand";
    case OneBoxKind::Filial:
        return "filial";
    case OneBoxKind::Street:
        return "street";
    case OneBoxKind::Keyword:
        return "keyword";
    case OneBoxKind::Phone:
        return "phone";
    }
    // Reached only with a value that is none of the enumerators.
    return "";
}

// Asks the database once and keeps the answer in m_fold. A failed read leaves it unknown, so the
// next search asks again.
CDbStatus COneBoxQuery::hasFoldTables() {
    if (m_fold >= 0)
        return {};
    const CDbValue<int> n =
        m_db.readInt(CDatabase::format("select count(*) from sqlite_master where type = 'table' "
                                       "and name in ('%s', '%s');",
                                       CTextFold::kNameTable, CTextFold::kKeywordTable));
    if (!n.ok())
        return n.status();
    // Both folded tables must exist. With just one of them, names and keywords alike are searched
    // in the old tables.
    m_fold = n.value() == 2 ? 1 : 0;
    return {};
}

// Reads the directory's names once for the life of the object; later changes to those tables are
// not seen by it. Everything is gathered in local lists and moved to the members only when all
// reads have succeeded, so a failure leaves nothing half loaded and the next call starts afresh.
CDbStatus COneBoxQuery::loadNames() {
    if (m_loaded)
        return {};
    std::vector<Named> names;
    std::vector<Named> streets;
    QStringList vocabulary;
    auto add = [&](std::vector<Named>& to, OneBoxKind kind, int id, const QString& name) {
        Named n{kind, id, name, words(name), CTextFold::fold(name)};
        // The words must be copied to the vocabulary before n is moved from.
        vocabulary << n.words;
        to.push_back(std::move(n));
    };
    CDbStatus status =
        m_db.read("select rubrika_id, rubrika_name from rubrika_sprav;",
                  [&](const CDbRow& r) { add(names, OneBoxKind::Rubric, r.toInt(0), r.text(1)); });
    if (status.ok())
        status = m_db.read(
            "select podrubrika_id, podrubrika_name, pdrubrika_is_brand from podrubrika_sprav;",
            [&](const CDbRow& r) {
                add(names, r.toInt(2) ? OneBoxKind::Brand : OneBoxKind::Subrubric, r.toInt(0),
                    r.text(1));
            });
    // The left join keeps streets without a prefix row. For them ifnull() supplies an empty text,
    // as joining a null would make the whole name null, and trim() removes the blank left at the
    // end.
    if (status.ok())
        status = m_db.read(
            "select a.street_id, trim(a.street_name||' '||ifnull(b.street_prefix_name, '')) from "
            "streets_sprav a left join street_prefix_sprav b on "
            "(a.street_prefix = b.street_prefix_id) where a.street_id <> 1;",
            [&](const CDbRow& r) { add(streets, OneBoxKind::Street, r.toInt(0), r.text(1)); });
    // Keywords only feed the vocabulary for typo(); their rows are found by full text in
    // keywords().
    if (status.ok())
        status = m_db.read("select keyword_name from keyword_sprav;",
                           [&](const CDbRow& r) { vocabulary << words(r.text(0)); });
    if (!status.ok())
        return status;
    // The id settles equal names. A rubric and a sub-rubric may still share both name and id, and
    // the stable sort then keeps them in the order they were read, rubrics first.
    auto byName = [](const Named& a, const Named& b) {
        return a.folded != b.folded ? a.folded < b.folded : a.id < b.id;
    };
    std::stable_sort(names.begin(), names.end(), byName);
    std::stable_sort(streets.begin(), streets.end(), byName);
    // Keeps the first place of each word, so typo() meets the words of rubrics first, then those
    // of sub-rubrics and brands, streets and keywords.
    vocabulary.removeDuplicates();
    m_names = std::move(names);
    m_streets = std::move(streets);
    m_vocabulary = std::move(vocabulary);
    m_loaded = true;
    return {};
}

// The flag picks one of two separate halves of the matches, so exact() can call this twice, with
// filials in between, without repeating a row. The limit is for the whole of out, earlier groups
// included.
void COneBoxQuery::names(const QStringList& typed, bool starting, int limit,
                         QList<COneBoxRow>& out) const {
    for (const Named& n : m_names) {
        if (out.size() >= limit)
            return;
        if (everyWordPrefixes(typed, n.words) && startsAllWords(typed, n.words) == starting)
            out.push_back({n.kind, n.id, n.name, {}, {}, {}});
    }
}

// Needs m_fold to be settled and at least one typed word. As in names(), the flag divides the
// matches into two halves that share no filial.
CDbStatus COneBoxQuery::filials(const QStringList& typed, bool starting, int limit,
                                QList<COneBoxRow>& out) {
    const int want = limit - static_cast<int>(out.size());
    if (want <= 0)
        return {};
    const bool fold = m_fold == 1;
    const QString expression = expressionFor(typed, fold);
    const QByteArray table = fold ? CTextFold::kNameTable : "filial_name_sprav";
    // b is the table searched and sorted by, folded where there is one; n always gives the name as
    // it is shown. The LIKE yields 1 or 0 and is compared with the third parameter, which selects
    // the half wanted.
    CStatement st(m_db, "select b.rowid, n.filial_name, a.has_quot, o.org_is_vip from " + table +
                            " b inner join filial_sprav a on (a.filial_id = b.rowid) inner join "
                            "org_name_sprav o on (a.org_id = o.org_id) inner join "
                            "filial_name_sprav n on (n.rowid = b.rowid) where b." +
                            table +
                            " match ? and (b.filial_name like ? escape '\\') = ? order by "
                            "o.org_is_vip%2 desc, b.filial_name, b.rowid limit ?;");
    st.bind(1, expression)
        .bind(2, likeStart(typed.first()))
        .bind(3, starting ? 1 : 0)
        .bind(4, want);
    // Marks where this call's rows begin, so that addresses() leaves those of earlier groups
    // alone.
    const qsizetype from = out.size();
    while (st.step())
        out.push_back({OneBoxKind::Filial,
                       st.toInt(0),
                       CRowTexts::displayName(st.text(1), st.toInt(2)),
                       {},
                       {},
                       {},
                       st.toInt(3)});
    if (st.failed())
        return st.status();
    return addresses(out, from);
}

// Looks up one address per row, from the given index to the end. It stops at the first failure
// with the rows still in place; exact() discards them then.
CDbStatus COneBoxQuery::addresses(QList<COneBoxRow>& rows, qsizetype from) {
    for (qsizetype i = from; i < rows.size(); ++i) {
        const CDbValue<QString> address = CRowTexts::address(m_db, rows[i].id);
        if (!address.ok())
            return address.status();
        rows[i].address = address.valueOr({}).trimmed();
    }
    return {};
}

void COneBoxQuery::streets(const QStringList& typed, int limit, QList<COneBoxRow>& out) const {
    for (const Named& s : m_streets) {
        if (out.size() >= limit)
            return;
        // Words that are no start of the street's words may be one house
        // number, and at least one word must name the street.
        QStringList own;
        // For "8 Марта ул." the text "8 марта 5" puts "8" and "марта" in own and "5" in rest, so
        // the house is "5".
        QStringList rest;
        for (const QString& t : typed) {
            const bool inName = std::any_of(s.words.begin(), s.words.end(),
                                            [&](const QString& w) { return w.startsWith(t); });
            (inName ? own : rest) << t;
        }
        // A house typed as "5/2" arrives as two words, so unless one of them starts a word of the
        // street, the street is passed over.
        if (own.isEmpty() || rest.size() > 1 || (rest.size() == 1 && !isHouseWord(rest.first())))
            continue;
        // value(0) gives an empty house when every word belonged to the street.
        out.push_back({OneBoxKind::Street, s.id, s.name, {}, rest.value(0), {}});
    }
}

CDbStatus COneBoxQuery::keywords(const QStringList& typed, int limit, QList<COneBoxRow>& out) {
    const int want = limit - static_cast<int>(out.size());
    if (want <= 0)
        return {};
    const bool fold = m_fold == 1;
    const QString expression = expressionFor(typed, fold);
    const QByteArray table = fold ? CTextFold::kKeywordTable : "keyword_sprav";
    CStatement st(m_db, "select b.rowid, n.keyword_name from " + table +
                            " b inner join keyword_sprav n on (n.rowid = b.rowid) where b." +
                            table + " match ? order by b.keyword_name, b.rowid limit ?;");
    st.bind(1, expression).bind(2, want);
    while (st.step())
        out.push_back({OneBoxKind::Keyword, st.toInt(0), st.text(1), {}, {}, {}});
    return st.failed() ? st.status() : CDbStatus{};
}

// Takes the words joined by blanks, so brackets, dashes and plus signs are already gone. Any
// letter, or fewer than three digits, means that no telephone is looked for.
CDbStatus COneBoxQuery::phones(const QString& typed, int limit, QList<COneBoxRow>& out) {
    const int want = limit - static_cast<int>(out.size());
    const QString digits = digitsOf(typed);
    if (want <= 0 || hasLetter(typed) || digits.size() < 3)
        return {};
    const CCityDialling dialling = CCityDialling::read(m_db);
    // The number as typed, and without the city's code (with its trunk "8"
    // or country code) in front when it begins with one.
    QString local;
    // The longer leads come first and the first that fits wins. With country code 7 and city code
    // 812, "78121234567" gives the local number "1234567". Something must remain after the lead,
    // so the code alone sets no local number.
    for (const QString& lead : {dialling.countryCode() + dialling.cityCode(),
                                QStringLiteral("8") + dialling.cityCode(), dialling.cityCode()}) {
        if (digits.size() > lead.size() && digits.startsWith(lead)) {
            local = digits.mid(lead.size());
            break;
        }
    }
    // Without the code in front, only numbers of the city itself.
    CStatement st(m_db,
                  "select p.filial_id, n.filial_name, a.has_quot, p.phone_code, p.phone_number, "
                  "p.phone_length, o.org_is_vip from phone_sprav p inner join filial_sprav a on "
                  "(a.filial_id = "
                  "p.filial_id) inner join org_name_sprav o on (a.org_id = o.org_id) inner join "
                  "filial_name_sprav n on (n.rowid = p.filial_id) where (p.phone_number between ? "
                  "and ?) or (? and p.phone_number between ? and ? and (p.phone_code is null or "
                  "p.phone_code = ? or p.phone_code = ?)) order by o.org_is_vip%2 desc, "
                  "n.filial_name, p.filial_id limit ?;");
    // Numbers are stored as fractions, which turns a search by first digits into a numeric range:
    // "123" starts at 0.123 and ends just below 0.124, so 0.1234567 lies inside.
    auto bound = [](const QString& d) { return (QStringLiteral("0.") + d).toDouble(); };
    st.bind(1, bound(digits))
        .bind(2, bound(CQueryBuilder::upperBound(digits)))
        .bind(3, local.isEmpty() ? 0 : 1)
        .bind(4, bound(local))
        .bind(5, bound(CQueryBuilder::upperBound(local)))
        .bind(6, dialling.cityCode())
        .bind(7, QStringLiteral("8") + dialling.cityCode())
        .bind(8, want);
    const qsizetype from = out.size();
    while (st.step()) {
        // The number is kept as the fraction 0.<digits>, which drops trailing
        // zeros: its length gives them back.
        QString number = digitsOf(st.text(4).mid(2));
        // A number stored as 0.12345 with length 7 becomes "1234500".
        if (st.toInt(5) > number.size())
            number = number.leftJustified(st.toInt(5), QLatin1Char('0'));
        // This copy must outlive the call below, which is given its address, or a null pointer
        // where the row has no code.
        const QString code = st.text(3);
        out.push_back({OneBoxKind::Phone,
                       st.toInt(0),
                       CRowTexts::displayName(st.text(1), st.toInt(2)),
                       {},
                       {},
                       dialling.format(st.isNull(3) ? nullptr : &code, number),
                       st.toInt(6)});
    }
    if (st.failed())
        return st.status();
    return addresses(out, from);
}

// One search of the words exactly as given, without fallbacks. An empty list, too many words or no
// room for rows gives an ok result without rows. The two loading steps must come before the
// groups, which read what they set.
COneBoxResult COneBoxQuery::exact(const QStringList& typed, int limit) {
    COneBoxResult result;
    if (typed.isEmpty() || typed.size() > kMaxWords || limit <= 0)
        return result;
    if (CDbStatus s = hasFoldTables(); !s.ok())
        return {s, {}, OneBoxFallback::None, {}};
    if (CDbStatus s = loadNames(); !s.ok())
        return {s, {}, OneBoxFallback::None, {}};
    // The rank: names of rubrics and brands that begin with the text, filials
    // whose name does, filials with every word, the other rubrics and
    // brands, streets, keywords, telephones.
    QList<COneBoxRow>& rows = result.rows;
    // Each group fills only the places left by those before it: with a limit of 10, four names and
    // three filials leave three for all the rest.
    names(typed, true, limit, rows);
    result.status = filials(typed, true, limit, rows);
    if (result.status.ok())
        result.status = filials(typed, false, limit, rows);
    if (result.status.ok()) {
        names(typed, false, limit, rows);
        streets(typed, limit, rows);
        result.status = keywords(typed, limit, rows);
    }
    if (result.status.ok())
        result.status = phones(typed.join(QLatin1Char(' ')), limit, rows);
    // Rows found before a failure are dropped, so a partial answer is not shown as a whole one.
    if (!result.status.ok())
        rows.clear();
    return result;
}

// Alters one typed word at a time and searches again with the others unchanged. It reads the
// vocabulary that exact() has loaded and finds nothing if that is empty.
COneBoxResult COneBoxQuery::typo(const QStringList& typed, int limit) {
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (typed[i].size() < kTypoLetters || isHouseWord(typed[i]))
            continue;
        QStringList tried;
        for (const QString& word : m_vocabulary) {
            const QString start = nearStart(typed[i], word);
            // Many vocabulary words share a start; each start is searched once.
            if (start.isEmpty() || tried.contains(start))
                continue;
            tried << start;
            // The ninth different start ends the whole attempt, later typed words included, after
            // eight searches have found nothing.
            if (tried.size() > kTypoTries)
                return {};
            QStringList instead = typed;
            instead[i] = start;
            COneBoxResult r = exact(instead, limit);
            // A failed search also ends the loop, so that the caller sees the error rather than an
            // empty answer.
            if (!r.status.ok() || !r.rows.isEmpty()) {
                r.fallback = OneBoxFallback::Typo;
                r.searched = instead.join(QLatin1Char(' '));
                return r;
            }
        }
    }
    return {};
}

COneBoxResult COneBoxQuery::run(const QString& typed, int limit) {
    const QStringList typedWords = words(typed);
    COneBoxResult result = exact(typedWords, limit);
    // Rows or an error are final, and no fallback is tried for text without words or with too
    // many.
    if (!result.status.ok() || !result.rows.isEmpty() || typedWords.isEmpty() ||
        typedWords.size() > kMaxWords)
        return result;
    const QString converted = fromWrongLayout(typed);
    if (converted != typed) {
        // The raw text is converted and then split again, because some Russian letters sit on
        // punctuation keys: ",fyr" is "банк", but splitting it first would lose the comma and with
        // it the "б".
        const QStringList convertedWords = words(converted);
        COneBoxResult other = exact(convertedWords, limit);
        if (!other.status.ok() || !other.rows.isEmpty()) {
            other.fallback = OneBoxFallback::Layout;
            other.searched = convertedWords.join(QLatin1Char(' '));
            return other;
        }
    }
    // The typo search uses the words as typed, not the converted ones.
    return typo(typedWords, limit);
}

namespace COneBoxRecent {

// The caller's list is emptied first and again on failure, so it holds either the complete answer
// or nothing.
CDbStatus read(CDatabase& db, QStringList& out) {
    out.clear();
    CStatement st(db, "select typed from l.onebox_recent order by seq desc limit ?;");
    st.bind(1, kKept);
    while (st.step())
        out << st.text(0);
    if (st.failed()) {
        out.clear();
        return st.status();
    }
    return {};
}

CDbStatus add(CDatabase& db, const QString& typed) {
    // Trims the ends and makes each run of blanks one, so texts that differ only in spacing are
    // stored alike.
    const QString text = typed.simplified();
    if (text.isEmpty())
        return {};
    // The new row gets the highest seq, which read() lists first; in an empty table it gets 1.
    CStatement put(db, "insert or replace into l.onebox_recent(typed, seq) values(?, "
                       "ifnull((select max(seq) from l.onebox_recent), 0) + 1);");
    put.bind(1, text);
    // The maximum is looked up when the statement runs, after the insert, so the new row counts.
    // With a maximum of 25 and 20 kept, rows up to 5 go and 6 to 25 stay.
    CStatement trim(db, "delete from l.onebox_recent where seq <= ifnull((select max(seq) from "
                        "l.onebox_recent), 0) - ?;");
    trim.bind(1, kKept);
    if (!put.run()) {
        // The status is taken before the rollback, which works on the same database. Insert and
        // trimming are committed together or not at all.
        CDbStatus failed = put.status();
        db.rollback();
        return failed;
    }
    if (!trim.run()) {
        CDbStatus failed = trim.status();
        db.rollback();
        return failed;
    }
    return db.commit();
}

CDbStatus clear(CDatabase& db) {
    if (CDbStatus s = db.run("delete from l.onebox_recent;"); !s.ok()) {
        db.rollback();
        return s;
    }
    return db.commit();
}

} // namespace COneBoxRecent
