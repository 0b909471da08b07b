#pragma once

#include "data/CityDialling.h"
#include "data/DbStatus.h"
#include "listing/SearchCriteria.h"
#include "listing/SearchQuery.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class CDatabase;
class CStatement;

// Turns the search form's criteria into the list they find. Only
// two criteria touch the database while the list is built: the keywords are
// looked up to their ids, and a telephone criterion refills the temporary
// table phone_search_sprav. Runs inside the standing transaction and never
// opens or ends one. A lookup that fails makes a query that carries the
// failure, which the list then shows.
//
// Typed text reaches SQLite only inside one string literal (or bound), and
// the full-text syntax characters and operator words a user may type are
// taken out first, so a criterion can narrow a search but never change what
// the statement does.
class CQueryBuilder {
public:
    // The phone field's length limit, which also shapes the upper bound.
    static constexpr int kPhoneFieldLimit = 13;

    struct PhoneParts {
        QString m_code;   // digits only, may be empty
        QString m_number; // digits only, may be empty
    };

    explicit CQueryBuilder(CDatabase& db);

    // The list the criteria find, named by title().
    CSearchQuery build(const CSearchCriteria& criteria);
    // What the list of a search is called: "Поиск: " and the name typed, or
    // the texts of the other criteria and the names chosen from lists
    // joined; "Поиск" when there is nothing to name.
    static QString title(const CSearchCriteria& criteria, const QStringList& chosen = {});

    // The ids of the keyword pieces found, none when pieces were given and
    // none was found, nothing when there is no piece at all (or when the
    // lookup failed: status then says why).
    std::optional<QList<qint64>> keywordIdList(const CSearchCriteria::Text& keywords,
                                               CDbStatus* status = nullptr);

    static PhoneParts splitPhone(const QString& text);
    static QString upperBound(const QString& digits, int limit = kPhoneFieldLimit);
    // The statement that fills phone_search_sprav; empty when both parts are.
    // A directory that names its city finds its own numbers by its own code
    // (typed with or without the trunk "8" or the country code) and whole
    // numbers typed without brackets; one that does not keeps St Petersburg's
    // rule.
    static QByteArray phoneStatement(const PhoneParts& parts, const CCityDialling& dialling = {});
    // The statements that make phone_search_sprav anew from that statement.
    static QList<QByteArray> phoneSearchStatements(const QByteArray& fill);

    // A typed text made safe for a full-text expression without changing what
    // it finds: the full-text syntax characters, which the tokenizer treats as
    // word breaks anyway, become blanks; words with no letter or digit (which
    // the tokenizer would skip) are left out; white space is collapsed; and
    // ASCII operator words (OR, AND, NOT, NEAR) are written in lower case,
    // which the tokenizer matches the same but the parser no longer reads as
    // operators; past the sixteenth token the text is cut, so that any mix of
    // criteria stays an expression the parser takes. Empty when nothing
    // searchable is left.
    static QString plainFullText(const QString& text);

private:
    CSearchQuery buildSource(const CSearchCriteria& criteria);
    QStringList chosenNames(const CSearchCriteria& criteria);
    static CSearchQuery failed(const CDbStatus& status) {
        CSearchQuery q;
        q.m_nothingFilled = false;
        q.m_failure = status;
        return q;
    }
    std::optional<qint64> lastKeyword(CStatement& look, const QString& expression,
                                      CDbStatus* status);
    CDbStatus openCriterion(const CSearchCriteria::Open& open, CListSource& source,
                            bool& nothingFilled);
    CDbStatus phoneCriterion(const CSearchCriteria::Text& phone, CListSource& source,
                             bool& nothingFilled);
    CDbStatus fillPhoneSearch(const QByteArray& fill);

    CDatabase& m_db;
};
