// The search query builder over any typed text in every criterion: the
// statement it builds runs, in every sort order, without a crash and without
// an SQLite error; a full-text expression made from typed text is always one
// the full-text parser takes.
//
// Input: for each criterion in form order its check box, the id its list
// gives and its text (libFuzzer's backslash-ended strings).

#include "FuzzCheck.h"
#include "SearchCity.h"
#include "TestEnv.h"
#include "data/Database.h"
#include "listing/ListQuery.h"
#include "listing/ListState.h"
#include "listing/QueryBuilder.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

namespace {

struct City {
    CTestEnv env;
    CFixtureCity city{env.dataDir()};
    CDatabase db;
    City() {
        fillSearchCity(city);
        FUZZ_CHECK(db.open(city.dbPath()), city.dbPath());
        const CDbStatus attached = db.attachDefaults(city.dir());
        FUZZ_CHECK(attached.ok(), attached.message);
    }
};

QString text(FuzzedDataProvider& in) {
    const std::string s = in.ConsumeRandomLengthString(64);
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

CSearchCriteria::Text textOf(FuzzedDataProvider& in) {
    const bool checked = in.ConsumeBool();
    return {checked, text(in)};
}

CSearchCriteria::Choice choiceOf(FuzzedDataProvider& in) {
    const bool checked = in.ConsumeBool();
    const int id = in.ConsumeIntegralInRange<int>(-2, 400);
    return {checked, text(in), id};
}

// A selection comes from a list of the directory's own entries, never typed:
// one of them, or none.
CSearchCriteria::Selection selectionOf(FuzzedDataProvider& in, int id) {
    const bool checked = in.ConsumeBool();
    return {checked, in.ConsumeBool() ? std::optional<int>(id) : std::nullopt};
}

void mustRun(CDatabase& db, const QByteArray& sql) {
    const CDbStatus ran = db.read(sql, [](const CDbRow&) {});
    FUZZ_CHECK(ran.ok(), ran.message + QStringLiteral("\n") + QString::fromUtf8(sql));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static City city;
    CDatabase& db = city.db;
    FuzzedDataProvider in(data, size);
    CSearchCriteria c;
    c.m_name = textOf(in);
    c.m_street = choiceOf(in);
    c.m_house = textOf(in);
    c.m_korpus = textOf(in);
    c.m_office = textOf(in);
    c.m_metro = choiceOf(in);
    c.m_phone = textOf(in);
    c.m_rubric = selectionOf(in, 12);
    c.m_subrubric = selectionOf(in, 5);
    c.m_brand = selectionOf(in, 9);
    c.m_keywords = textOf(in);

    const CSearchQuery q = CQueryBuilder(db).build(c);
    if (!q.m_nothingFilled) {
        // Whatever was typed, the lookups the builder makes read.
        FUZZ_CHECK(q.m_failure.ok(), q.m_failure.message);
        const CListQuery list = CListQuery::search(q);
        for (const SortKey sort :
             {SortKey::Name, SortKey::Rating, SortKey::Address, SortKey::Metro})
            mustRun(db, list.statement(sort));
    }

    // Every typed text as a full-text expression on its own.
    for (const QString& t : {c.m_name.m_text, c.m_keywords.m_text, c.m_street.m_text}) {
        const QString plain = CQueryBuilder::plainFullText(t);
        if (!plain.isEmpty())
            mustRun(db, QStringLiteral("select rowid from filial_name_sprav where filial_name "
                                       "match %1;")
                            .arg(CDatabase::literal(plain))
                            .toUtf8());
    }
    const CQueryBuilder::PhoneParts parts = CQueryBuilder::splitPhone(c.m_phone.m_text);
    const QByteArray phone = CQueryBuilder::phoneStatement(parts);
    if (!phone.isEmpty())
        mustRun(db, phone);
    db.rollback();
    return 0;
}
