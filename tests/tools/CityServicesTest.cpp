// The city information page of imported cities in three countries, read as
// the program shows it through zorvik-query --services: the numbers people
// of that country dial and the services the extract holds, each shown and
// dialled as the page's dial buttons dial it. Also the country table on its
// own, and the tool's empty page, failed read and refused options.

#include "CountryServices.h"
#include "FixtureCity.h"
#include "TestEnv.h"
#include "ToolOutcome.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Outcome = CToolOutcome;

Outcome run(const char* bin, const QStringList& args) {
    return runTool(QString::fromUtf8(bin), args);
}

Outcome services(const QString& dir, const QStringList& more = {}) {
    return run(ZORVIK_QUERY_BIN,
               QStringList{"--db", QDir(dir).filePath("test.db"), "--data-dir", dir, "--services"} +
                   more);
}

TEST(CityServices, EachCountrysPageAsThePeopleThereDialIt) {
    const struct {
        const char* what;
        const char* fixture;
        const char* summary;
        QStringList page; // section, name, shown, dialled
    } cases[] = {
        {"a Russian town (code 343)",
         ZORVIK_TOWN_FIXTURE,
         "Russia's emergency numbers written",
         {"1\tПожарная охрана\t01\t01", "1\tПожарная охрана\t101\t101", "2\tПолиция\t02\t02",
          "2\tПолиция\t102\t102", "3\tСкорая медицинская помощь\t03\t03",
          "3\tСкорая медицинская помощь\t103\t103", "4\tАварийная газовая служба\t04\t04",
          "4\tАварийная газовая служба\t104\t104", "5\tЕдиная служба спасения\t112\t112",
          "6\tОтдел полиции № 5\t3587102\t(8343)3587102"}},
        {"an American city (510)",
         ZORVIK_ABROAD_FIXTURE,
         "emergency numbers of US written",
         {"1\tЭкстренные службы\t911\t911",
          "2\tOakland Police Department\t2383455\t+1(510)2383455"}},
        // The fire station's only number is 112: no number of its own to
        // list, so it is not on the page; 112 heads it anyway.
        {"a German town (7071)",
         ZORVIK_GERMAN_FIXTURE,
         "emergency numbers of DE written",
         {"1\tЕдиная служба спасения\t112\t112", "2\tПолиция\t110\t110",
          "3\tДежурная врачебная служба\t116117\t116117",
          "4\tPolizeirevier Tübingen\t9728660\t+49(7071)9728660",
          "5\tUniversitätsklinikum Tübingen\t2981111\t+49(7071)2981111"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const Outcome imported =
            run(ZORVIK_IMPORT_BIN, {"--out", dir.path(), QString::fromUtf8(c.fixture)});
        ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
        EXPECT_TRUE(imported.out.contains(QString::fromUtf8(c.summary)))
            << imported.out.toStdString();

        const Outcome tsv = services(dir.path());
        EXPECT_EQ(tsv.exitCode, 0) << tsv.err.toStdString();
        EXPECT_EQ(tsv.out.split('\n', Qt::SkipEmptyParts), c.page);
        EXPECT_TRUE(tsv.err.isEmpty()) << tsv.err.toStdString();

        // The same page as JSON: one object per service, its telephones in
        // order.
        const Outcome json = services(dir.path(), {"--format", "json"});
        EXPECT_EQ(json.exitCode, 0) << json.err.toStdString();
        QStringList fromJson;
        for (const auto& v : QJsonDocument::fromJson(json.out.toUtf8()).array()) {
            const QJsonObject s = v.toObject();
            for (const auto& each : s["telephones"].toArray()) {
                const QJsonObject t = each.toObject();
                fromJson << QStringList{QString::number(s["section"].toInt()), s["name"].toString(),
                                        t["shown"].toString(), t["dialled"].toString()}
                                .join('\t');
            }
        }
        EXPECT_EQ(fromJson, c.page);
    }
}

TEST(CityServices, AnEmptyPageSaysSoAFailedReadIsNoEmptyPage) {
    CTestEnv env;
    {
        CFixtureCity city(env.dataDir());
        // A service whose stored text is no number: listed, never dialled.
        city.main("insert into cityinfo_name_sprav values(1, 'Справочная\tслужба');"
                  "insert into cityinfo_phone_sprav values(1, 'нет');"
                  "insert into cityinfo_name_sprav values(2, 'Без телефона');");
    }
    const Outcome listed = services(env.dataDir());
    EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_EQ(listed.out, "1\tСправочная\\tслужба\tнет\t\n2\tБез телефона\t\t\n");

    {
        CFixtureCity city(env.dataDir());
        city.main("delete from cityinfo_phone_sprav; delete from cityinfo_name_sprav;");
    }
    for (const char* format : {"tsv", "json"}) {
        const Outcome empty = services(env.dataDir(), {"--format", format});
        EXPECT_EQ(empty.exitCode, 0) << format;
        EXPECT_EQ(empty.out.trimmed(), format[0] == 'j' ? "[\n]" : "") << format;
        EXPECT_EQ(empty.err, "Нет сведений о городских службах\n") << format;
    }

    {
        CFixtureCity city(env.dataDir());
        city.main("drop table cityinfo_phone_sprav;"
                  "insert into cityinfo_name_sprav values(1, 'Полиция');");
    }
    const Outcome failed = services(env.dataDir());
    EXPECT_EQ(failed.exitCode, 4);
    EXPECT_TRUE(failed.out.isEmpty());
    EXPECT_TRUE(failed.err.contains("no such table: cityinfo_phone_sprav"))
        << failed.err.toStdString();

    // The page is no search: search options beside it are refused.
    for (const QStringList& extra :
         {QStringList{"--name", "Аптека"}, QStringList{"--explain"}, QStringList{"--limit", "3"}}) {
        const Outcome refused = services(env.dataDir(), extra);
        EXPECT_EQ(refused.exitCode, 2) << extra.join(' ').toStdString();
        EXPECT_TRUE(refused.err.contains("--services")) << refused.err.toStdString();
    }
}

TEST(CountryServices, TheTableByCountryOrCallingCode) {
    const struct {
        const char* iso;
        const char* calling;
        const char* from;
        QStringList firstLine; // name, then its numbers
    } cases[] = {
        {"RU", "7", "RU", {"Пожарная охрана", "01", "101"}},
        // an extract that names no country but writes +7: Russia's
        {"", "7", "RU", {"Пожарная охрана", "01", "101"}},
        {"KZ", "7", "KZ", {"Пожарная охрана", "101"}},
        {"", "1", "US", {"Экстренные службы", "911"}},
        {"CA", "1", "CA", {"Экстренные службы", "911"}},
        {"GB", "44", "GB", {"Экстренные службы", "999", "112"}},
        {"FR", "33", "FR", {"Единая служба спасения", "112"}},
        // a European country the table has no list for: 112 alone
        {"FI", "358", "FI", {"Единая служба спасения", "112"}},
        {"", "358", "+358", {"Единая служба спасения", "112"}},
        // where 112 is not the number and the table knows nothing: none
        {"TJ", "992", "", {}},
        {"", "", "", {}},
    };
    for (const auto& c : cases) {
        const CCountryServices::Found f = CCountryServices::forCountry(c.iso, c.calling);
        SCOPED_TRACE(std::string(c.iso) + " +" + c.calling);
        EXPECT_EQ(f.lines.empty() ? QString() : f.country, QString::fromUtf8(c.from));
        QStringList first;
        if (!f.lines.empty())
            first = QStringList{f.lines[0].name} + f.lines[0].phones;
        EXPECT_EQ(first, c.firstLine);
    }
}

} // namespace
