// The lists read a page at a time in list order must show the rows the full
// statement shows, in its order, with the texts the per-row statements give:
// a table of searches over a generated city, every sort, read front to back,
// back to front and from the middle.

#include "CityGenerator.h"
#include "QStringPrinter.h"
#include "TestEnv.h"
#include "UpdateFiles.h"
#include "data/Database.h"
#include "data/ListOrder.h"
#include "listing/DbZapis.h"
#include "listing/ListQuery.h"
#include "listing/ListRows.h"
#include "listing/ListState.h"
#include "listing/QueryBuilder.h"
#include "listing/RowTexts.h"
#include "update/UpdateFile.h"
#include "update/UpdateRunner.h"

#include <QDir>
#include <QHash>
#include <algorithm>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

const SortKeys kSorts[] = {SortKey::Name, SortKey::Address, SortKey::Metro,
                           SortKey::Address | SortKey::Metro, SortKey::Rating};

CSearchCriteria::Text on(const QString& text) {
    return {true, text};
}
CSearchCriteria::Choice pick(int id) {
    return {true, QString::number(id), id};
}

// What the full statement orders by, per filial: rows that agree on all of it
// may come in either order.
struct OrderKey {
    int vip = 0;
    qint64 seq[3] = {};
    QString name;
};

class ListOracle {
public:
    explicit ListOracle(CDatabase& db) : m_db(db) {
        EXPECT_TRUE(
            m_db.read(QByteArray("select a.filial_id, o.org_is_vip%2, a.addr_seq, a.metro_seq, "
                                 "a.addr_metro_seq, b.filial_name from filial_sprav a inner join "
                                 "org_name_sprav o on (a.org_id = o.org_id) inner join "
                                 "filial_name_sprav b on (a.filial_id = b.rowid);"),
                      [&](const CDbRow& row) {
                          OrderKey k;
                          k.vip = row.toInt(1);
                          for (int i = 0; i < 3; ++i)
                              k.seq[i] = row.toInt(2 + i);
                          k.name = row.text(5);
                          m_keys.insert(row.toInt(0), k);
                      })
                .ok());
    }

    QString key(int filialId, SortKeys sortBits) const {
        const OrderKey k = m_keys.value(filialId);
        const bool address = sortBits.testFlag(SortKey::Address);
        const bool metro = sortBits.testFlag(SortKey::Metro);
        const qint64 seq = address && metro ? k.seq[2] : address ? k.seq[0] : metro ? k.seq[1] : 0;
        return QStringLiteral("%1|%2|%3").arg(k.vip).arg(seq).arg(k.name);
    }

    // The ids in list order, each run of rows the order does not tell apart
    // put in id order.
    QList<int> normalised(const QList<int>& ids, SortKeys sortBits) const {
        QList<int> out = ids;
        for (int i = 0; i < out.size();) {
            int j = i + 1;
            while (j < out.size() && key(out[j], sortBits) == key(out[i], sortBits))
                ++j;
            std::sort(out.begin() + i, out.begin() + j);
            i = j;
        }
        return out;
    }

private:
    CDatabase& m_db;
    QHash<int, OrderKey> m_keys;
};

QList<int> fullIds(CDatabase& db, const CListQuery& query, SortKeys sortBits) {
    CDbZapisArray full;
    query.requery(db, sortBits, full);
    QList<int> ids;
    for (const CDbZapis& z : full)
        ids << z.filialId();
    return ids;
}

// The rows read in an order a user could scroll: from the top down, from
// the end up, or from the middle out both ways.
enum class Walk { Down, Up, MiddleOut };

QList<int> streamedIds(CListRows& rows, Walk walk) {
    const int n = rows.size();
    QList<int> ids(n, -1);
    auto read = [&](int i) {
        const CDbZapis* z = rows.at(i);
        ids[i] = z ? z->filialId() : -1;
    };
    if (walk == Walk::Down)
        for (int i = 0; i < n; ++i)
            read(i);
    else if (walk == Walk::Up)
        for (int i = n - 1; i >= 0; --i)
            read(i);
    else {
        for (int i = n / 2; i < n; ++i)
            read(i);
        for (int i = n / 2 - 1; i >= 0; --i)
            read(i);
    }
    return ids;
}

struct Case {
    const char* what;
    CSearchCriteria criteria;
};

// Searches of every criterion over whatever city is open: the ids come from
// the city itself, so the table fits any generated size.
QList<Case> searches(CDatabase& db) {
    const int street = db.readInt("select street_id from filial_sprav group by street_id "
                                  "order by count(*) desc limit 1;")
                           .valueOr(-1);
    const int metro = db.readInt("select metro_id from filial_sprav where metro_id is not null "
                                 "group by metro_id order by count(*) desc limit 1;")
                          .valueOr(-1);
    const int rubric = db.readInt("select rubrika_id from rubrika_sprav limit 1;").valueOr(-1);
    const QString keyword =
        db.readText("select keyword_name from keyword_sprav limit 1;").valueOr(QString());
    QList<Case> cases;
    auto add = [&](const char* what, auto fill) {
        Case c{what, {}};
        fill(c.criteria);
        cases << c;
    };
    add("one letter", [](CSearchCriteria& c) { c.m_name = on(QStringLiteral("а")); });
    add("two letters", [](CSearchCriteria& c) { c.m_name = on(QStringLiteral("ка")); });
    add("four letters", [](CSearchCriteria& c) { c.m_name = on(QStringLiteral("мага")); });
    add("no match", [](CSearchCriteria& c) { c.m_name = on(QStringLiteral("щщщщ")); });
    add("house", [](CSearchCriteria& c) { c.m_house = on(QStringLiteral("1")); });
    add("house and korpus", [](CSearchCriteria& c) {
        c.m_house = on(QStringLiteral("1"));
        c.m_korpus = on(QStringLiteral("1"));
    });
    add("office", [](CSearchCriteria& c) { c.m_office = on(QStringLiteral("1")); });
    add("street", [&](CSearchCriteria& c) { c.m_street = pick(street); });
    add("metro and name", [&](CSearchCriteria& c) {
        c.m_metro = pick(metro);
        c.m_name = on(QStringLiteral("а"));
    });
    add("telephone", [](CSearchCriteria& c) { c.m_phone = on(QStringLiteral("3")); });
    add("keyword", [&](CSearchCriteria& c) { c.m_keywords = on(keyword); });
    add("rubric and street", [&](CSearchCriteria& c) {
        c.m_rubric = {true, rubric};
        c.m_street = pick(street);
    });
    return cases;
}

// Every search and sort of the table, checked against the full statement.
void checkCity(const QString& dir, int textSample) {
    CDatabase db;
    ASSERT_TRUE(db.open(QDir(dir).filePath(QStringLiteral("test.db"))));
    EXPECT_TRUE(db.attachDefaults(dir).ok());
    ASSERT_TRUE(CListOrder::present(db));
    const ListOracle oracle(db);
    CListRows rows;
    int streamedLists = 0;
    for (const Case& c : searches(db)) {
        const CSearchQuery built = CQueryBuilder(db).build(c.criteria);
        ASSERT_FALSE(built.m_nothingFilled) << c.what;
        const CListQuery query = CListQuery::search(built);
        for (const SortKeys sortBits : kSorts) {
            SCOPED_TRACE(QStringLiteral("%1, sort %2")
                             .arg(QLatin1String(c.what))
                             .arg(sortBits.toInt())
                             .toStdString());
            const QList<int> full = fullIds(db, query, sortBits);
            ASSERT_TRUE(rows.open(db, query, sortBits).ok());
            EXPECT_EQ(rows.streamed(), built.m_source.m_kind == ListKind::Filials);
            streamedLists += rows.streamed();
            // Every other list is read by windows, its count made apart.
            ASSERT_TRUE(rows.countRows().ok());
            ASSERT_EQ(rows.size(), full.size());
            for (const Walk walk : {Walk::Down, Walk::Up, Walk::MiddleOut}) {
                rows.invalidate();
                EXPECT_EQ(oracle.normalised(streamedIds(rows, walk), sortBits),
                          oracle.normalised(full, sortBits));
            }
            for (int i = 0; i < qMin(textSample, rows.size()); ++i) {
                const int at = i % 2 ? rows.size() - 1 - i / 2 : i / 2;
                const int id = rows.at(at)->filialId();
                const CRowTextSet* texts = rows.texts(at);
                ASSERT_TRUE(texts);
                bool hasMetro = false;
                EXPECT_EQ(texts->m_name, CRowTexts::name(db, id).value());
                EXPECT_EQ(texts->m_address, CRowTexts::address(db, id, &hasMetro).value());
                EXPECT_EQ(texts->m_hasMetro, hasMetro);
                const CWorkTime hours = CRowTexts::workTime(db, id).value();
                EXPECT_EQ(texts->m_hours.cardText(), hours.cardText());
                EXPECT_EQ(texts->m_hours.hoursText(), hours.hoursText());
            }
        }
    }
    EXPECT_GT(streamedLists, 0);
    rows.clear();
}

TEST(ListStreamTest, GeneratedCityGivesTheFullStatementsRowsForEverySearchAndSort) {
    CTestEnv env;
    CCityGenerator::Options options;
    options.outDir = env.dataDir();
    options.filials = 3000;
    options.seed = 7;
    QString error;
    ASSERT_TRUE(CCityGenerator(options).run(&error)) << error.toStdString();
    checkCity(env.dataDir(), 80);
}

// An update file knows nothing of the ranks: installing it brings them up
// to date (rebuilt only when a filial it wrote left its place), so renamed,
// moved and new filials take their places in the streamed lists, and the
// ranks are those a whole rebuild gives.
TEST(ListStreamTest, AnUpdateKeepsTheRanksInStepWithTheDirectory) {
    const QStringList cases[] = {
        {QStringLiteral("update filial_name_sprav set filial_name = 'Аааа' where rowid = 700;"),
         QStringLiteral("update filial_sprav set addr_seq = 0 where filial_id = 5;"),
         QStringLiteral("update org_name_sprav set org_is_vip = 1 where org_id = (select "
                        "org_id from filial_sprav where filial_id = 9);"),
         QStringLiteral("insert into filial_sprav(filial_id, org_id, addr_seq, metro_seq, "
                        "addr_metro_seq) select 9001, org_id, 1, 1, 1 from filial_sprav "
                        "where filial_id = 3;"),
         QStringLiteral("insert into filial_name_sprav(docid, filial_name, house) values "
                        "(9001, 'Абв', '1');")},
        // One filial that moves to the head of the name order only.
        {QStringLiteral("update filial_name_sprav set filial_name = 'Аааа' where rowid = 700;")},
        // Nothing that orders a list: hours, a telephone, a note.
        {QStringLiteral("update filial_sprav set work_time = '9-18|9-18|31', filial_notes = 'x' "
                        "where filial_id between 10 and 40;"),
         QStringLiteral("update phone_sprav set phone_number = 1 where rowid = 3;")},
        // A house number that keeps the name, a name that keeps its place.
        {QStringLiteral("update filial_name_sprav set house = '9' where rowid = 12;"),
         QStringLiteral("update filial_name_sprav set filial_name = filial_name || ' ' where "
                        "rowid = 13;")},
        // An organisation's vip mark moves all its filials; a filial goes.
        {QStringLiteral("update org_name_sprav set org_is_vip = 3 where org_id = (select org_id "
                        "from filial_sprav where filial_id = 20);"),
         QStringLiteral("delete from filial_sprav where filial_id = 21;")},
        // Every organisation at once: no filial is listed any more.
        {QStringLiteral("delete from org_name_sprav;")},
        // Every name at once, in one statement without a WHERE.
        {QStringLiteral("update filial_name_sprav set filial_name = upper(filial_name);"),
         QStringLiteral("delete from filial_name_sprav;")},
    };
    for (const QStringList& lines : cases) {
        SCOPED_TRACE(lines.first().toStdString());
        CTestEnv env;
        CCityGenerator::Options options;
        options.outDir = env.dataDir();
        options.filials = 800;
        options.seed = 3;
        QString error;
        ASSERT_TRUE(CCityGenerator(options).run(&error)) << error.toStdString();
        {
            CDatabase db;
            ASSERT_TRUE(db.open(env.file(QStringLiteral("test.db"))));
            EXPECT_TRUE(db.attachDefaults(env.dataDir()).ok());
            const QString path = writeUpdate(env.file(QStringLiteral("u.udb")),
                                             QStringList{QString::number(lines.size())} + lines);
            CUpdateFile file;
            ASSERT_TRUE(file.open(path));
            const CUpdateRunner::CountLine count = CUpdateRunner::readCount(file);
            CUpdateRunner runner(db);
            const CUpdateRunner::StructureResult result = runner.runStructure(file, count.count);
            EXPECT_EQ(result.failed, 0);
            ASSERT_TRUE(runner.finish().ok());
            const auto ranks = [&db] {
                QStringList rows;
                EXPECT_TRUE(
                    db.read(QByteArray("select filial_id, name_rank, addr_rank, metro_rank, "
                                       "addr_metro_rank from list_order order by filial_id;"),
                            [&](const CDbRow& row) {
                                rows << row.text(0) + ' ' + row.text(1) + ' ' + row.text(2) + ' ' +
                                            row.text(3) + ' ' + row.text(4);
                            })
                        .ok());
                rows << db.readText("select names_listed from list_order_info;").valueOr(QString());
                return rows;
            };
            const QStringList after = ranks();
            ASSERT_TRUE(CListOrder::refresh(db));
            EXPECT_EQ(after, ranks());
            db.rollback();
            if (lines.join(' ').contains(QStringLiteral("9001"))) {
                EXPECT_EQ(db.readInt("select count(*) from list_order where filial_id = 9001;")
                              .valueOr(0),
                          1);
            }
            EXPECT_TRUE(db.endStanding().ok());
        }
        checkCity(env.dataDir(), 20);
    }
}

// The ranks are believed while they hold: a change made by another
// connection is seen at the next look, and the check after an update mends
// ranks that lie by making them again, or drops them when that fails.
TEST(ListStreamTest, RanksAreCheckedAgainAfterAChangeAndMendedAfterAnUpdate) {
    CTestEnv env;
    CCityGenerator::Options options;
    options.outDir = env.dataDir();
    options.filials = 300;
    options.seed = 5;
    QString error;
    ASSERT_TRUE(CCityGenerator(options).run(&error)) << error.toStdString();
    CDatabase db;
    ASSERT_TRUE(db.open(env.file(QStringLiteral("test.db"))));
    ASSERT_TRUE(db.attachDefaults(env.dataDir()).ok());
    EXPECT_TRUE(CListOrder::trusted(db).usable);
    EXPECT_TRUE(CListOrder::trusted(db).namesListed);
    ASSERT_TRUE(db.endStanding().ok());
    {
        CDatabase other;
        ASSERT_TRUE(other.open(env.file(QStringLiteral("test.db"))));
        ASSERT_TRUE(other
                        .run(QByteArray("delete from list_order where filial_id = (select "
                                        "min(filial_id) from list_order);"))
                        .ok());
    }
    ASSERT_TRUE(db.beginStanding().ok());
    EXPECT_FALSE(CListOrder::trusted(db).usable);

    EXPECT_TRUE(CListOrder::checkAfterUpdate(db).ok());
    EXPECT_TRUE(CListOrder::check(db).usable);
    EXPECT_EQ(db.readInt("select count(*) from list_order;").valueOr(0),
              db.readInt("select count(*) from filial_sprav;").valueOr(-1));

    ASSERT_TRUE(db.run(QByteArray("update list_order set addr_rank = -1 where filial_id = (select "
                                  "min(filial_id) from list_order); alter table org_name_sprav "
                                  "rename to gone;"))
                    .ok());
    EXPECT_TRUE(CListOrder::checkAfterUpdate(db).ok());
    EXPECT_FALSE(CListOrder::present(db));
    db.rollback();
}

// A city of the benchmarks, when one is named: ZORVIK_ORACLE_CITY=/tmp/city.
TEST(ListStreamTest, NamedLargeCityGivesTheFullStatementsRows) {
    const QString dir = qEnvironmentVariable("ZORVIK_ORACLE_CITY");
    if (dir.isEmpty())
        GTEST_SKIP() << "no city named";
    checkCity(dir, 40);
}

} // namespace
