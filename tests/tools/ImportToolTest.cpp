// zorvik-import run on a small hand-written extract, and what it wrote
// checked through the program's own searches (zorvik-query), card loading
// and city page tables; its bad-input exits; and an update file that turns
// an older import into a newer one while a user's note and rating carry over.

#include "ToolOutcome.h"
#include "UpdateWriter.h"
#include "cardmodel/CardData.h"
#include "cardmodel/OpenStatus.h"
#include "cityinfo/CityInfoData.h"
#include "data/Database.h"
#include "data/DirectorySchema.h"
#include "data/MapWriter.h"
#include "mapdraw/MapRenderer.h"
#include "mapdraw/MapStyle.h"
#include "text/CardUrls.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Outcome = CToolOutcome;

// The tool paths come in as macros holding C strings, so they are turned into QString here. The
// outcome keeps the exit code, standard output and standard error apart, and the tests check each
// of them.
Outcome run(const char* bin, const QStringList& args) {
    return runTool(QString::fromUtf8(bin), args);
}

// EXPECT is used because a gtest ASSERT needs a function that returns void. If the fixture does
// not open, the test is marked failed and carries on with an empty text.
QString fixture() {
    QFile f(QStringLiteral(ZORVIK_IMPORT_FIXTURE));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

// A failed ASSERT here leaves this helper and not the test that called it. The bytes reach the
// disk when the QFile goes out of scope at the return, so a tool started on the next line reads a
// whole file.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every row of the tables a user sees, each table's rows as sorted texts
// (the list tables in their row order), for comparing two directories.
QStringList dump(const QString& dir) {
    CDatabase db;
    EXPECT_TRUE(db.open(QDir(dir).filePath(QStringLiteral("test.db"))));
    EXPECT_TRUE(db.attachDefaults(dir).ok());
    QStringList out;
    // Only these two schemas are read. The rows a user adds in schema l are left out of the dump,
    // so a copy that still holds them can compare equal to a fresh import.
    for (const char* schema : {"main", "st"}) {
        QStringList tables;
        // The patterns need at least one more character after the last underscore, so
        // filial_name_sprav and keyword_sprav stay in the dump and only the tables named after
        // them with a suffix are dropped. Ordering by name lets two dumps be compared entry by
        // entry.
        EXPECT_TRUE(db.read(QStringLiteral(
                                "select name from %1.sqlite_master where type = 'table' and name "
                                "not like 'filial_name_sprav_%' and name not like "
                                "'keyword_sprav_%' and name not like 'map_index_%' order by "
                                "name;")
                                .arg(QLatin1String(schema))
                                .toUtf8(),
                            [&](const CDbRow& r) { tables << r.text(0); })
                        .ok());
        for (const QString& t : tables) {
            QStringList rows;
            // The rowid comes first, as cell 0, so the loop below can keep it or pass over it by
            // its starting index. A column that holds an id is part of the star and is compared in
            // both schemas.
            EXPECT_TRUE(db.read(QStringLiteral("select rowid, * from %1.%2;")
                                    .arg(QLatin1String(schema), t)
                                    .toUtf8(),
                                [&](const CDbRow& r) {
                                    // A null is written out as NULL, so it does not compare equal
                                    // to an empty text.
                                    QStringList cells;
                                    // Main tables compare without their rowids, which an
                                    // update need not keep; list tables with them.
                                    for (int i = schema[0] == 's' ? 0 : 1; i < r.count(); ++i)
                                        cells << (r.isNull(i) ? QStringLiteral("NULL") : r.text(i));
                                    rows << cells.join(QLatin1Char('|'));
                                })
                            .ok());
            // A main table's row order may differ after an update, so its rows are sorted. In a
            // list table the order belongs to the content and is left as read, except for the st
            // tables whose names begin with filial; those are sorted, though their texts still
            // carry the rowid.
            if (schema[0] != 's' || t.startsWith(QLatin1String("filial")))
                rows.sort();
            // One entry stands for one table and begins with its name, so a mismatch at an index
            // shows at once which table differs.
            out << t + QStringLiteral(": ") + rows.join(QStringLiteral("; "));
        }
    }
    return out;
}

// The import runs once for the suite, and each test opens the finished directory with its own
// connection. The tests here only read: a test that changed the directory would change what the
// others find.
class ImportTool : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The tool makes "city" itself, one level below the temporary directory. That leaves the
        // parent free to be listed later for anything the import forgot to remove.
        s_dir = std::make_unique<QTemporaryDir>();
        // Both spellings of an option's value.
        s_run = run(ZORVIK_IMPORT_BIN,
                    {QStringLiteral("--out=") + s_dir->filePath(QStringLiteral("city")),
                     QStringLiteral("--city"), QStringLiteral("Санкт-Петербург"),
                     QStringLiteral("--city-code=812"), QStringLiteral(ZORVIK_IMPORT_FIXTURE)});
    }
    // The directory is held by a static, which would otherwise live until the program ends.
    // Resetting the pointer deletes the files as soon as the suite is done.
    static void TearDownTestSuite() { s_dir.reset(); }

    static QString city() { return s_dir->filePath(QStringLiteral("city")); }

    // A fatal failure in SetUp keeps gtest from running the test body. A failed import therefore
    // shows up as its own error text and not as a long row of missing names and ids.
    void SetUp() override {
        ASSERT_EQ(s_run.exitCode, 0) << s_run.err.toStdString();
        ASSERT_TRUE(m_db.open(QDir(city()).filePath(QStringLiteral("test.db"))));
        EXPECT_TRUE(m_db.attachDefaults(city()).ok());
    }

    // A statement that finds nothing or fails gives -1. The checks that expect a count of 0 rely
    // on this: with 0 as the fallback, a mistyped column would pass as "no such rows".
    int id(const QString& sql) { return m_db.readInt(sql.toUtf8()).valueOr(-1); }
    // The rowid in filial_name_sprav is the filial_id of the other tables. Where branches share a
    // name the lowest is returned, and tests reach the second pharmacy by adding 1. The name goes
    // into the SQL as it stands, so it has to be the stored spelling, with ^ for an apostrophe.
    int filial(const QString& name) {
        return id(QStringLiteral("select rowid from filial_name_sprav where filial_name = '%1' "
                                 "order by rowid limit 1;")
                      .arg(name));
    }

    // The names zorvik-query lists, in its order.
    QStringList names(const QStringList& criteria) {
        const Outcome o =
            run(ZORVIK_QUERY_BIN, QStringList{QStringLiteral("--data-dir"), city()} + criteria);
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        QStringList out;
        // The sections are counted from 0, so this is the fourth tab-separated field of the line.
        // Empty parts are skipped because the last line break would otherwise add an empty name.
        for (const QString& line : o.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            out << line.section(QLatin1Char('\t'), 3, 3);
        return out;
    }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline Outcome s_run;
    // gtest builds a new fixture object for each test, so the connection is new each time while
    // the two statics above are shared by the suite.
    CDatabase m_db;
};

} // namespace

TEST_F(ImportTool, SummaryCountsWhatWasReadSkippedAndNotUnderstood) {
    // The three metro stations are filials too, under Транспорт.
    EXPECT_TRUE(s_run.out.contains(QStringLiteral("22 filials of 20 organisations")))
        << s_run.out.toStdString();
    // The figures hang together: 22 kept plus the 4 left out makes 26, and 22 / 26 is 84.6%. "way
    // not closed" is looked for twice, the second time with its line break, which matches only if
    // the line ends right there.
    for (const char* line :
         {"1  no name", "1  tag not in the table", "1  way not closed",
          "1  in another town (addr:city)", "2  Аптеки", "addresses taken from the building: 1",
          "opening hours not understood: 1", "city dialling code (stored as absent): 812",
          // Every named object is counted once: the bench, the bakery on an
          // open line, the boutique in Пушкин and the ambulance station
          // (a city service only) are the four left out.
          "named objects: 26 seen, 22 kept as filials (84.6%)", "1  way not closed\n",
          "1  a city service only (emergency=ambulance_station)"})
        EXPECT_TRUE(s_run.out.contains(QString::fromUtf8(line))) << line;
    // Progress is expected on standard error, while the summary checked above is on standard
    // output.
    EXPECT_TRUE(s_run.err.contains(QStringLiteral("reading 100%"))) << s_run.err.toStdString();
    // Nothing but the directory is left beside it.
    EXPECT_EQ(QDir(s_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("city")});
}

TEST_F(ImportTool, TheProgramsSearchesFindEveryKindOfCriterion) {
    const QString street =
        QStringLiteral("select street_id from streets_sprav where street_name = '%1';");
    // The query options take ids, and the import hands those out itself, so they are looked up by
    // name and not written down here. A name that is missing becomes "-1", which then fails the
    // case that uses it.
    const auto idOf = [&](const QString& sql) { return QString::number(id(sql)); };
    const QString sadovaya = idOf(street.arg(QStringLiteral("Садовая")));
    const QString pharmacy =
        idOf(QStringLiteral("select rubrika_id from rubrika_sprav where rubrika_name = 'Аптеки';"));
    // The flag is part of the condition so that an ordinary subrubric of the same name cannot be
    // picked up in place of the brand.
    const QString brand = idOf(QStringLiteral(
        "select podrubrika_id from podrubrika_sprav where podrubrika_name = 'Озерки' and "
        "pdrubrika_is_brand = 1;"));
    const QString supermarkets = idOf(QStringLiteral(
        "select podrubrika_id from podrubrika_sprav where podrubrika_name = 'Супермаркеты';"));
    const QString nevsky = idOf(
        QStringLiteral("select metro_id from metro_sprav where metro_name = 'Невский проспект';"));
    const QString ozerki = QStringLiteral("Озерки");
    struct Case {
        QStringList criteria;
        QStringList names;
    };
    // The lists are compared in order, and a name given twice means two branches. An apostrophe is
    // typed as such although the name is stored with ^, and "(911)765" shows that the beginning of
    // a number is enough. The last three cases expect nothing: they name objects that the summary
    // counts as left out.
    const Case cases[] = {
        {{"--name", "Озер"}, {ozerki, ozerki}},
        {{"--name", "Д'Арт"}, {"Д'Артаньян"}},
        {{"--name", "Шаверма"}, {"\"Шаверма у Ашота\""}},
        {{"--street", sadovaya, "--house", "12", "--korpus", "2"}, {ozerki}},
        // The cafe stands in the house; the gym and the shoemaker, mapped
        // without an address, stand within 50 m of it.
        {{"--street", idOf(street.arg("Гороховая")), "--house", "5"},
         {"Кофе & Ко", "Лотос", "Ремонт обуви"}},
        // A corner house is found by both its numbers or the first.
        {{"--street", idOf(street.arg("Ленина")), "--house", "12/3"}, {"Банк Северный"}},
        {{"--street", idOf(street.arg("Ленина")), "--house", "12"}, {"Банк Северный"}},
        {{"--street", idOf(street.arg("Просвещения")), "--house", "12А"}, {"Перекрёсток"}},
        {{"--office", "12"}, {"Юрист Петров"}},
        {{"--metro", nevsky}, {"Банк Северный", "Дом книги", "Невский проспект", ozerki}},
        {{"--phone", "(8812)1234567"}, {ozerki}},
        // The city's own code finds its numbers stored without one.
        {{"--phone", "(812)1234567"}, {ozerki}},
        {{"--phone", "(911)765"}, {ozerki}},
        {{"--phone", "(8812)1234568"}, {"Локон"}},
        {{"--phone", "(81378)21234"}, {"Продукты"}},
        {{"--rubric", pharmacy}, {ozerki, ozerki}},
        {{"--subrubric", supermarkets}, {"Перекрёсток"}},
        {{"--brand", brand}, {ozerki, ozerki}},
        {{"--keywords", "кофейня"}, {"Кофе & Ко"}},
        {{"--keywords", "йога"}, {"Лотос"}},
        {{"--keywords", "доставка"}, {"\"Шаверма у Ашота\""}},
        {{"--name", "Скамейка"}, {}},
        {{"--name", "Бутик"}, {}},
        {{"--name", "Хлебная"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(c.criteria), c.names) << c.criteria.join(' ').toStdString();
}

// One card object is loaded several times over, so the checks also show that load replaces what
// the previous filial left behind: two telephones for the first pharmacy, then exactly one for the
// second.
TEST_F(ImportTool, CardDataShowsAddressHoursTelephonesAndLinks) {
    CCardData card;
    // Two pharmacies share the name, so this one is found by its postal index.
    card.load(m_db,
              id(QStringLiteral("select filial_id from filial_sprav where filial_index = "
                                "'190068';")),
              Vip::Second);
    EXPECT_EQ(card.m_displayName, QStringLiteral("Озерки"));
    EXPECT_EQ(card.m_address, QStringLiteral("190068, Садовая ул., д.12, корп.2"));
    EXPECT_EQ(card.m_metroLine, QStringLiteral(".   ст. м. Сенная площадь"));
    EXPECT_EQ(card.m_hours, QStringLiteral("пн-пт 09:00-21:00, сб 10:00-18:00, вс выходной"));
    // The extract gives the first number as +7 812 123-45-67. The city's own code is stored as
    // absent, and the card puts it back with the 8 in front, giving (8812)1234567. The mobile
    // number keeps its own code, 911, and is shown without an 8.
    EXPECT_EQ(card.m_phones, QStringList({"(8812)1234567", "(911)7654321"}));
    EXPECT_EQ(card.m_site, QStringLiteral("https://ozerki.example"));
    EXPECT_EQ(card.m_mail, QStringLiteral("info@ozerki.example"));
    EXPECT_EQ(card.m_orgName, QStringLiteral("Озерки"));
    // The sizes are asserted before the lists are indexed, since reading element 0 of an empty
    // list would end the whole test program and not just this test.
    ASSERT_EQ(card.m_brands.size(), 1);
    EXPECT_EQ(card.m_brands[0].name, QStringLiteral("Озерки : Аптеки"));
    // The brand is a keyword too, so that the one-box search finds it.
    ASSERT_EQ(card.m_keywords.size(), 2);
    EXPECT_EQ(card.m_keywords[0].name, QStringLiteral("Озерки"));
    EXPECT_EQ(card.m_keywords[1].name, QStringLiteral("рецептурный отдел"));
    ASSERT_EQ(card.m_rubrics.size(), 1);
    EXPECT_EQ(card.m_rubrics[0].name, QStringLiteral("Аптеки"));

    // The second pharmacy has the next rowid after the first. Its address starts with the street,
    // which shows that a missing postal index leaves no stray comma in front.
    card.load(m_db, filial(QStringLiteral("Озерки")) + 1, Vip::Second);
    EXPECT_EQ(card.m_hours, QStringLiteral("круглосуточно"));
    EXPECT_EQ(card.m_address, QStringLiteral("Невский пр., д.30, корп.3"));
    EXPECT_EQ(card.m_phones, QStringList{"(8812)2345678"});

    // The lookup needs the stored form with ^, while the card has to show the apostrophe.
    card.load(m_db, filial(QStringLiteral("Д^Артаньян")), Vip::Ordinary);
    EXPECT_EQ(card.m_displayName, QStringLiteral("Д'Артаньян"));
    EXPECT_EQ(card.m_note, QStringLiteral("Вход со двора"));
    // The number 4 is the vip that VipFollowsHoursAndTelephonesAndNothingIsPutFirst finds for this
    // filial in its list, so the card is loaded as the list would have it. Both telephones are
    // expected.
    card.load(m_db, filial(QStringLiteral("Юрист Петров")), VipRules::fromNumber(4));
    EXPECT_EQ(card.m_address, QStringLiteral("Кадетская линия, д.3, кв.12"));
    EXPECT_EQ(card.m_phones, QStringList({"(8812)6000001", "(921)6000002"}));
    card.load(m_db, filial(QStringLiteral("Продукты")), Vip::Second);
    EXPECT_EQ(card.m_hours, QStringLiteral("закрыто"));
    EXPECT_EQ(card.m_phones, QStringList{"(81378)21234"});
    card.load(m_db, filial(QStringLiteral("Кофе & Ко")), Vip::Ordinary);
    EXPECT_EQ(card.m_address, QStringLiteral("190031, Гороховая ул., д.5, кв.2"));
}

// opening_hours become filial_hours rows; the status on a Saturday at 01:30
// and on a Monday at 12:00.
TEST_F(ImportTool, HoursAsRowsGiveTheStatus) {
    const struct {
        // This is the stored name. One of the names below has just its closing quotation mark,
        // although zorvik-query lists the same filial with both.
        const char* name;
        int offset; // the filial after the named one
        const char* saturday;
        const char* monday;
    } cases[] = {
        {"Озерки", 0, "Закрыто · откроется в 10:00", "Открыто до 21:00"},
        {"Озерки", 1, "Круглосуточно", "Круглосуточно"},
        {"Шаверма у Ашота\"", 0, "Открыто до 2:00", "Открыто до 22:00"},
        {"Продукты", 0, "Закрыто", "Закрыто"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CDbValue<COpenStatus::Week> week =
            COpenStatus::read(m_db, filial(QString::fromUtf8(c.name)) + c.offset);
        ASSERT_TRUE(week.found());
        // Days count from 0 for Monday, so 5 is Saturday, and the time is in minutes after
        // midnight: 90 is 01:30 and 12 * 60 is noon. With 10:00-18:00 on Saturday the first
        // pharmacy is still closed at 01:30 and the status names 10:00; on Monday at noon its
        // 09:00-21:00 gives "open until 21:00".
        EXPECT_EQ(COpenStatus::statusText(week.value(), 5, 90).toStdString(), c.saturday);
        EXPECT_EQ(COpenStatus::statusText(week.value(), 0, 12 * 60).toStdString(), c.monday);
    }
    // Hours that are not understood are unknown: no rows, never "closed".
    const CDbValue<COpenStatus::Week> unknown =
        COpenStatus::read(m_db, filial(QStringLiteral("Локон")));
    // Both answers are needed. A failed read would not be found either, and ok() tells that apart
    // from a filial that simply has no rows.
    EXPECT_TRUE(unknown.ok());
    EXPECT_FALSE(unknown.found());
}

TEST_F(ImportTool, VipFollowsHoursAndTelephonesAndNothingIsPutFirst) {
    // The vip stands in the list table of the filial's rubric, whose name is made from the id: for
    // rubric 7 it would be st.rubrika7. The inner query therefore gets the rubric first, and the
    // outer one reads the row of the same filial there.
    const auto vipOf = [&](const char* name) {
        return id(QStringLiteral("select vip from st.rubrika%1 where filial_id = %2;")
                      .arg(id(QStringLiteral("select rubrika_id from rate_sprav where filial_id "
                                             "= %1;")
                                  .arg(filial(QString::fromUtf8(name)))))
                      .arg(filial(QString::fromUtf8(name))));
    };
    EXPECT_EQ(vipOf("Озерки"), 2);       // hours: the list's strip and the card's hours
    EXPECT_EQ(vipOf("Юрист Петров"), 4); // no hours, two telephones: all on the card
    EXPECT_EQ(vipOf("Дом книги"), 0);    // neither: an ordinary row
    // An odd vip is what these checks take as the mark of being put first, so no row of the
    // organisations or of the lists may have one.
    EXPECT_EQ(id("select count(*) from org_name_sprav where org_is_vip % 2 = 1;"), 0);
    QStringList lists;
    EXPECT_TRUE(m_db.read(QByteArray("select name from st.sqlite_master where type = 'table';"),
                          [&](const CDbRow& r) { lists << r.text(0); })
                    .ok());
    // This runs over all tables of st. One without a vip column would make id return -1 and fail,
    // so a table added to st has to have that column or be excepted here.
    for (const QString& t : lists)
        EXPECT_EQ(id(QStringLiteral("select count(*) from st.%1 where vip % 2 = 1;").arg(t)), 0);
}

TEST_F(ImportTool, PlacesMetroCoordinatesAndCityServices) {
    // A closed way at the centre of its corners; nothing within 2 km of a
    // station has no station.
    const int book = filial(QStringLiteral("Дом книги"));
    // coord_x holds the latitude and coord_y the longitude, the reverse of what the letters
    // suggest. They are joined into one text so that both are checked together, digit for digit.
    EXPECT_EQ(m_db.readText(QStringLiteral("select coord_x || ' ' || coord_y from coord_sprav "
                                           "where coord_id = (select coord_id from filial_sprav "
                                           "where filial_id = %1);")
                                .arg(book)
                                .toUtf8())
                  .valueOr(QString()),
              QStringLiteral("59.9342 30.3285"));
    // A count of 1 says two things at once: the filial exists and its station is null. Reading
    // metro_id directly could not tell a null from a missing row.
    EXPECT_EQ(id(QStringLiteral("select count(*) from filial_sprav where filial_id = %1 and "
                                "metro_id is null;")
                     .arg(filial(QStringLiteral("Кафе на отшибе")))),
              1);
    QStringList services;
    // The subquery gathers the telephones of one service into a single text, such as "01,101". The
    // statement has no ordering, so the comparison below also covers the order in which the rows
    // come back.
    EXPECT_TRUE(
        m_db.read(QByteArray("select a.org_name, (select group_concat(org_phone, ',') from "
                             "cityinfo_phone_sprav p where p.org_id = a.org_id) from "
                             "cityinfo_name_sprav a"),
                  [&](const CDbRow& r) { services << r.text(0) + QLatin1Char(' ') + r.text(1); })
            .ok());
    // The nationwide numbers come first, then the stations found in the extract. The ambulance
    // station is here although the summary counts it as left out of the filials. A local number
    // stands without its code, while the mobile one is kept whole, with 8 and 911.
    EXPECT_EQ(services,
              QStringList({"Пожарная охрана 01,101", "Полиция 02,102",
                           "Скорая медицинская помощь 03,103", "Аварийная газовая служба 04,104",
                           "Единая служба спасения 112", "Отдел полиции № 1 5730002",
                           "Пожарная часть № 3 89113140001", "Станция скорой помощи 5550003"}));
}

TEST_F(ImportTool, WritesTheSchemaTheProgramReads) {
    const QString schema = CDirectorySchema::mainTablesSql();
    // The schema text is taken apart by lines, so each create statement has to stay on one line of
    // its own.
    for (const QString& create : schema.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // This is used only in the failure message.
        const QString name = create.section(QLatin1Char(' '), -1).section(QLatin1Char('('), 0, 0);
        // The words are counted from 0. In "create virtual table NAME using ..." the name is word
        // 3; in "create table NAME(...)" or "create index NAME on ..." it is word 2, cut at the
        // bracket that may follow without a blank.
        const QString table = create.contains(QLatin1String("virtual"))
                                  ? create.section(QLatin1Char(' '), 3, 3)
                                  : create.section(QLatin1Char(' '), 2, 2).section('(', 0, 0);
        // SQLite keeps a statement without its closing semicolon and writes the leading keywords
        // in capitals, so the semicolon is added back and both sides are lowered before they are
        // compared.
        EXPECT_EQ(m_db.readText(QStringLiteral("select sql || ';' from sqlite_master where name "
                                               "= '%1';")
                                    .arg(table)
                                    .toUtf8())
                      .valueOr(QString())
                      .toLower(),
                  create.toLower())
            << name.toStdString();
    }
    // Each list table is expected to have one index on filial_id alone, so the two counts must
    // agree. The pattern ends in the bracket, which leaves out an index with further columns after
    // it.
    EXPECT_EQ(id("select count(*) from st.sqlite_master where type = 'index' and sql like "
                 "'%(filial_id)';"),
              id("select count(*) from st.sqlite_master where type = 'table';"));
    // Each filial has its row in filial_source, so the two tables have to be of equal size.
    EXPECT_EQ(id("select count(*) from filial_source;"), id("select count(*) from filial_sprav;"));
}

TEST(ImportToolInput, BadInputGivesItsExitCodeAndLeavesNothingBehind) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    writeFile(dir.filePath(QStringLiteral("text.osm")), "hello, this is no map\n");
    writeFile(dir.filePath(QStringLiteral("junk.osm.pbf")), QByteArray(4096, '\x17'));
    // The cut is made at 3000 characters, in the middle of the document, so the XML begins well
    // and breaks off later. It covers an error that comes after reading has started.
    writeFile(dir.filePath(QStringLiteral("cut.osm")), fixture().left(3000).toUtf8());
    writeFile(dir.filePath(QStringLiteral("notes.txt")), "Mo-Fr\n");
    // This extract is well formed and can be read, but its single object is a station without a
    // name. The import therefore gets past the reading and fails for want of anything to keep,
    // with code 5 and not 1.
    writeFile(dir.filePath(QStringLiteral("empty.osm")),
              "<?xml version='1.0'?><osm version='0.6'><node id='1' lat='1' lon='1'><tag "
              "k='railway' v='station'/><tag k='station' v='subway'/></node></osm>\n");
    const QString f = dir.filePath(QStringLiteral("text.osm"));
    struct Case {
        QStringList args;
        int code;
        const char* says;
    };
    // The codes tell the causes apart: 1 for an extract that cannot be read, 2 for a wrong command
    // line, 3 for an older directory that is none, 4 for an output place that cannot be written, 5
    // for an extract with nothing to keep. "8l2" has a letter l in the middle. The /proc case uses
    // the good fixture so that the run gets as far as writing.
    const Case cases[] = {
        {{"--out", out, dir.filePath("missing.osm.pbf")}, 1, "no such file"},
        {{"--out", out, f}, 1, "not a readable OpenStreetMap extract"},
        {{"--out", out, dir.filePath("junk.osm.pbf")}, 1, "not a readable"},
        {{"--out", out, dir.filePath("cut.osm")}, 1, "not a readable"},
        {{"--out", out, dir.filePath("notes.txt")}, 1, "not a readable"},
        {{"--out", out}, 2, "give exactly one EXTRACT"},
        {{f}, 2, "--out DIR is required"},
        {{"--out", out, "--update-file", "u.udb", f}, 2, "go together"},
        {{"--out", out, "--city-code", "8l2", f}, 2, "--city-code"},
        {{"--out", out, "--no-such-option", f}, 2, "no-such-option"},
        {{"--out", out, "--update-file=u.udb", "--from", dir.path(), f}, 3, "no directory"},
        {{"--out", out, dir.filePath("empty.osm")}, 5, "no organisation"},
        {{"--out", "/proc/zorvik", QStringLiteral(ZORVIK_IMPORT_FIXTURE)}, 4, "/proc"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(ZORVIK_IMPORT_BIN, c.args);
        EXPECT_EQ(o.exitCode, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.says)))
            << c.args.join(' ').toStdString() << ": " << o.err.toStdString();
        // All but one of the cases share this output path, so it is checked after each run; a
        // directory left by one case would otherwise stand in the way of the next.
        EXPECT_FALSE(QFile::exists(out)) << c.args.join(' ').toStdString();
    }
    // Working directories would lie beside the output and begin with a dot, so the parent is
    // searched with hidden entries included.
    EXPECT_TRUE(
        QDir(dir.path())
            .entryList({QStringLiteral(".zorvik-import-*")}, QDir::AllEntries | QDir::Hidden)
            .isEmpty());
}

// The old import is copied to a user's directory, the update made between the old and the new
// import is applied to the copy, and the copy is compared with the new import. The ids are read
// before the update and used after it, which is what shows that they were kept.
TEST(ImportToolUpdate, UpdateFileTurnsTheOldImportIntoTheNewOneAndKeepsIds) {
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old"));
    const QString fresh = dir.filePath(QStringLiteral("new"));
    const QString file = dir.filePath(QStringLiteral("city.udb"));
    ASSERT_EQ(run(ZORVIK_IMPORT_BIN, {"--out", old, ZORVIK_IMPORT_FIXTURE}).exitCode, 0);

    // Newer data: a telephone and hours changed, an object gone, one new,
    // a brand on a new rubric.
    QString newer = fixture();
    // These texts have to match the fixture letter for letter, since replace leaves the string as
    // it is when it finds nothing.
    newer.replace(QStringLiteral("+7 812 123-45-67; +7 911"),
                  QStringLiteral("+7 812 111-22-33; +7 911"));
    newer.replace(QStringLiteral("Mo-Su 08:00-23:00"), QStringLiteral("Mo-Su 07:00-23:00"));
    // With the tag renamed to disused:shop the hairdresser no longer counts as a place. The check
    // near the end expects its name to be gone from the updated copy.
    newer.replace(QStringLiteral("<tag k=\"shop\" v=\"hairdresser\"/>"),
                  QStringLiteral("<tag k=\"disused:shop\" v=\"hairdresser\"/>"));
    // The new object goes in before the closing tag, so the document stays well formed.
    newer.replace(
        QStringLiteral("</osm>"),
        QStringLiteral("  <node id=\"1030\" lat=\"59.9271\" lon=\"30.3191\" version=\"1\">"
                       "<tag k=\"shop\" v=\"optician\"/><tag k=\"name\" v=\"Очкарик\"/>"
                       "<tag k=\"brand\" v=\"Очкарик\"/></node>\n</osm>"));
    writeFile(dir.filePath(QStringLiteral("newer.osm")), newer.toUtf8());
    // One run does both jobs: it writes the new directory and, by comparing it with the old one,
    // the update file.
    const Outcome made = run(ZORVIK_IMPORT_BIN, {"--out", fresh, "--update-file", file, "--from",
                                                 old, dir.filePath(QStringLiteral("newer.osm"))});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();

    // The user's copy: the old directory with a note and a rating of theirs.
    const QString user = dir.filePath(QStringLiteral("user"));
    // The folder has to exist before the copying, because QFile::copy does not create it. The
    // update is applied to this copy, so the old import stays as it was.
    QDir().mkpath(user);
    for (const char* name : {"test.db", "st.db", "local.db"})
        ASSERT_TRUE(QFile::copy(QDir(old).filePath(name), QDir(user).filePath(name)));
    const QStringList before = dump(user);
    int book = 0;
    int pharmacy = 0;
    int rubric = 0;
    {
        // The connection lives in its own block, so it is closed before the update tool, another
        // process, opens the same files.
        CDatabase db;
        ASSERT_TRUE(db.open(QDir(user).filePath("test.db")));
        EXPECT_TRUE(db.attachDefaults(user).ok());
        book = db.readInt("select rowid from filial_name_sprav where filial_name = 'Дом книги';")
                   .valueOr(0);
        pharmacy =
            db.readInt("select min(filial_id) from filial_sprav where filial_index = '190068';")
                .valueOr(0);
        rubric =
            db.readInt(CDatabase::format("select rubrika_id from rate_sprav where filial_id = %d;",
                                         pharmacy))
                .valueOr(0);
        // The note goes only into the table of the user's changes, not into filial_sprav. When it
        // turns up in filial_notes after the update, it is the update that has put it there. The
        // rating below, 7, works the same way and names its rubric as well.
        EXPECT_TRUE(db.run(CDatabase::format(
                               "insert into l.notes_change_sprav values(%d, 'мой магазин');", book))
                        .ok());
        EXPECT_TRUE(db.run(CDatabase::format("insert into l.rate_change_sprav values(%d, 7, %d);",
                                             pharmacy, rubric))
                        .ok());
        EXPECT_TRUE(db.commit().ok());
    }
    const Outcome applied = run(ZORVIK_UPDATE_BIN, {"--data-dir", user, file});
    ASSERT_EQ(applied.exitCode, 0) << applied.err.toStdString();

    QStringList got = dump(user);
    const QStringList want = dump(fresh);
    // If the old and the new import gave the same tables, the comparison at the end would prove
    // nothing, so they are required to differ.
    EXPECT_NE(before, want);
    // Apart from the user's own note and rating, the copy is the new import.
    CDatabase db;
    ASSERT_TRUE(db.open(QDir(user).filePath("test.db")));
    EXPECT_TRUE(db.attachDefaults(user).ok());
    EXPECT_EQ(db.readText(CDatabase::format(
                              "select filial_notes from filial_sprav where filial_id = %d;", book))
                  .valueOr(QString()),
              QStringLiteral("мой магазин"));
    EXPECT_EQ(
        db.readInt(CDatabase::format("select rate from rate_sprav where filial_id = %d;", pharmacy))
            .valueOr(-1),
        7);
    // A rating is kept twice, in rate_sprav and in the rubric's list, and the update has to bring
    // it to both places.
    EXPECT_EQ(db.readInt(CDatabase::format("select rate from st.rubrika%d where filial_id = %d;",
                                           rubric, pharmacy))
                  .valueOr(-1),
              7);
    // From here on the user's note and rating are taken out again, so that the rest of the copy
    // can be compared with the new import row by row. An import leaves the note null and the
    // rating 0.
    EXPECT_TRUE(
        db.run(CDatabase::format(
                   "update filial_sprav set filial_notes = null where filial_id = %d;", book))
            .ok());
    EXPECT_TRUE(
        db.run(CDatabase::format("update rate_sprav set rate = 0 where filial_id = %d;", pharmacy))
            .ok());
    EXPECT_TRUE(db.run(CDatabase::format("update st.rubrika%d set rate = 0 where filial_id = %d;",
                                         rubric, pharmacy))
                    .ok());
    QStringList subs;
    EXPECT_TRUE(
        db.read(CDatabase::format(
                    "select podrubrika_id from podrubrika_sprav where rubrika_id = %d;", rubric),
                [&](const CDbRow& r) { subs << r.text(0); })
            .ok());
    // The subrubric lists of the rubric carry the rating too. A list that does not hold the
    // pharmacy is simply left unchanged by its update.
    for (const QString& s : subs)
        EXPECT_TRUE(
            db.run(QStringLiteral("update st.podrubrika%1 set rate = 0 where filial_id = %2;")
                       .arg(s)
                       .arg(pharmacy)
                       .toUtf8())
                .ok());
    // dump opens a connection of its own, which sees only committed rows.
    EXPECT_TRUE(db.commit().ok());
    got = dump(user);
    // The loop runs to the longer of the two lists, and value() gives an empty text past the end.
    // A table present on one side only is thus reported as a difference and not read out of range.
    for (qsizetype i = 0; i < std::max(got.size(), want.size()); ++i)
        EXPECT_EQ(got.value(i).toStdString(), want.value(i).toStdString());
    EXPECT_EQ(db.readInt("select count(*) from filial_name_sprav where filial_name = 'Локон';")
                  .valueOr(-1),
              0);
    // The bookshop must still have the rowid it had before the update. The user's note is tied to
    // that number, so a new one would leave the note on the wrong filial or on none.
    EXPECT_EQ(db.readInt(CDatabase::format("select count(*) from filial_name_sprav where rowid = "
                                           "%d and filial_name = 'Дом книги';",
                                           book))
                  .valueOr(-1),
              1);
}

namespace {

// The extract with one named road across it at a latitude.
QByteArray withRoad(const QString& lat) {
    QString s = fixture();
    // Both nodes get the same latitude, since arg fills every %1, so the road runs straight from
    // west to east. A test can then look for it at that latitude anywhere between the two
    // longitudes.
    s.replace(QStringLiteral("</osm>"),
              QStringLiteral("  <node id=\"9001\" lat=\"%1\" lon=\"30.3100\" version=\"1\"/>"
                             "<node id=\"9002\" lat=\"%1\" lon=\"30.3300\" version=\"1\"/>"
                             "<way id=\"9100\" version=\"1\"><nd ref=\"9001\"/><nd ref=\"9002\"/>"
                             "<tag k=\"highway\" v=\"primary\"/>"
                             "<tag k=\"name\" v=\"Садовая улица\"/></way>\n</osm>")
                  .arg(lat));
    return s.toUtf8();
}

} // namespace

// The two extracts differ in nothing but the latitude of the road, 59.9290 against 59.9300. The
// map is drawn from the user's copy before and after the update to see where the road lies.
TEST(ImportToolUpdate, AnUpdateThatMovesARoadMovesItOnTheMap) {
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old"));
    const QString fresh = dir.filePath(QStringLiteral("new"));
    const QString user = dir.filePath(QStringLiteral("user"));
    const QString file = dir.filePath(QStringLiteral("city.udb"));
    writeFile(dir.filePath(QStringLiteral("old.osm")), withRoad(QStringLiteral("59.9290")));
    writeFile(dir.filePath(QStringLiteral("new.osm")), withRoad(QStringLiteral("59.9300")));
    ASSERT_EQ(
        run(ZORVIK_IMPORT_BIN, {"--out", old, dir.filePath(QStringLiteral("old.osm"))}).exitCode,
        0);
    const Outcome made = run(ZORVIK_IMPORT_BIN, {"--out", fresh, "--update-file", file, "--from",
                                                 old, dir.filePath(QStringLiteral("new.osm"))});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    QDir().mkpath(user);
    for (const char* name : {"test.db", "st.db", "local.db"})
        ASSERT_TRUE(QFile::copy(QDir(old).filePath(name), QDir(user).filePath(name)));

    // Where the road is drawn: the primary road's colour on the line of the
    // centre's column at each of the two latitudes.
    const QColor road = CMapStyle::paint(MapModel::Road, MapModel::Primary).fill;
    // Each call opens the database and builds a renderer anew, so the picture drawn after the
    // update comes from the changed file and not from anything held over from the first one.
    const auto roadAt = [&](const QString& folder, double lat) {
        CDatabase db;
        EXPECT_TRUE(db.open(QDir(folder).filePath("test.db")));
        const CMapRenderer renderer(db);
        EXPECT_TRUE(renderer.hasMap());
        // The centre latitude, 59.9295, lies halfway between the two roads, so both places are in
        // the one picture. The marker is switched off so that it cannot cover the map.
        CMapView view = CMapView::around(59.9295, 30.3200, 16, {240, 217}, 1);
        view.marker = false;
        const QImage image = renderer.render(view);
        // East of the middle, clear of the street's name.
        const MapModel::Point p = MapModel::fromLatLon(lat, 30.3215);
        // The offset from the centre is divided by the map units of one pixel, then half the
        // picture is added: 120 of 240 across and 108.5 of 217 down. The vertical difference is
        // not negated, since it runs the same way as the picture's rows.
        const QPoint px(static_cast<int>((p.x - view.centre.x) / view.unit() + 120),
                        static_cast<int>((p.y - view.centre.y) / view.unit() + 108.5));
        // The colour has to match exactly, so the point must fall inside the road's fill and not
        // on a blended edge.
        return image.pixelColor(px) == road;
    };
    // Both places are looked at before the update too. Without that, a road drawn at the new
    // latitude from the start would pass the later checks.
    EXPECT_TRUE(roadAt(user, 59.9290));
    EXPECT_FALSE(roadAt(user, 59.9300));

    const Outcome applied = run(ZORVIK_UPDATE_BIN, {"--data-dir", user, file});
    ASSERT_EQ(applied.exitCode, 0) << applied.err.toStdString();
    EXPECT_FALSE(roadAt(user, 59.9290));
    EXPECT_TRUE(roadAt(user, 59.9300));
    const QStringList got = dump(user);
    const QStringList want = dump(fresh);
    // The sizes have to be equal before the loop indexes both lists by the same number. Each entry
    // is compared by its first 300 characters, which include the table's name.
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i].left(300).toStdString(), want[i].left(300).toStdString());
}

// The update between two directories is made from every row of both or not
// at all: a table that does not read on either side (a column gone) fails
// the writer and leaves no file, where a list read as empty would once have
// been written emptied, or dropped, with the tool saying it was done.
TEST(ImportToolUpdate, ADirectoryThatDoesNotReadGetsNoUpdate) {
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old"));
    const QString fresh = dir.filePath(QStringLiteral("new"));
    // Both directories come from the same extract, so they agree until a case below breaks one of
    // them.
    for (const QString& out : {old, fresh})
        ASSERT_EQ(run(ZORVIK_IMPORT_BIN, {"--out", out, ZORVIK_IMPORT_FIXTURE}).exitCode, 0);
    QString list;
    {
        CDatabase st;
        ASSERT_TRUE(st.open(QDir(old).filePath(QStringLiteral("st.db"))));
        // GLOB is used because LIKE has no character classes; [0-9] keeps the choice to tables
        // whose names go on with a digit. Which list is taken does not matter, and the order makes
        // it the same one on each run.
        list = st.readText("select name from sqlite_master where type = 'table' and name glob "
                           "'rubrika[0-9]*' order by name limit 1;")
                   .value();
    }
    // The name goes into the statements below, and without one they would not be valid SQL.
    ASSERT_FALSE(list.isEmpty());
    const struct {
        const char* what;
        QString dir;
        const char* file;
        // Each statement renames one column and its partner renames it back. The rows stay as they
        // are, so a mended directory is whole again for the next case.
        QString breaks;
        QString mends;
        QString says;
    } cases[] = {
        {"an old list", old, "st.db",
         QStringLiteral("alter table %1 rename column addr_seq to gone;").arg(list),
         QStringLiteral("alter table %1 rename column gone to addr_seq;").arg(list),
         QStringLiteral("st.db: no such column: addr_seq")},
        {"a new list", fresh, "st.db",
         QStringLiteral("alter table %1 rename column vip to gone;").arg(list),
         QStringLiteral("alter table %1 rename column gone to vip;").arg(list),
         QStringLiteral("st.db: no such column: vip")},
        {"a new table of the directory", fresh, "test.db",
         QStringLiteral("alter table metro_sprav rename column metro_name to gone;"),
         QStringLiteral("alter table metro_sprav rename column gone to metro_name;"),
         QStringLiteral("metro_sprav: no such column: metro_name")},
    };
    const QString file = dir.filePath(QStringLiteral("city.udb"));
    // The connection closes at the end of the lambda, before the writer opens the same file. A
    // failed ASSERT in here leaves the lambda only, and the test goes on with the failure
    // recorded.
    const auto change = [](const QString& path, const QString& sql) {
        CDatabase db;
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.run(sql.toUtf8()).ok()) << db.lastError().toStdString();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = QDir(c.dir).filePath(QLatin1String(c.file));
        change(path, c.breaks);
        int count = -1;
        QString error;
        // The call must fail, name the file or table and the column, and leave no file behind. A
        // file that was there in spite of the error could be taken for a complete update.
        EXPECT_FALSE(CUpdateWriter::write(old, fresh, file, &count, &error));
        EXPECT_EQ(error, c.says);
        EXPECT_FALSE(QFile::exists(file));

        change(path, c.mends);
        error.clear();
        // The same call succeeds once the column has its name back, so the failure above came from
        // the column alone and not from something else in the directories.
        EXPECT_TRUE(CUpdateWriter::write(old, fresh, file, &count, &error)) << error.toStdString();
        // The file is removed because the next case begins by expecting none.
        EXPECT_TRUE(QFile::remove(file));
    }
}

TEST(ImportToolUpdate, AnImportWithoutAMapGetsTheWholeMapWithTheUpdate) {
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old"));
    const QString fresh = dir.filePath(QStringLiteral("new"));
    const QString file = dir.filePath(QStringLiteral("city.udb"));
    ASSERT_EQ(run(ZORVIK_IMPORT_BIN, {"--out", old, ZORVIK_IMPORT_FIXTURE}).exitCode, 0);
    {
        CDatabase db;
        ASSERT_TRUE(db.open(QDir(old).filePath("test.db")));
        // Dropping the map tables turns the old import into one without a map, and hasMap confirms
        // it before the update is made. The update then has no old map to compare with and must
        // carry the new one whole.
        ASSERT_TRUE(db.run(QByteArray(CMapWriter::kDropSql)).ok());
        ASSERT_FALSE(CMapRenderer(db).hasMap());
    }
    ASSERT_EQ(run(ZORVIK_IMPORT_BIN,
                  {"--out", fresh, "--update-file", file, "--from", old, ZORVIK_IMPORT_FIXTURE})
                  .exitCode,
              0);
    const Outcome applied = run(ZORVIK_UPDATE_BIN, {"--data-dir", old, file});
    ASSERT_EQ(applied.exitCode, 0) << applied.err.toStdString();
    // The tool reports how many parts of the update failed, and that number has to be 0 besides
    // the exit code.
    EXPECT_TRUE(applied.err.contains(QStringLiteral("с ошибкой: 0"))) << applied.err.toStdString();
    CDatabase db;
    ASSERT_TRUE(db.open(QDir(old).filePath("test.db")));
    EXPECT_TRUE(CMapRenderer(db).covers(59.9280, 30.3210));
    const QStringList got = dump(old);
    const QStringList want = dump(fresh);
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i].left(300).toStdString(), want[i].left(300).toStdString());
}

namespace {

// The names zorvik-query lists for a directory, in its order.
QStringList queryNames(const QString& dir, const QStringList& criteria) {
    // This does the same as ImportTool::names for a directory given by the caller, and takes the
    // same fourth field of each line.
    const Outcome o =
        run(ZORVIK_QUERY_BIN, QStringList{QStringLiteral("--data-dir"), dir} + criteria);
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    QStringList out;
    for (const QString& line : o.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out << line.section(QLatin1Char('\t'), 3, 3);
    return out;
}

// One hand-made extract imported once for its suite, without --city-code or
// --country: what the import finds out for itself is under test.
class ImportedCity : public ::testing::Test {
protected:
    // The output here is the temporary directory itself, which exists and is empty, whereas
    // ImportTool lets the tool create its own. The outcome is returned so that the derived class
    // can keep it and check it before each test.
    static Outcome importOnce(const char* fixture) {
        s_dir = std::make_unique<QTemporaryDir>();
        return run(ZORVIK_IMPORT_BIN,
                   {QStringLiteral("--out"), s_dir->path(), QString::fromUtf8(fixture)});
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override {
        ASSERT_TRUE(m_db.open(QDir(s_dir->path()).filePath(QStringLiteral("test.db"))));
        EXPECT_TRUE(m_db.attachDefaults(s_dir->path()).ok());
    }
    int id(const QString& sql) { return m_db.readInt(sql.toUtf8()).valueOr(-1); }
    int filial(const QString& name) {
        return id(QStringLiteral("select rowid from filial_name_sprav where filial_name = '%1';")
                      .arg(name));
    }
    QStringList services() {
        QStringList out;
        EXPECT_TRUE(
            m_db.read(QByteArray("select a.org_name, (select group_concat(org_phone, ',') from "
                                 "cityinfo_phone_sprav p where p.org_id = a.org_id) from "
                                 "cityinfo_name_sprav a"),
                      [&](const CDbRow& r) { out << r.text(0) + QLatin1Char(' ') + r.text(1); })
                .ok());
        return out;
    }

    // This one pointer is shared by all the suites derived from this class. That works because
    // gtest finishes one suite, and its teardown, before it sets up the next; the directory of the
    // earlier suite is gone by then.
    static inline std::unique_ptr<QTemporaryDir> s_dir;
    CDatabase m_db;
};

enum class Fixture { Town, Abroad };

// Each value of the parameter makes a class of its own, with its own s_run and its own suite
// setup. A plain member of ImportedCity would be one outcome shared by both extracts.
template <Fixture F> class ImportedFrom : public ImportedCity {
protected:
    static void SetUpTestSuite() {
        s_run = importOnce(F == Fixture::Town ? ZORVIK_TOWN_FIXTURE : ZORVIK_ABROAD_FIXTURE);
    }
    // This replaces the base class's SetUp, so it has to call it. The exit code is checked first,
    // since after a failed import there may be no database to open.
    void SetUp() override {
        ASSERT_EQ(s_run.exitCode, 0) << s_run.err.toStdString();
        ImportedCity::SetUp();
    }
    static inline Outcome s_run;
};

using ImportedTown = ImportedFrom<Fixture::Town>;
using ImportedAbroad = ImportedFrom<Fixture::Abroad>;

} // namespace

TEST_F(ImportedTown, SummaryNamesTheTownsCodeAndWhatWasSkipped) {
    // No --city-code was given, so 343 is what the import worked out from the extract. It is
    // stored as absent, meaning that numbers with this code are kept without it.
    for (const char* line :
         {"4 filials of 4 organisations", "3 streets", "2  damaged coordinates",
          "nodes with damaged coordinates, placed nowhere: 2",
          "addresses taken from the building: 1", "opening hours understood: 3 of 3 (100.0%)",
          "city dialling code (stored as absent): 343", "Russia's emergency numbers written"})
        EXPECT_TRUE(s_run.out.contains(QString::fromUtf8(line))) << line << "\n"
                                                                 << s_run.out.toStdString();
}

TEST_F(ImportedTown, SearchesFindTheTownAsItsPeopleTypeIt) {
    const QString green = QStringLiteral("Зелёный попугай");
    const QString yolochka = QStringLiteral("Ёлочка");
    // The street is stored without its kind, under the bare name, and the card adds the
    // abbreviation again.
    const QString zelenaya = QString::number(
        id(QStringLiteral("select street_id from streets_sprav where street_name = 'Зелёная';")));
    struct Case {
        QStringList criteria;
        QStringList names;
    };
    // The typed forms of one number all come down to the same seven digits: 83432100000 is 8, then
    // 343, then 2100000, and the first two parts drop away. A different code must not be dropped
    // like that, so (812)2100000 finds nothing. Nor does (343)1234567, since that number belongs
    // to code 495.
    const Case cases[] = {
        // ё and е, and the case of Cyrillic letters, in names and keywords
        {{"--name", "зеленый"}, {green}},
        {{"--name", "ЗЕЛЁНЫЙ ПОП"}, {green}},
        {{"--name", "елочка"}, {yolochka}},
        {{"--name", "ЁЛОЧ"}, {yolochka}},
        {{"--keywords", "ежики"}, {yolochka}},
        {{"--keywords", "ЁЖИКИ"}, {yolochka}},
        // the address the multipolygon building gives
        {{"--street", zelenaya, "--house", "3"}, {green}},
        // the town's own numbers, with its code, without, and with 8 or +7
        {{"--phone", "2100000"}, {green}},
        {{"--phone", "(343)2100000"}, {green}},
        {{"--phone", "(8343)2100000"}, {green}},
        {{"--phone", "+7(343)2100000"}, {green}},
        {{"--phone", "83432100000"}, {green}},
        {{"--phone", "73432100000"}, {green}},
        {{"--phone", "(812)2100000"}, {}},
        // another city's number, with its code
        {{"--phone", "(495)1234567"}, {yolochka}},
        {{"--phone", "(8495)1234567"}, {yolochka}},
        {{"--phone", "84951234567"}, {yolochka}},
        {{"--phone", "(343)1234567"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(queryNames(s_dir->path(), c.criteria), c.names)
            << c.criteria.join(' ').toStdString();
}

TEST_F(ImportedTown, CardsAndTheCityPageUseTheTownsCode) {
    CCardData card;
    card.load(m_db, filial(QStringLiteral("Зелёный попугай")), Vip::Second);
    EXPECT_EQ(card.m_phones, QStringList{"(8343)2100000"});
    EXPECT_EQ(card.m_address, QStringLiteral("Зелёная ул., д.3"));
    EXPECT_EQ(card.m_hours, QStringLiteral("пн-пт 10:00-19:00, сб 11:00-17:00, вс выходной"));
    card.load(m_db, filial(QStringLiteral("Ёлочка")), Vip::Second);
    // The town's number gets its code back with an 8 in front, while the other city's number is
    // shown with the code it was stored with and no 8.
    EXPECT_EQ(card.m_phones, QStringList({"(8343)3551234", "(495)1234567"}));
    card.load(m_db, filial(QStringLiteral("Пекарня Малышева")), Vip::Second);
    // Friday and Saturday close at 02:00, after midnight, and the card still shows them as one
    // span.
    EXPECT_EQ(card.m_hours, QStringLiteral("пн-чт 08:00-20:00, пт-сб 08:00-02:00, вс выходной"));
    EXPECT_EQ(card.m_phones, QStringList{"(912)0001122"});

    EXPECT_EQ(services(),
              QStringList({"Пожарная охрана 01,101", "Полиция 02,102",
                           "Скорая медицинская помощь 03,103", "Аварийная газовая служба 04,104",
                           "Единая служба спасения 112", "Отдел полиции № 5 3587102"}));
    // The dialling code is read from the directory, where the import has stored it, so the city
    // page can complete a number that was stored without one.
    const CCityDialling dialling = CCityDialling::read(m_db);
    EXPECT_EQ(CCityInfoData::dialUrl(QStringLiteral("3587102"), dialling),
              QUrl(QStringLiteral("tel:(8343)3587102")));
    // Every street is numbered past the directory's placeholders 0 to 9.
    EXPECT_EQ(id("select count(*) from streets_sprav where street_id > 9;"), 3);
}

TEST_F(ImportedAbroad, NumbersKeepTheirCountryAndNoRussianServicesAreInvented) {
    EXPECT_TRUE(s_run.out.contains(QStringLiteral("emergency numbers of US written")))
        << s_run.out.toStdString();
    // The country's 911 and the police station the extract holds: no 01-04,
    // no 101-104, and no 112, which is not the emergency number there.
    EXPECT_EQ(services(),
              QStringList({"Экстренные службы 911", "Oakland Police Department 2383455"}));
    const CCityDialling dialling = CCityDialling::read(m_db);
    // The local number is stored without its area code. The link gets +1 and 510, where the
    // Russian town's got an 8 and its code.
    EXPECT_EQ(CCityInfoData::dialUrl(QStringLiteral("2383455"), dialling),
              QUrl(QStringLiteral("tel:+1(510)2383455")));
    // An emergency number must go out as it is; with a country or area code in front it would not
    // reach the service.
    EXPECT_EQ(CCityInfoData::dialUrl(QStringLiteral("911"), dialling),
              QUrl(QStringLiteral("tel:911")));

    // The country's grouping for its own numbers, the international form
    // for another country's; the house before the street.
    CCardData card;
    card.load(m_db, filial(QStringLiteral("Blue Bottle Coffee")), Vip::Second);
    EXPECT_EQ(card.m_phones, QStringList{"(510) 625-0149"});
    // The link drops the blank after the bracket that the card shows.
    EXPECT_EQ(CCardUrls::telephone(card.m_phones[0]), QUrl(QStringLiteral("tel:(510)625-0149")));
    // Stray blanks around the street and the house are gone.
    EXPECT_EQ(card.m_address, QStringLiteral("1612 7th Street"));
    card.load(m_db, filial(QStringLiteral("Pegasus Books")), VipRules::fromNumber(4));
    EXPECT_EQ(card.m_phones, QStringList({"(510) 444-1234", "+44(207)9460000"}));

    const QString blue = QStringLiteral("Blue Bottle Coffee");
    // All five forms mean the same number. A leading 1 is dropped as the 8 is for a Russian
    // number: 15106250149 is 1, then 510, then 6250149.
    for (const char* typed :
         {"6250149", "(510)6250149", "(1510)6250149", "15106250149", "5106250149"})
        EXPECT_EQ(queryNames(s_dir->path(), {QStringLiteral("--phone"), QString::fromUtf8(typed)}),
                  QStringList{blue})
            << typed;
}

TEST(ImportToolInput, BboxKeepsTheObjectsInsideItAndRefusesABadBox) {
    QTemporaryDir dir;
    const auto import = [&](const QString& box) {
        return run(ZORVIK_IMPORT_BIN,
                   {QStringLiteral("--out"), dir.filePath(QStringLiteral("c")),
                    QStringLiteral("--bbox"), box, QStringLiteral(ZORVIK_TOWN_FIXTURE)});
    };
    // Around the pet shop and the cafe only.
    const Outcome inside = import(QStringLiteral("60.59,56.83,60.607,56.8405"));
    ASSERT_EQ(inside.exitCode, 0) << inside.err.toStdString();
    EXPECT_TRUE(inside.out.contains(QStringLiteral("2 filials of 2 organisations")))
        << inside.out.toStdString();
    EXPECT_TRUE(inside.out.contains(QStringLiteral("2  outside --bbox")))
        << inside.out.toStdString();
    // The bad boxes are, in turn, one number short, west beyond east, south beyond north, a word
    // for a number, a longitude below -180, and nan. The last reads as a number but makes each
    // comparison false, so a check that only looks for values that are too large would let it
    // through.
    for (const char* bad : {"60.5,56.8,60.7", "60.7,56.8,60.5,56.9", "60.5,56.9,60.7,56.8",
                            "60.5,56.8,60.7,north", "-181,0,10,10", "nan,0,1,1"}) {
        const Outcome o = import(QString::fromUtf8(bad));
        EXPECT_EQ(o.exitCode, 2) << bad;
        EXPECT_TRUE(o.err.contains(QStringLiteral("--bbox"))) << bad;
    }
}

// --update-file never writes over a file of DIR or of OLDDIR.
TEST(ImportToolUpdate, TheUpdateFileNeverReplacesADirectorysFile) {
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old"));
    const QString fresh = dir.filePath(QStringLiteral("new"));
    ASSERT_EQ(run(ZORVIK_IMPORT_BIN, {"--out", old, ZORVIK_IMPORT_FIXTURE}).exitCode, 0);
    QFile test(QDir(old).filePath(QStringLiteral("test.db")));
    ASSERT_TRUE(test.open(QIODevice::ReadOnly));
    const QByteArray before = test.readAll();
    // The file is closed here so that it can be opened again at the end, which also starts the
    // second reading from the first byte.
    test.close();
    // One target is a file that exists in the old directory, the other a file that the new
    // directory would get. Both runs pass --force, so the refusal has to hold against that option
    // too.
    for (const QString& target :
         {QDir(old).filePath(QStringLiteral("test.db")), fresh + QStringLiteral("/local.db")}) {
        const Outcome o = run(ZORVIK_IMPORT_BIN, {"--out", fresh, "--force", "--update-file",
                                                  target, "--from", old, ZORVIK_IMPORT_FIXTURE});
        EXPECT_EQ(o.exitCode, 2) << target.toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("never replaces"))) << o.err.toStdString();
        // The refusal has to come before the import writes anything, so the new directory must not
        // exist after either run.
        EXPECT_FALSE(QFile::exists(fresh));
    }
    ASSERT_TRUE(test.open(QIODevice::ReadOnly));
    EXPECT_EQ(test.readAll(), before);
}
