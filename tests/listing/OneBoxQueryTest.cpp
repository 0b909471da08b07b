#include "listing/OneBoxQuery.h"
#include "FixtureCity.h"
#include "SearchCity.h"
#include "TestEnv.h"
#include "data/Database.h"
#include "data/DirectorySchema.h"

#include <gtest/gtest.h>

namespace {

// The search city with a pharmacy rubric, a street of another kind and a
// name with ё; withFold also writes the folded tables a current directory
// has (an older one has none and is searched by the usual spellings).
class OneBoxQueryTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        fillSearchCity(m_city);
        m_city.rubric(20, "Аптеки").subrubric(21, 20, "Оптика").street(347, "Ленина", 1);
        CFixtureCity::Filial f;
        f.id = 8;
        f.name = "Ёлочка";
        f.streetId = 347;
        f.house = "5";
        m_city.filial(f);
        ASSERT_TRUE(m_db.open(m_city.dbPath()));
        ASSERT_TRUE(m_db.attachDefaults(m_city.dir()).ok());
        if (GetParam()) {
            ASSERT_TRUE(
                m_db.run((CDirectorySchema::foldTablesSql() +
                          "insert into filial_fold_sprav(rowid, filial_name, house, korpus, "
                          "office) select rowid, zorvik_fold(filial_name), zorvik_fold(house), "
                          "zorvik_fold(korpus), zorvik_fold(office) from filial_name_sprav;"
                          "insert into keyword_fold_sprav(rowid, keyword_name) select rowid, "
                          "zorvik_fold(keyword_name) from keyword_sprav;")
                             .toUtf8())
                    .ok())
                << m_db.lastError().toStdString();
            ASSERT_TRUE(m_db.commit().ok());
        }
    }

    // Each row as "kind:id", with " дом N" for a street with a house.
    QStringList rows(const COneBoxResult& r) {
        QStringList out;
        for (const COneBoxRow& row : r.rows)
            out << QString::fromLatin1(COneBoxQuery::kindName(row.kind)) + QLatin1Char(':') +
                       QString::number(row.id) +
                       (row.house.isEmpty() ? QString() : QStringLiteral(" дом ") + row.house);
        return out;
    }

    CTestEnv m_env;
    CFixtureCity m_city{m_env.dataDir()};
    CDatabase m_db;
};

TEST_P(OneBoxQueryTest, TypedTextsGiveRankedRows) {
    const struct {
        const char* typed;
        QStringList first;
        OneBoxFallback fallback;
        const char* searched;
    } cases[] = {
        // Rubric first, then the filial named so, then the keywords by name.
        {"кафе", {"rubric:12", "filial:5", "keyword:5", "keyword:42"}, OneBoxFallback::None, ""},
        {"КаФе", {"rubric:12", "filial:5", "keyword:5", "keyword:42"}, OneBoxFallback::None, ""},
        // Any order; a name that starts otherwise comes in the later group.
        {"found кафе", {"filial:5"}, OneBoxFallback::None, ""},
        // Vip (odd) before the name order.
        {"ромашка", {"filial:2", "filial:1"}, OneBoxFallback::None, ""},
        {"ром", {"filial:2", "filial:1"}, OneBoxFallback::None, ""},
        // A brand before the filial of the same name; a sub-rubric.
        {"ика", {"brand:9", "filial:3"}, OneBoxFallback::None, ""},
        {"коф", {"subrubric:5"}, OneBoxFallback::None, ""},
        // ё and е are one letter (in an older directory only as typed).
        {"елочка", {"filial:8"}, OneBoxFallback::None, ""},
        // Houses: filials by name of the folded order; a street with "дом".
        {"7", {"filial:7", "filial:3", "filial:1"}, OneBoxFallback::None, ""},
        {"ленина 5", {"street:347 дом 5"}, OneBoxFallback::None, ""},
        {"5 лен", {"street:347 дом 5"}, OneBoxFallback::None, ""},
        {"невск", {"street:346"}, OneBoxFallback::None, ""},
        {"аптека 7", {"filial:7"}, OneBoxFallback::None, ""},
        // Telephones: the city's own code, trunk and country prefixes and
        // any punctuation; another city's code is not the own one.
        {"345-6", {"phone:3", "phone:1"}, OneBoxFallback::None, ""},
        {"8 (812) 345-67-89", {"phone:1"}, OneBoxFallback::None, ""},
        {"+7 812 3456789", {"phone:1"}, OneBoxFallback::None, ""},
        {"(8812)123", {"phone:2", "phone:5"}, OneBoxFallback::None, ""},
        // Wrong layout, then one typo in a long word.
        {"fgntrf", {"filial:7"}, OneBoxFallback::Layout, "аптека"},
        {"ytdcrbq", {"street:346"}, OneBoxFallback::Layout, "невский"},
        {"аптке", {"rubric:20", "filial:7"}, OneBoxFallback::Typo, "аптек"},
        {"лненина", {"street:347"}, OneBoxFallback::Typo, "ленина"},
        // Short words are never read as typos.
        {"кфае", {}, OneBoxFallback::None, ""},
        {"", {}, OneBoxFallback::None, ""},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        if (!GetParam() && typed == QStringLiteral("елочка"))
            continue;
        COneBoxQuery q(m_db);
        const COneBoxResult r = q.run(typed, 20);
        ASSERT_TRUE(r.status.ok()) << c.typed << ": " << r.status.message.toStdString();
        EXPECT_EQ(rows(r), c.first) << c.typed;
        EXPECT_EQ(r.fallback, c.fallback) << c.typed;
        EXPECT_EQ(r.searched, QString::fromUtf8(c.searched)) << c.typed;
    }
}

TEST_P(OneBoxQueryTest, RowsSayWhatTheyAre) {
    COneBoxQuery q(m_db);
    const COneBoxResult r = q.run(QStringLiteral("ромашка"), 1);
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0].name, QStringLiteral("РОМАШКА"));
    EXPECT_EQ(r.rows[0].address, QStringLiteral("Невский пр., 12"));
    const COneBoxResult phone = q.run(QStringLiteral("3456789"), 5);
    ASSERT_EQ(phone.rows.size(), 1);
    EXPECT_EQ(phone.rows[0].phone, QStringLiteral("(8812)3456789"));
    EXPECT_EQ(q.run(QStringLiteral("кафе"), 2).rows.size(), 2);
    EXPECT_TRUE(q.run(QStringLiteral("кафе"), 0).rows.isEmpty());
}

// Whatever is typed, the statements run: operators, quotes, brackets, stars,
// control characters and very long texts are only text.
TEST_P(OneBoxQueryTest, HostileTextNeverFailsAQuery) {
    const QString texts[] = {
        QStringLiteral("\""),
        QStringLiteral("NOT"),
        QStringLiteral("OR аптека"),
        QStringLiteral("аптека NEAR/2 кафе"),
        QStringLiteral("*"),
        QStringLiteral("a\"b"),
        QStringLiteral("))(( '; drop table filial_sprav; --"),
        QStringLiteral("^ - + : ."),
        QString(10000, QChar(0x0430)),
        QStringLiteral("word ").repeated(2000),
        QStringLiteral("\x01\x02\t\n\x7f"),
        QString(QChar(0)) + QStringLiteral("кафе"),
        QStringLiteral("9").repeated(10000),
    };
    COneBoxQuery q(m_db);
    for (const QString& t : texts) {
        const COneBoxResult r = q.run(t, 20);
        EXPECT_TRUE(r.status.ok())
            << t.left(40).toStdString() << ": " << r.status.message.toStdString();
    }
    EXPECT_EQ(rows(q.run(QStringLiteral("NOT"), 20)), QStringList{"filial:5"});
    EXPECT_EQ(rows(q.run(QString(QChar(0)) + QStringLiteral("кафе"), 1)), QStringList{"rubric:12"});
    EXPECT_EQ(m_db.readInt("select count(*) from filial_sprav;").valueOr(-1), 8);
}

// A directory that cannot be read says so: never "nothing found".
TEST_P(OneBoxQueryTest, AFailedReadIsShownAsAFailure) {
    ASSERT_TRUE(m_db.run("drop table org_name_sprav;").ok());
    COneBoxQuery q(m_db);
    const COneBoxResult r = q.run(QStringLiteral("ромашка"), 20);
    EXPECT_FALSE(r.status.ok());
    EXPECT_TRUE(r.rows.isEmpty());
}

// The recent texts: newest first, each once, at most kKept, and a clear that
// reaches the file; a local.db without the table says so.
TEST_P(OneBoxQueryTest, RecentSearchesAreKeptInLocalDb) {
    QStringList recent;
    for (const char* t : {"кафе", "  ромашка  ", "кафе", "'; drop table x; --"})
        ASSERT_TRUE(COneBoxRecent::add(m_db, QString::fromUtf8(t)).ok()) << t;
    ASSERT_TRUE(COneBoxRecent::read(m_db, recent).ok());
    EXPECT_EQ(recent, (QStringList{"'; drop table x; --", "кафе", "ромашка"}));
    for (int i = 0; i < COneBoxRecent::kKept + 3; ++i)
        ASSERT_TRUE(COneBoxRecent::add(m_db, QString::number(i)).ok());
    ASSERT_TRUE(COneBoxRecent::read(m_db, recent).ok());
    EXPECT_EQ(recent.size(), COneBoxRecent::kKept);
    EXPECT_EQ(recent.first(), QString::number(COneBoxRecent::kKept + 2));
    ASSERT_TRUE(COneBoxRecent::clear(m_db).ok());
    EXPECT_EQ(m_db.readInt("select count(*) from l.onebox_recent;").valueOr(-1), 0);
    ASSERT_TRUE(m_db.run("drop table l.onebox_recent;").ok());
    ASSERT_TRUE(m_db.commit().ok());
    EXPECT_FALSE(COneBoxRecent::add(m_db, QStringLiteral("кафе")).ok());
    EXPECT_FALSE(COneBoxRecent::read(m_db, recent).ok());
}

TEST(OneBoxQuery, MatchTextQuotesEveryWord) {
    EXPECT_EQ(COneBoxQuery::words(QStringLiteral("«Ёлки»-ПАЛКИ, not*\"x\"")),
              (QStringList{"елки", "палки", "not", "x"}));
    EXPECT_EQ(COneBoxQuery::matchText({"елки", "not"}), QStringLiteral("\"елки*\" \"not*\""));
    EXPECT_EQ(
        COneBoxQuery::fromWrongLayout(QStringLiteral("Ytdcrbq ghjcgtrn, 5")),
        QStringLiteral("невский проспект, 5").replace(QStringLiteral(","), QStringLiteral("б")));
}

INSTANTIATE_TEST_SUITE_P(FoldedAndOlder, OneBoxQueryTest, ::testing::Bool());

} // namespace
