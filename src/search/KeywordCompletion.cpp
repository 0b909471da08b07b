#include "search/KeywordCompletion.h"

#include "data/Database.h"
#include "data/Statement.h"
#include "data/TextFold.h"

namespace {

const QChar kSeparator = QLatin1Char(';');
const QChar kBlank = QLatin1Char(' ');

int blanksBefore(const QString& text, qsizetype end) {
    int k = 0;
    while (end - k > 0 && text[end - k - 1] == kBlank)
        ++k;
    return k;
}

int blanksAfter(const QString& text, qsizetype start) {
    int m = 0;
    while (start + m < text.size() && text[start + m] == kBlank)
        ++m;
    return m;
}

} // namespace

QString CKeywordCompletion::restoreText(const QString& text, int caret) {
    if (caret <= 0)
        return text;
    QString kept = text.left(caret - 1);
    const qsizetype j = kept.lastIndexOf(kSeparator);
    if (j >= 0)
        kept = kept.mid(j + 1 + blanksAfter(kept, j + 1));
    return kept;
}

std::optional<CKeywordCompletion::Edit> CKeywordCompletion::complete(const QString& text, int caret,
                                                                     bool backspace,
                                                                     const QString& restore) {
    caret = qBound(0, caret, static_cast<int>(text.size()));
    QString t = text;
    QString typed = t.left(caret);

    // The keyword ends at the next ";", less the blanks before it.
    QString suffix;
    const qsizetype i = t.indexOf(kSeparator, caret);
    if (i >= 0) {
        const qsizetype end = i - blanksBefore(t, i);
        suffix = t.mid(end);
        t.truncate(end);
    }
    // It begins after the last ";" before it and the blanks that follow.
    QString prefix;
    const qsizetype j = t.lastIndexOf(kSeparator);
    if (j >= 0) {
        prefix = t.left(j + 1 + blanksAfter(t, j + 1));
        t.remove(0, prefix.size());
        typed.remove(0, prefix.size());
    }

    if (backspace)
        return Edit{prefix + restore + suffix, static_cast<int>(prefix.size() + restore.size())};
    if (typed.isEmpty())
        return std::nullopt;

    // The typed characters stay exactly as typed; only the proposed rest is
    // added after them.
    const QString candidate = firstKeyword(typed);
    const QString keyword = typed + candidate.mid(typed.size());
    return Edit{prefix + keyword + suffix, static_cast<int>(prefix.size() + typed.size())};
}

CKeywordCompletion::Edit CKeywordCompletion::cutAfterCaret(const QString& text, int caret) {
    const QString kept = text.left(qMax(0, caret));
    return Edit{kept, static_cast<int>(kept.size())};
}

QString CKeywordCompletion::firstKeyword(const QString& typed) {
    // The full-text match finds keywords with any word beginning with the
    // typed text; a keyword is proposed only when it begins with it, or the
    // caret would land inside a word the user never typed. The connection's
    // LIKE folds the case of every alphabet and ё; the match goes through
    // the folded keywords where the directory has them, as the tokenizer
    // itself folds Latin letters only.
    // A completion is only a proposal: one that cannot be read is not made,
    // and the search itself reports what the directory will not give.
    const CDbValue<int> foldTables =
        m_db.readInt(CDatabase::format("select count(*) from sqlite_master where type = "
                                       "'table' and name = '%s';",
                                       CTextFold::kKeywordTable));
    if (!foldTables.ok())
        return {};
    const bool folded = foldTables.value() > 0;
    CStatement st(
        m_db, folded ? QByteArrayLiteral("select keyword_name from keyword_sprav where rowid in "
                                         "(select rowid from keyword_fold_sprav where keyword_name "
                                         "match ?1) and keyword_name like ?2 escape '\\' order by "
                                         "keyword_name limit 1;")
                     : QByteArrayLiteral("select keyword_name from keyword_sprav where "
                                         "keyword_name match ?1 and keyword_name like ?2 "
                                         "escape '\\' order by keyword_name limit 1;"));
    if (!st.isValid())
        return {};
    st.bind(1, (folded ? CTextFold::fold(typed) : typed) + QLatin1Char('*'));
    st.bind(2, CTextFold::likeEscaped(typed) + QLatin1Char('%'));
    if (!st.step())
        return {};
    const QString keyword = st.text(0);
    return CTextFold::startsWith(keyword, typed) ? keyword : QString();
}
