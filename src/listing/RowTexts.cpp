/*
 * Reads a filial's rows from the directory tables and turns them into display texts: its name, its
 * address line and its working hours. The readers return a CDbValue with the read status, the text
 * and whether the filial's row was found, so a failed read and a missing row stay distinct. An
 * address takes several reads in sequence, each needing ids from the one before or its success,
 * and the first failure ends it with an empty text. Composing is kept apart from reading: the
 * composeAddress overloads work only on the strings they are given, one for Russian addresses and
 * one that chooses by locale.
 */
#include "listing/RowTexts.h"

#include "data/Database.h"
#include "listing/DbZapis.h"

#include <optional>
#include <utility>

// With no matching row the text is empty and the status can still be good, so callers tell the
// cases apart by the found flag.
CDbValue<QString> CRowTexts::name(CDatabase& db, int filialId) {
    int hasQuot = 0;
    QString name;
    bool found = false;
    CDbStatus read = db.read(
        CDatabase::format("select a.has_quot, b.filial_name from filial_sprav a inner join "
                          "filial_name_sprav b on (a.filial_id = b.rowid) where a.filial_id "
                          "= %d;",
                          filialId),
        [&](const CDbRow& row) {
            hasQuot = row.toInt(0);
            name = row.text(1);
            found = true;
        });
    return {std::move(read), displayName(name, hasQuot), found};
}

// The stored name lacks its opening quote, and has_quot says which to put back: 1 a double quote,
// 2 a caret. Carets then become apostrophes throughout, so the name abc^ with 2 turns into ^abc^
// and ends as 'abc'.
QString CRowTexts::displayName(const QString& stored, int hasQuot) {
    QString name = stored;
    if (hasQuot == 1)
        name.prepend(QLatin1Char('"'));
    else if (hasQuot == 2)
        name.prepend(QLatin1Char('^'));
    // Must follow the prepending, or the caret just added would be shown as it is.
    name.replace(QLatin1Char('^'), QLatin1Char('\''));
    return name;
}

CDbValue<QString> CRowTexts::address(CDatabase& db, int filialId, bool* hasMetro) {
    int streetId = 1;
    std::optional<int> metroId;
    QString house;
    QString korpus;
    bool found = false;
    const CDbStatus place =
        db.read(CDatabase::format("select a.street_id, a.metro_id, b.house, b.korpus from "
                                  "filial_sprav a inner join filial_name_sprav b on (a.filial_id = "
                                  "b.rowid) where a.filial_id = %d;",
                                  filialId),
                [&](const CDbRow& row) {
                    // A null street counts as street 1, the same value streetId keeps when no row
                    // comes.
                    streetId = row.isNull(0) ? 1 : row.toInt(0);
                    metroId = row.isNull(1) ? std::nullopt : std::optional<int>(row.toInt(1));
                    // A house whose number reads as zero or less is treated as absent.
                    house = row.toInt(2) > 0 ? row.text(2) : QString();
                    korpus = row.text(3);
                    found = true;
                });
    if (!place.ok())
        return {place, QString(), false};
    // Tells whether a station id is set, even if its name turns out blank; left untouched when the
    // read above fails.
    if (hasMetro)
        *hasMetro = metroId.has_value();
    CDbValue<QString> metro;
    if (metroId) {
        metro = db.readText(CDatabase::format(
            "select a.metro_name||' ' from metro_sprav a where a.metro_id = %d;", *metroId));
        if (!metro.ok())
            return {metro.status(), QString(), false};
    }
    // Street 1 stands for "no street of its own": it follows the station
    // without a comma, as a filial without a station does.
    const bool afterStation = metroId && !metro.value().trimmed().isEmpty() && streetId != 1;
    const CDbValue<QString> street = db.readText(
        afterStation
            ? CDatabase::format("select ', '||a.street_name||' '||b.street_prefix_name from "
                                "streets_sprav a inner join street_prefix_sprav b on "
                                "(a.street_prefix = b.street_prefix_id) where a.street_id = %d;",
                                streetId)
            : CDatabase::format("select ' '||a.street_name||' '||b.street_prefix_name from "
                                "streets_sprav a inner join street_prefix_sprav b on "
                                "(a.street_prefix = b.street_prefix_id) where a.street_id = %d;",
                                streetId));
    if (!street.ok())
        return {street.status(), QString(), false};
    const CDbValue<CCityLocale> locale = CCityLocale::read(db);
    if (!locale.ok())
        return {locale.status(), QString(), false};
    // The one street text goes in for both forms, since the query already chose the form by the
    // same test composeAddress makes. A missing filial still gets the text of street 1, so found
    // has to be checked.
    return {CDbStatus(),
            composeAddress(locale.value(), streetId, metroId.has_value(), metro.value(),
                           street.value(), street.value(), house, korpus),
            found};
}

// For station X, street text ", Y Z", house 5 and korpus 2 the result is "ст. м. X, Y Z, 5,
// корп.2". A korpus without a house is dropped.
QString CRowTexts::composeAddress(int streetId, bool hasMetro, const QString& metroText,
                                  const QString& streetAlone, const QString& streetAfterStation,
                                  const QString& house, const QString& korpus) {
    QString address;
    if (hasMetro) {
        address = metroText.trimmed();
        if (!address.isEmpty())
            address.prepend(QStringLiteral("ст. м. "));
    }
    // A street of no known kind ends in the blank meant to come before its
    // kind word; the leading blank or comma stays as it comes.
    QString street = address.isEmpty() || streetId == 1 ? streetAlone : streetAfterStation;
    qsizetype end = street.size();
    while (end > 0 && street.at(end - 1).isSpace())
        --end;
    address += street.left(end);
    const QString h = house.trimmed();
    if (!h.isEmpty()) {
        address += QStringLiteral(", ") + h;
        // The building is part of the house, as on the card.
        const QString k = korpus.trimmed();
        if (!k.isEmpty())
            address += QStringLiteral(", корп.") + k;
    }
    return address;
}

QString CRowTexts::composeAddress(const CCityLocale& locale, int streetId, bool hasMetro,
                                  const QString& metroText, const QString& streetAlone,
                                  const QString& streetAfterStation, const QString& house,
                                  const QString& korpus) {
    if (locale.russianAddresses())
        return composeAddress(streetId, hasMetro, metroText, streetAlone, streetAfterStation, house,
                              korpus);
    // Passing street 1 and empty texts makes the Russian overload return the station part alone.
    QString address = hasMetro ? composeAddress(1, true, metroText, {}, {}, {}, {}) : QString();
    // The street's text comes as the statements give it: after a comma
    // when it follows a station, and ending in the blank before its kind.
    QString street = streetId == 1 ? QString() : streetAlone.trimmed();
    // The text for a lone street may still carry the comma, because address() passes the same
    // string for both forms.
    if (street.startsWith(QLatin1Char(',')))
        street = street.mid(1).trimmed();
    const QString place = CCityForms::rowStreet(locale, street, house.trimmed(), korpus);
    if (!address.isEmpty() && !place.isEmpty())
        address += QStringLiteral(", ");
    return address + place;
}

// Also stores the station flag in the row; it becomes false when the filial's own read fails.
CDbValue<QString> CRowTexts::address(CDatabase& db, CDbZapis& row) {
    bool hasMetro = false;
    CDbValue<QString> text = address(db, row.filialId(), &hasMetro);
    row.m_hasMetro = hasMetro;
    return text;
}

CDbValue<CWorkTime> CRowTexts::workTime(CDatabase& db, int filialId) {
    const CDbValue<QString> text = db.readText(CDatabase::format(
        "select a.work_time from filial_sprav a where a.filial_id = %d;", filialId));
    return {text.status(), CWorkTime(text.value()), text.found()};
}
