/*
 * Reads one filial's card from the directory database and turns the rows into ready-to-draw texts
 * and lists. load() empties the card, runs one loader after another and keeps the first status
 * that is not ok; each loader fills its own members and hands its status back. The loaders share
 * those members and so depend on their order: the address needs the locale, the organisation's
 * name falls back on the filial's, and the telephones extend the summary that the main row began.
 * After a failed read the card is emptied again and holds the failure in place of content.
 */
#include "cardmodel/CardData.h"

#include "data/Database.h"
#include "data/DbStatus.h"
#include "data/MapReader.h"
#include "listing/Favourites.h"
#include "listing/RowTexts.h"
#include "text/WorkTime.h"

namespace {
bool present(const CDbRow& row, int i) {
    return !row.isNull(i);
}
// For parts that bring a label with them: an empty text must not leave a bare ", корп." in the
// address.
bool presentNotEmpty(const CDbRow& row, int i) {
    return !row.isNull(i) && !row.text(i).isEmpty();
}

// The address of loadMainRow's row: postcode, street and kind, house,
// building and office in the directory's Russian form, or in the
// country's.
QString addressOf(const CDbRow& row, const CCityLocale& locale) {
    // A street without a kind word ends in the blank before the kind.
    const QString street = present(row, 1) ? row.text(1).trimmed() : QString();
    // Without a street there is no address at all, even when the row has a postcode or a house.
    // The statement joins street and kind with ||, which gives null when either is null, so that
    // case ends here too.
    if (street.isEmpty())
        return {};
    if (!locale.russianAddresses()) {
        // Nulls become empty texts here, so the list handed over keeps its fixed order of
        // postcode, street, house, building and office.
        const auto text = [&row](int i) { return present(row, i) ? row.text(i) : QString(); };
        return CCityForms::cardAddress(locale, {text(0), street, text(2), text(3), text(4)});
    }
    QString address;
    if (present(row, 0))
        address += row.text(0);
    // Tested on the text built so far and not on the column, so a postcode that is present but
    // empty adds no leading comma.
    if (!address.isEmpty())
        address += QStringLiteral(", ");
    address += street;
    // Each label carries its own comma, so a missing part drops out whole: house 5 and office 12
    // without a building give ", д.5, кв.12".
    const struct {
        int column;
        const char16_t* label;
    } parts[] = {{2, u", д."}, {3, u", корп."}, {4, u", кв."}};
    for (const auto& part : parts) {
        if (presentNotEmpty(row, part.column))
            address += QString::fromUtf16(part.label) + row.text(part.column);
    }
    return address;
}
} // namespace

QString CCardData::formatPhone(const QString* code, const QString* number, int length,
                               const CCityDialling& dialling) {
    // No telephone number has more digits than E.164's fifteen: a larger
    // stored length is damaged data, and padding to it would hold the card
    // for as long as it takes to append two thousand million zeros.
    constexpr int kMostDigits = 15;
    QString digits;
    if (number && !number->isEmpty()) {
        // Skips the "0." of the stored fraction. "0.12345" with length 7 leaves "12345", which is
        // padded to "1234500". A zero or negative length pads nothing, and digits beyond the
        // length are kept.
        digits = number->mid(2);
        const qsizetype padTo = qMin(length, kMostDigits);
        if (digits.size() < padTo)
            digits += QString(padTo - digits.size(), QLatin1Char('0'));
    }
    // An empty result means that no grouping applies, and the plain dialling form is used instead.
    const QString grouped = CCityForms::groupedPhone(dialling, code, digits);
    return grouped.isEmpty() ? dialling.format(code, digits) : grouped;
}

QString CCardData::displayName(const QString& storedName, int hasQuot) {
    // The list rows show the same name; Qt draws "&" as it is, so it is not
    // doubled for the text drawing.
    return CRowTexts::displayName(storedName, hasQuot);
}

// Leaves m_filialId, m_vip and m_locale as they are, so a card emptied after a failed read still
// knows which filial it stands for.
void CCardData::clear() {
    m_readFailure = {};
    m_inFavourites = 0;
    m_hasMap = m_onMap = false;
    m_week.reset();
    m_displayName.clear();
    m_address.clear();
    m_metroLine.clear();
    m_site.clear();
    m_mail.clear();
    m_hours.clear();
    m_orgName.clear();
    m_orgNote.clear();
    m_note.clear();
    m_summary.clear();
    m_phones.clear();
    m_rubrics.clear();
    m_brands.clear();
    m_keywords.clear();
}

// The calls in the braced list below run from left to right, which C++ guarantees for such a list.
// Keep loadLocale before loadMainRow, and loadMainRow before loadOrganisation and loadPhones, when
// adding or moving a loader.
void CCardData::load(CDatabase& db, int filialId, Vip vip) {
    clear();
    m_filialId = filialId;
    m_vip = vip;
    // Its status stands first in the list below, so a failed read of the favourites empties the
    // card like a failure of the other reads.
    const CDbValue<bool> inFavourites = CFavourites::isFavourite(db, filialId);
    m_inFavourites = inFavourites.value() ? 1 : 0;
    // Every read runs whatever an earlier one came to; the first failure is
    // what the card says instead of its content.
    for (const CDbStatus& status :
         {inFavourites.status(), loadLocale(db), loadMainRow(db), loadOrganisation(db),
          loadMetro(db), loadPhones(db), loadBrands(db), loadKeywords(db), loadRubrics(db),
          loadMapPlace(db), loadWeek(db)}) {
        if (m_readFailure.ok())
            m_readFailure = status;
    }
    if (!m_readFailure.ok()) {
        // Half a card would pass for the whole one, and a note saved over
        // one that did not read would lose it.
        const CDbStatus failure = m_readFailure;
        // This resets m_readFailure as well, which is why the failure is copied before and put
        // back after.
        clear();
        m_readFailure = failure;
    }
}

// Without a map the position is not read and m_onMap stays false; showsMapButton() then goes by
// the vip value. With a map, a filial that has no position or lies outside it gets no button.
CDbStatus CCardData::loadMapPlace(CDatabase& db) {
    const CMapReader map(db);
    m_hasMap = map.hasMap();
    if (!m_hasMap)
        return {};
    const CMapReader::Position at = CMapReader::filialPosition(db, m_filialId);
    // missing() is asked first, so the coordinates of an absent position are not converted.
    m_onMap = !at.missing() && map.covers(MapModel::fromLatLon(at.lat, at.lon));
    return at.status;
}

CDbStatus CCardData::loadLocale(CDatabase& db) {
    const CDbValue<CCityLocale> locale = CCityLocale::read(db);
    // Taken whatever the status, since loadMainRow still runs after a failure here and writes the
    // address with this locale.
    m_locale = locale.value();
    return locale.status();
}

CDbStatus CCardData::loadWeek(CDatabase& db) {
    const CDbValue<COpenStatus::Week> week = COpenStatus::read(db, m_filialId);
    // A directory without usable hours is no failure: the status is ok, m_week stays unset and
    // openStatus() gives an empty text.
    if (week.found())
        m_week = week.value();
    return week.status();
}

// The joins are inner, so a filial without a matching street, street kind or name yields no row,
// and the texts stay as clear() left them. The callback reads columns by number: changing the
// select list means changing those numbers here and in addressOf().
CDbStatus CCardData::loadMainRow(CDatabase& db) {
    const QByteArray sql = CDatabase::format(
        "select distinct a.filial_index, b.street_name||' '||c.street_prefix_name, d.house, "
        "d.korpus, d.office, a.site_addr, a.mail_addr, d.filial_name, a.filial_notes, a.has_quot "
        "from filial_sprav a inner join streets_sprav b on (a.street_id = b.street_id) inner join "
        "street_prefix_sprav c on (b.street_prefix = c.street_prefix_id) inner join "
        "filial_name_sprav d on (a.filial_id = d.rowid) where a.filial_id = %d;",
        m_filialId);
    return db.read(sql, [this](const CDbRow& row) {
        m_address = addressOf(row, m_locale);
        if (present(row, 5))
            m_site = row.text(5);
        if (present(row, 6))
            m_mail = row.text(6);
        m_displayName = displayName(row.text(7), row.toInt(9));
        // Starts the summary afresh, "Name; Адрес: ...", and loadPhones() appends to it. Run the
        // other way round, this assignment would drop the telephones.
        m_summary = m_displayName;
        if (!m_address.isEmpty())
            m_summary += QStringLiteral("; Адрес: ") + m_address;
        if (present(row, 8))
            m_note = row.text(8);
    });
}

CDbStatus CCardData::loadOrganisation(CDatabase& db) {
    const QByteArray sql =
        CDatabase::format("select a.work_time, o.org_name, o.org_notes from filial_sprav a inner "
                          "join org_name_sprav o on (a.org_id = o.org_id) where a.filial_id = %d;",
                          m_filialId);
    return db.read(sql, [this](const CDbRow& row) {
        m_hours = CWorkTime(row.text(0)).cardText();
        // An organisation with a null name goes by the filial's shown name, which loadMainRow()
        // has set by now. A name that is empty but not null stays empty.
        m_orgName = present(row, 1) ? row.text(1) : m_displayName;
        if (present(row, 2))
            m_orgNote = row.text(2);
    });
}

CDbStatus CCardData::loadMetro(CDatabase& db) {
    const QByteArray sql =
        CDatabase::format("select b.metro_name from filial_sprav a inner join metro_sprav b on "
                          "(a.metro_id = b.metro_id) where a.filial_id = %d;",
                          m_filialId);
    return db.read(sql, [this](const CDbRow& row) {
        const QString name = row.text(0);
        // The prefix belongs to the name, so an empty name leaves the line empty and not a bare
        // "ст. м.".
        m_metroLine = name.isEmpty() ? QString() : QStringLiteral(".   ст. м. ") + name;
    });
}

// Needs no loaded card, since all it uses comes in as arguments. The limit is part of the
// statement, so rows beyond it are not formatted.
CDbValue<QStringList> CCardData::phones(CDatabase& db, int filialId, Vip vip) {
    const QByteArray sql = CDatabase::format("select a.phone_code, a.phone_number, a.phone_length "
                                             "from phone_sprav a where a.filial_id = %d limit %d;",
                                             filialId, phoneLimit(vip));
    QStringList list;
    const CCityDialling dialling = CCityDialling::read(db);
    CDbStatus status = db.read(sql, [&list, &dialling](const CDbRow& row) {
        const QString code = row.text(0);
        const QString number = row.text(1);
        // A null column goes in as a null pointer, which lets formatPhone() tell it from an empty
        // text.
        list << formatPhone(present(row, 0) ? &code : nullptr, present(row, 1) ? &number : nullptr,
                            row.toInt(2), dialling);
    });
    // No telephones means an ok status with nothing found, so a caller can tell it from a failed
    // read.
    return {std::move(status), list, !list.isEmpty()};
}

CDbStatus CCardData::loadPhones(CDatabase& db) {
    const CDbValue<QStringList> read = phones(db, m_filialId, m_vip);
    m_phones = read.value();
    if (!m_phones.isEmpty())
        m_summary += QStringLiteral("; Телефон: ") + m_phones.join(QStringLiteral(", "));
    return read.status();
}

// Brands are the sub-rubrics flagged as brand; loadRubrics() takes those with the flag at 0, so a
// sub-rubric does not appear in both lists.
CDbStatus CCardData::loadBrands(CDatabase& db) {
    const QByteArray sql = CDatabase::format(
        "select distinct a.podrubrika_id, b.podrubrika_name||' : '||c.rubrika_name from "
        "filial_podrubrika_sprav a inner join podrubrika_sprav b on (a.podrubrika_id = "
        "b.podrubrika_id) inner join rubrika_sprav c on (b.rubrika_id = c.rubrika_id) where "
        "a.filial_id = %d and b.pdrubrika_is_brand=1 and length(trim(b.podrubrika_name)) > 0  "
        "order by b.podrubrika_name;",
        m_filialId);
    return db.read(sql, [this](const CDbRow& row) {
        // The name is null when the rubric's half of it is null, as || passes nulls on; such a
        // brand is left out.
        if (present(row, 1))
            m_brands.append({row.toInt(0), row.text(1)});
    });
}

CDbStatus CCardData::loadKeywords(CDatabase& db) {
    const QByteArray sql = CDatabase::format(
        "select distinct a.keyword_id, b.keyword_name from filial_keyword_sprav a inner join "
        "keyword_sprav b on (a.keyword_id = b.rowid) where a.filial_id = %d order by "
        "b.keyword_name;",
        m_filialId);
    return db.read(sql, [this](const CDbRow& row) {
        if (present(row, 1))
            m_keywords.append({row.toInt(0), row.text(1)});
    });
}

// Reads in two steps: first the whole list of rubrics, then the sub-rubrics of each. The
// references taken in the second step stay valid because m_rubrics no longer grows. The distinct
// covers the rating too, so a rubric stored with two ratings makes two entries.
CDbStatus CCardData::loadRubrics(CDatabase& db) {
    const QByteArray sql = CDatabase::format(
        "select distinct a.rubrika_id, b.rubrika_name, a.rate from rate_sprav a inner join "
        "rubrika_sprav b on (a.rubrika_id = b.rubrika_id) where a.filial_id = %d and "
        "length(trim(b.rubrika_name)) > 0 order by b.rubrika_name;",
        m_filialId);
    if (CDbStatus status = db.read(sql,
                                   [this](const CDbRow& row) {
                                       CRubrika r;
                                       r.id = row.toInt(0);
                                       r.name = row.text(1);
                                       r.rating = row.toInt(2);
                                       m_rubrics.append(r);
                                   });
        !status.ok())
        return status;
    // Each rubric's sub-rubrics, in a statement of their own per rubric.
    for (CRubrika& r : m_rubrics) {
        const QByteArray sub = CDatabase::format(
            "select a.podrubrika_id, b.podrubrika_name from filial_podrubrika_sprav a inner join "
            "podrubrika_sprav b on (a.podrubrika_id = b.podrubrika_id) where a.filial_id = %d and "
            "b.rubrika_id = %d and b.pdrubrika_is_brand=0 and length(trim(b.podrubrika_name)) > "
            "0  order by b.podrubrika_name;",
            m_filialId, r.id);
        // The first failure ends the loop with the remaining rubrics unfilled; load() then empties
        // the whole card.
        if (CDbStatus status = db.read(sub,
                                       [&r](const CDbRow& row) {
                                           if (present(row, 1))
                                               r.subrubrics.append({row.toInt(0), row.text(1)});
                                       });
            !status.ok())
            return status;
    }
    return {};
}
