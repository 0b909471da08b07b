// The card data and the list row texts over a directory whose names, notes
// and numbers are arbitrary bytes (not even UTF-8): every text is read and
// shaped without a crash, and a card shows no more telephones than its kind.
//
// Input: the values of one filial's rows, in the order below, as
// libFuzzer's length-prefixed strings and integers. They are written over
// a small fixture city inside the session's transaction and rolled back.

#include "FixtureCity.h"
#include "FuzzCheck.h"
#include "TestEnv.h"
#include "cardmodel/CardData.h"
#include "data/Database.h"
#include "listing/DbZapis.h"
#include "listing/RowTexts.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

namespace {

// Feeds arbitrary stored values to the card loader and the row text functions. The first input
// builds a fixture city and opens a database session on it; later inputs reuse both. Each input
// overwrites columns through writeBytes and writeNumber, then reads the same rows back through the
// same session, so the uncommitted values are what the loaders see. The rollback at the end
// restores the fixture, which keeps the result of one input independent of those run before it.
constexpr int kFilial = 10;

// Members are built in this order and destroyed in reverse: city needs the directory of env, and
// db opens the files city has filled, so db also closes first.
struct City {
    CTestEnv env;
    CFixtureCity city{env.dataDir()};
    CDatabase db;
    City() {
        // The rows of both files are written in one transaction each, and both are committed
        // before db opens them.
        city.main(QStringLiteral("begin;"));
        city.st(QStringLiteral("begin;"));
        city.streetPrefix(1, QStringLiteral("ул."));
        city.street(1, QStringLiteral("Садовая"), 1);
        city.metro(2, QStringLiteral("Сенная площадь"));
        city.filial({.id = kFilial,
                     .name = QStringLiteral("Ромашка"),
                     .streetId = 1,
                     .metroId = 2,
                     .house = QStringLiteral("7"),
                     .orgVip = 1});
        // The target updates telephones by rowid 1 and 2, so the order of these two lines decides
        // which one gets a fuzzed code and number. The second has no area code and only its length
        // changes.
        city.phone(kFilial, 812, QStringLiteral("3101010"));
        city.phone(kFilial, std::nullopt, QStringLiteral("123"));
        city.rubric(5, QStringLiteral("Аптеки")).subrubric(51, 5, QStringLiteral("Ночные"));
        city.subrubric(52, 5, QStringLiteral("Ригла"), true);
        city.inRubric(5, kFilial, 3).inSubrubric(51, kFilial).inSubrubric(52, kFilial);
        city.keyword(1, QStringLiteral("аптека")).filialKeyword(kFilial, 1);
        city.main(QStringLiteral("commit;"));
        city.st(QStringLiteral("commit;"));
        // The 10 here, like the "rowid = 10" in the target's updates, has to stay equal to
        // kFilial.
        city.local(QStringLiteral("insert into notes_change_sprav values(10, 'моя');"));
        FUZZ_CHECK(db.open(city.dbPath()), city.dbPath());
        const CDbStatus attached = db.attachDefaults(city.dir());
        FUZZ_CHECK(attached.ok(), attached.message);
    }
};

// Runs one statement with its "?" bound to the next fuzz string as raw
// bytes, the way a foreign file may store any bytes as text.
void writeBytes(CDatabase& db, const char* sql, FuzzedDataProvider& in) {
    // Once the input runs out this gives an empty string, so even a zero-byte input goes through
    // every statement.
    const std::string value = in.ConsumeRandomLengthString(48);
    sqlite3_stmt* st = nullptr;
    FUZZ_CHECK(sqlite3_prepare_v2(db.handle(), sql, -1, &st, nullptr) == SQLITE_OK,
               QString::fromUtf8(sqlite3_errmsg(db.handle())));
    // The explicit length keeps bytes after a NUL, and an empty value is bound as empty text, not
    // as null.
    sqlite3_bind_text(st, 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
}

// SQLite columns can hold values of another type than declared, so the number columns get an
// integer, a real, a null or text, as the input picks.
void writeNumber(CDatabase& db, const char* sql, FuzzedDataProvider& in) {
    sqlite3_stmt* st = nullptr;
    FUZZ_CHECK(sqlite3_prepare_v2(db.handle(), sql, -1, &st, nullptr) == SQLITE_OK,
               QString::fromUtf8(sqlite3_errmsg(db.handle())));
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        sqlite3_bind_int64(st, 1, in.ConsumeIntegral<std::int64_t>());
        break;
    case 1:
        sqlite3_bind_double(st, 1, in.ConsumeFloatingPoint<double>());
        break;
    case 2:
        sqlite3_bind_null(st, 1);
        break;
    default: {
        const std::string value = in.ConsumeRandomLengthString(16);
        // SQLITE_TRANSIENT makes SQLite copy the bytes; value is gone at the end of this block,
        // before the statement is stepped.
        sqlite3_bind_text(st, 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }
    }
    sqlite3_step(st);
    sqlite3_finalize(st);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static City city;
    CDatabase& db = city.db;
    FuzzedDataProvider in(data, size);

    // The order of these calls is the input format: adding, removing or moving one changes what
    // saved inputs mean.
    writeBytes(db, "update filial_name_sprav set filial_name = ? where rowid = 10;", in);
    writeBytes(db, "update filial_name_sprav set house = ? where rowid = 10;", in);
    writeBytes(db, "update filial_name_sprav set korpus = ? where rowid = 10;", in);
    writeBytes(db, "update filial_name_sprav set office = ? where rowid = 10;", in);
    writeBytes(db, "update filial_sprav set work_time = ?;", in);
    writeBytes(db, "update filial_sprav set filial_notes = ?;", in);
    writeBytes(db, "update filial_sprav set site_addr = ?;", in);
    writeBytes(db, "update filial_sprav set mail_addr = ?;", in);
    writeBytes(db, "update filial_sprav set filial_index = ?;", in);
    writeBytes(db, "update org_name_sprav set org_name = ?;", in);
    writeBytes(db, "update org_name_sprav set org_notes = ?;", in);
    writeBytes(db, "update streets_sprav set street_name = ?;", in);
    writeBytes(db, "update street_prefix_sprav set street_prefix_name = ?;", in);
    writeBytes(db, "update metro_sprav set metro_name = ?;", in);
    writeBytes(db, "update rubrika_sprav set rubrika_name = ?;", in);
    writeBytes(db, "update podrubrika_sprav set podrubrika_name = ?;", in);
    writeBytes(db, "update keyword_sprav set keyword_name = ?;", in);
    writeBytes(db, "update l.notes_change_sprav set notes = ?;", in);
    writeNumber(db, "update filial_sprav set has_quot = ?;", in);
    writeNumber(db, "update phone_sprav set phone_code = ? where rowid = 1;", in);
    writeNumber(db, "update phone_sprav set phone_number = ? where rowid = 1;", in);
    writeNumber(db, "update phone_sprav set phone_length = ? where rowid = 1;", in);
    writeNumber(db, "update phone_sprav set phone_length = ? where rowid = 2;", in);
    writeNumber(db, "update org_name_sprav set org_is_vip = ?;", in);
    // Drawn apart from the org_is_vip written just above, so the kind given to the card and the
    // stored one may disagree.
    const Vip vip = VipRules::fromNumber(in.ConsumeIntegralInRange<int>(0, 2));

    CCardData card;
    card.load(db, kFilial, vip);
    FUZZ_CHECK(card.m_phones.size() <= CCardData::phoneLimit(vip),
               QString::number(card.m_phones.size()));

    CDbZapis row;
    // Only the id is set; the other fields of the row keep their defaults when the address is
    // shaped.
    row.m_filialId = QString::number(kFilial);
    (void)CRowTexts::name(db, kFilial);
    (void)CRowTexts::address(db, row);
    (void)CRowTexts::workTime(db, kFilial);
    db.rollback();
    return 0;
}
