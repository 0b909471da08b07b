#pragma once

#include "data/DbStatus.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class CDatabase;

// What one row of the box's answers is.
enum class OneBoxKind { Rubric, Subrubric, Brand, Filial, Street, Keyword, Phone };

struct COneBoxRow {
    OneBoxKind kind = OneBoxKind::Filial;
    // The rubric, sub-rubric, filial, street or keyword id; for a telephone
    // the filial that has it.
    int id = 0;
    // The shown name: rubric, filial, "Садовая ул.", keyword.
    QString name;
    // Filials and telephones: the filial's address; a street: empty.
    QString address;
    // A street typed with a house number: the number ("5" for "дом 5").
    QString house;
    // A telephone row: the number as shown.
    QString phone;
    // Filials and telephones: the organisation's org_is_vip.
    int vip = 0;
};

// How the rows were found when the text as typed found nothing.
enum class OneBoxFallback { None, Layout, Typo };

struct COneBoxResult {
    CDbStatus status;
    QList<COneBoxRow> rows;
    OneBoxFallback fallback = OneBoxFallback::None;
    // The text searched instead of the typed one (a fallback only).
    QString searched;
};

// The one search box: typed text to ranked rows of every kind. Every typed
// word must be the start of some word of the row, in any order, with case
// and ё folded; digits also find telephones and houses. The groups come in
// a fixed order (see rank()), each in the lists' own order.
class COneBoxQuery {
public:
    explicit COneBoxQuery(CDatabase& db) : m_db(db) {}

    // At most limit rows (limit <= 0: none).
    [[nodiscard]] COneBoxResult run(const QString& typed, int limit);

    // The folded words of a text: its runs of letters and digits.
    static QStringList words(const QString& text);
    // A full-text expression of the words, each as a quoted prefix term:
    // nothing the user types can be read as an operator.
    static QString matchText(const QStringList& words);
    // Latin letters typed on a Russian keyboard set to English, as the
    // Russian letters of the same keys ("fgntrf" -> "аптека"); other
    // characters stay.
    static QString fromWrongLayout(const QString& text);
    static const char* kindName(OneBoxKind kind);

    // No row holds more words than this; a longer text finds nothing.
    static constexpr int kMaxWords = 12;

private:
    struct Named {
        OneBoxKind kind;
        int id;
        QString name;
        QStringList words;
        QString folded;
    };

    COneBoxResult exact(const QStringList& words, int limit);
    CDbStatus loadNames();
    CDbStatus hasFoldTables();
    void names(const QStringList& words, bool starting, int limit, QList<COneBoxRow>& out) const;
    CDbStatus filials(const QStringList& words, bool starting, int limit, QList<COneBoxRow>& out);
    void streets(const QStringList& words, int limit, QList<COneBoxRow>& out) const;
    CDbStatus keywords(const QStringList& words, int limit, QList<COneBoxRow>& out);
    CDbStatus phones(const QString& typed, int limit, QList<COneBoxRow>& out);
    CDbStatus addresses(QList<COneBoxRow>& rows, qsizetype from);
    // The words with one long word (five letters or more) read as the
    // nearest word of the rubrics, brands, streets and keywords one letter
    // away, whichever first finds rows.
    COneBoxResult typo(const QStringList& words, int limit);

    CDatabase& m_db;
    bool m_loaded = false;
    int m_fold = -1;              // unknown, 0 or 1
    std::vector<Named> m_names;   // rubrics, sub-rubrics and brands
    std::vector<Named> m_streets; // streets
    QStringList m_vocabulary;     // every word of those names and the keywords
};

// The texts last searched with the box, newest first, kept in local.db.
namespace COneBoxRecent {
inline constexpr int kKept = 20;
[[nodiscard]] CDbStatus read(CDatabase& db, QStringList& out);
// Puts the text first (once) and commits; not ok: it was not stored.
[[nodiscard]] CDbStatus add(CDatabase& db, const QString& typed);
[[nodiscard]] CDbStatus clear(CDatabase& db);
} // namespace COneBoxRecent
