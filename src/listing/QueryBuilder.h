#pragma once

#include "data/CityDialling.h"
#include "listing/SearchCriteria.h"
#include "listing/SearchQuery.h"

#include <QByteArray>
#include <QString>

class CDatabase;

// Turns the search form's criteria into one SELECT over the directory. Only
// two criteria touch the database while the text is built: the keywords are
// looked up to their ids, and a telephone criterion refills the temporary
// table phone_search_sprav. Runs inside the standing transaction and never
// opens or ends one.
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

    CSearchQuery build(const CSearchCriteria& criteria);

    // "(17, 42)" for the keyword pieces found, "()" when pieces were given and
    // none was found, empty text when there is no piece at all. contributed is
    // set when the criterion is checked and its trimmed text is not empty.
    QString keywordIds(const CSearchCriteria::Text& keywords, bool* contributed = nullptr);

    static PhoneParts splitPhone(const QString& text);
    static QString upperBound(const QString& digits, int limit = kPhoneFieldLimit);
    // The statement that fills phone_search_sprav; empty when both parts are.
    // A directory that names its city finds its own numbers by its own code
    // (typed with or without the trunk "8" or the country code) and whole
    // numbers typed without brackets; one that does not keeps St Petersburg's
    // rule.
    static QByteArray phoneStatement(const PhoneParts& parts, const CCityDialling& dialling = {});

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
    CDatabase& m_db;
};
