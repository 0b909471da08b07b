/*
 * Turns a filled DirCity into the three SQLite files of a directory. write() builds each file
 * under a temporary name, test.db through writeMain, st.db through writeStatic and local.db from
 * its table definitions alone, and renames them into place once all three are complete. The steps
 * return false after leaving the reason in m_error, so they chain with && and write() reports the
 * first failure and removes its temporary files. Ids, member counts and sort ranks are stored as
 * the city holds them, so countMembers and rankFilials have to run before.
 */
#include "data/DirectoryWriter.h"

#include "data/CityDialling.h"
#include "data/ConnectionHardening.h"
#include "data/DirectorySchema.h"
#include "data/ListOrder.h"
#include "data/Statement.h"
#include "data/TextFold.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <map>
#include <sqlite3.h>

namespace {

// Absent values go in as NULL, as a real directory has them.
void bindText(CStatement& st, int i, const QString& s) {
    // With NULL for an empty text, a query tells "no house number" by "is null" rather than by
    // comparing with an empty string.
    if (s.isEmpty())
        st.bindNull(i);
    else
        st.bind(i, s);
}

// The order the files are built in; putting them in place follows an order of its own at the end
// of write().
const char* const kFiles[] = {"test.db", "st.db", "local.db"};

// One line of a rubric's or sub-rubric's list. The pointer goes into city.filials, so that vector
// must not grow or be reordered while rows exist.
struct Row {
    int rate;
    const DirFilial* filial;
};

// The lists by rubric id and by sub-rubric id. The order inside each vector is the order of
// insertion into the table.
struct StaticRows {
    std::map<int, std::vector<Row>> rubricRows;
    std::map<int, std::vector<Row>> subRows;
};

// The rows of every rubric's and sub-rubric's list, each in stored-name order.
StaticRows staticRows(const DirCity& city) {
    // Each list's rowid order is its last sort key: rows go in by stored
    // name, as the other lists end on the name.
    std::vector<int> byName(city.filials.size());
    // Positions are sorted instead of the filials themselves, which stay where the city has them.
    for (size_t i = 0; i < byName.size(); ++i)
        byName[i] = static_cast<int>(i);
    // The id breaks ties, so two filials of one name, with ids 5 and 9, come out as 5 then 9 on
    // every run and the same city gives the same lists.
    std::sort(byName.begin(), byName.end(), [&](int a, int b) {
        const DirFilial& x = city.filials[a];
        const DirFilial& y = city.filials[b];
        return x.name != y.name ? x.name < y.name : x.id < y.id;
    });
    // Ids need not run without gaps (an update keeps the ids of an older
    // directory), so the lists are found through maps.
    StaticRows rows;
    std::map<int, std::vector<Row>>& rubricRows = rows.rubricRows;
    std::map<int, std::vector<Row>>& subRows = rows.subRows;
    std::map<int, int> rubricOfSub;
    // Naming the id is enough to make an empty list, so a rubric without filials is present too
    // and gets a table with no rows.
    for (const DirRubric& r : city.rubrics)
        rubricRows[r.id];
    for (const DirSubrubric& s : city.subrubrics) {
        subRows[s.id];
        rubricOfSub[s.id] = s.rubricId;
    }
    // Going through the filials once in name order leaves each list in name order, with no sorting
    // per list.
    for (int i : byName) {
        const DirFilial& f = city.filials[i];
        for (const auto& [rubric, rate] : f.rates)
            rubricRows[rubric].push_back({rate, &f});
        for (int id : f.subrubrics) {
            // A sub-rubric has no ratings of its own: its row carries the filial's rating in the
            // parent rubric. With sub-rubric 7 under rubric 3 and ratings 5 in rubric 3 and 2 in
            // rubric 4, the row in list 7 gets 5; without a rating in rubric 3 it gets 0.
            const int rubric = rubricOfSub[id];
            int rate = 0;
            for (const auto& [r, value] : f.rates)
                if (r == rubric)
                    rate = value;
            subRows[id].push_back({rate, &f});
        }
    }
    return rows;
}

// The statements that put a filial's rows in, prepared once for them all.
// Each insert returns what could not be written, empty when all went in.
struct FilialStatements {
    // Preparing needs the tables to exist, the folded ones included, so writeMain creates them all
    // before writeFilials makes this object. The inserts without a column list depend on the
    // column order in CDirectorySchema::mainTablesSql.
    explicit FilialStatements(sqlite3* db)
        : filial(db, "insert into filial_sprav values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"),
          name(db, "insert into filial_name_sprav(rowid, filial_name, house, korpus, office) "
                   "values(?, ?, ?, ?, ?);"),
          folded(db, "insert into filial_fold_sprav(rowid, filial_name, house, korpus, "
                     "office) values(?, ?, ?, ?, ?);"),
          coord(db, "insert into coord_sprav values(?, ?, ?);"),
          phone(db, "insert into phone_sprav values(?, ?, ?, ?);"),
          rate(db, "insert into rate_sprav values(?, ?, ?);"),
          sub(db, "insert into filial_podrubrika_sprav values(?, ?);"),
          keyword(db, "insert into filial_keyword_sprav values(?, ?);") {}

    // The filial's own row, its names (as typed and folded) and its place.
    QString insertRow(const DirFilial& f) {
        // A statement that has run must be reset before SQLite accepts new values for it. All 14
        // parameters are then bound on each pass, with a value or NULL, so nothing of the previous
        // filial carries over.
        filial.reset();
        filial.bind(1, f.id).bind(2, f.orgId).bind(3, f.streetId).bind(5, f.coordId);
        // Station id 0 means that the filial has none, and goes in as NULL.
        if (f.metroId)
            filial.bind(4, f.metroId);
        else
            filial.bindNull(4);
        bindText(filial, 6, f.postIndex);
        bindText(filial, 7, f.site);
        bindText(filial, 8, f.mail);
        bindText(filial, 9, f.notes);
        filial.bind(10, HasQuotRules::number(f.hasQuot)).bind(11, f.workTime);
        filial.bind(12, f.addrSeq).bind(13, f.metroSeq).bind(14, f.addrMetroSeq);
        if (!filial.run())
            return QStringLiteral("filials");

        // A full-text table has no key column of its own, so the filial's id is given as the
        // rowid, and a name that matches leads straight to its row in filial_sprav.
        name.reset();
        name.bind(1, f.id).bind(2, f.name);
        bindText(name, 3, f.house);
        bindText(name, 4, f.korpus);
        bindText(name, 5, f.office);
        if (!name.run())
            return QStringLiteral("filial names");
        folded.reset();
        folded.bind(1, f.id).bind(2, CTextFold::fold(f.name));
        bindText(folded, 3, CTextFold::fold(f.house));
        bindText(folded, 4, CTextFold::fold(f.korpus));
        bindText(folded, 5, CTextFold::fold(f.office));
        if (!folded.run())
            return QStringLiteral("folded filial names");

        // coord_id is the primary key and each filial adds its own row, so two filials sharing a
        // coordId would stop the write here.
        coord.reset();
        if (!coord.bind(1, f.coordId).bind(2, f.lat).bind(3, f.lon).run())
            return QStringLiteral("coordinates");

        return {};
    }

    // The telephones, ratings, sub-rubrics and keywords that hang off it.
    QString insertLinks(const DirFilial& f) {
        // A filial may have any number of telephones, each a row of its own tied to it by
        // filial_id.
        for (const DirPhone& p : f.phones) {
            phone.reset();
            phone.bind(1, f.id)
                .bind(3, CDirectoryWriter::phoneFraction(p.digits))
                .bind(4, static_cast<int>(p.digits.size()));
            // A code given as text wins over the number; a negative number means no code and
            // becomes NULL, while 0 counts as a code and is stored.
            if (!p.codeText.isEmpty())
                phone.bind(2, p.codeText);
            else if (p.code >= 0)
                phone.bind(2, p.code);
            else
                phone.bindNull(2);
            if (!phone.run())
                return QStringLiteral("telephones");
        }
        // An empty list writes nothing and is no error. On a failure the label goes back at once,
        // so the caller can still read SQLite's message for that insert.
        for (const auto& [rubric, value] : f.rates) {
            rate.reset();
            if (!rate.bind(1, f.id).bind(2, rubric).bind(3, value).run())
                return QStringLiteral("ratings");
        }
        for (int id : f.subrubrics) {
            sub.reset();
            if (!sub.bind(1, f.id).bind(2, id).run())
                return QStringLiteral("sub-rubric members");
        }
        for (int id : f.keywords) {
            keyword.reset();
            if (!keyword.bind(1, f.id).bind(2, id).run())
                return QStringLiteral("filial keywords");
        }
        return {};
    }

    CStatement filial;
    CStatement name;
    CStatement folded;
    CStatement coord;
    CStatement phone;
    CStatement rate;
    CStatement sub;
    CStatement keyword;
};

} // namespace

// Leading zeros survive as decimal places and trailing ones do not: "0120" becomes 0.012, which is
// why insertLinks stores the length 4 beside it. Numbers with the same beginning lie together,
// those starting with 212 from 0.212 up to 0.213. A double keeps about 15 significant digits,
// which bounds how long a number can be told apart from its neighbours.
double CDirectoryWriter::phoneFraction(const QString& digits) {
    return (QStringLiteral("0.") + digits).toDouble();
}

// Takes several statements in one string and stops at the first that fails; those before it have
// taken effect unless a transaction is undone.
bool CDirectoryWriter::exec(sqlite3* db, const QString& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) == SQLITE_OK)
        return true;
    // The message is allocated by SQLite and has to go back through sqlite3_free, which accepts
    // null as well, after the text has been copied.
    m_error = QString::fromUtf8(err ? err : "unknown error");
    sqlite3_free(err);
    return false;
}

// sqlite3_errmsg describes the latest call on the connection, so this must come directly after the
// failed one. The constant false lets callers write "return fail(...)".
bool CDirectoryWriter::fail(sqlite3* db, const QString& what) {
    m_error = what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
    return false;
}

// error must point to a string, since it is written to without a check. Files of the same names
// already in dir stay as they are until all three new ones are complete.
bool CDirectoryWriter::write(const QString& dir, QString* error) {
    const QDir out(dir);
    // mkpath also succeeds when the folder is there already, so writing into an existing one is
    // fine.
    if (!QDir().mkpath(dir)) {
        *error = QStringLiteral("cannot create the folder %1").arg(dir);
        return false;
    }
    // The temporary file, ".test.db.part" for test.db, lies in the target folder itself, because a
    // rename works only within one file system.
    const auto temp = [&](const char* name) {
        return out.filePath(QStringLiteral(".") + QLatin1String(name) + QStringLiteral(".part"));
    };
    const auto cleanUp = [&] {
        for (const char* name : kFiles)
            QFile::remove(temp(name));
    };
    // Leftovers of a run that was cut short must go first: SQLite would open such a file as an
    // existing database, and "create table" would fail on it.
    cleanUp();

    for (const char* name : kFiles) {
        sqlite3* db = nullptr;
        const QString path = temp(name);
        bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK;
        if (!ok) {
            // A failed sqlite3_open usually still returns a handle that carries the message; it is
            // null only when there was no memory for one.
            m_error = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
        } else {
            // One writer, no readers, nothing to recover: no journal, no syncs.
            ok = exec(db,
                      QStringLiteral("pragma journal_mode=off; pragma synchronous=off; "
                                     "pragma locking_mode=exclusive; pragma cache_size=-65536;"));
            // After the pragmas: defensive mode would refuse journal_mode=off,
            // which a file nobody reads yet can afford.
            if (ok && !CConnectionHardening::apply(db)) {
                m_error = QStringLiteral("the connection cannot be made safe");
                ok = false;
            }
            // Whatever is neither test.db nor st.db is local.db, which starts with empty tables.
            const QLatin1String which(name);
            if (ok && which == QLatin1String("test.db"))
                ok = writeMain(db);
            else if (ok && which == QLatin1String("st.db"))
                ok = writeStatic(db);
            else if (ok)
                ok = exec(db, CDirectorySchema::localTablesSql());
        }
        // Reached after a failed open too, as that handle needs closing and a null one is
        // accepted. sqlite3_close refuses while a prepared statement is alive, so the statements
        // are locals that end inside the write functions. Testing ok keeps an earlier, more
        // telling error from being replaced.
        if (sqlite3_close(db) != SQLITE_OK && ok) {
            m_error = QStringLiteral("cannot close the file");
            ok = false;
        }
        // The message names the final file, which the user knows, not the temporary one.
        if (!ok) {
            *error = QStringLiteral("%1: %2").arg(out.filePath(QLatin1String(name)), m_error);
            cleanUp();
            return false;
        }
    }
    // test.db last: a folder that has it has the whole city.
    for (const char* name : {"local.db", "st.db", "test.db"}) {
        // rename replaces a file of that name in one step, so a reader finds either the old file
        // or the complete new one under it.
        const QString target = out.filePath(QLatin1String(name));
        if (std::rename(QFile::encodeName(temp(name)).constData(),
                        QFile::encodeName(target).constData()) != 0) {
            *error = QStringLiteral("cannot put %1 in place").arg(target);
            cleanUp();
            return false;
        }
    }
    return true;
}

bool CDirectoryWriter::writeMain(sqlite3* db) {
    // One transaction spans all the rows, since SQLite would otherwise treat each insert as a
    // transaction of its own. The tables come first because the insert statements are prepared
    // against them.
    if (!exec(db, CDirectorySchema::mainTablesSql()) ||
        !exec(db, CDirectorySchema::foldTablesSql()) || !exec(db, QStringLiteral("begin;")))
        return false;
    // A failure returns with the transaction open. With the journal off there is nothing to roll
    // back from, so write() closes the file and deletes it whole.
    if (!writeLookups(db) || !writeFilials(db) || !writeCatalogue(db) || !writeExtras(db) ||
        !writeHours(db))
        return false;
    // Indexes after the rows, and the full-text segments merged into one.
    return exec(db, QStringLiteral("commit;")) && exec(db, CDirectorySchema::mainIndexesSql()) &&
           exec(db,
                QStringLiteral(
                    "insert into filial_name_sprav(filial_name_sprav) values('optimize');"
                    "insert into keyword_sprav(keyword_sprav) values('optimize');"
                    "insert into filial_fold_sprav(filial_fold_sprav) values('optimize');"
                    "insert into keyword_fold_sprav(keyword_fold_sprav) values('optimize');")) &&
           exec(db, QString::fromUtf8(CListOrder::rebuildSql(CTextFold::kNameTable)));
}

// Street kinds, streets, metro stations and organisations.
bool CDirectoryWriter::writeLookups(sqlite3* db) {
    {
        // A kind's id is its position in the list, from 0, and DirStreet::kind holds that
        // position; reordering streetKinds without the streets would change their kinds. The block
        // ends the statement's life before the next one is prepared.
        CStatement st(db, "insert into street_prefix_sprav values(?, ?);");
        for (int i = 0; i < m_city.streetKinds.size(); ++i) {
            st.reset();
            if (!st.bind(1, i).bind(2, m_city.streetKinds[i]).run())
                return fail(db, QStringLiteral("street kinds"));
        }
    }
    {
        CStatement st(db, "insert into streets_sprav values(?, ?, ?);");
        // The ids are primary keys, here as for stations and organisations, so a repeated one ends
        // the write with "streets" and SQLite's reason.
        for (const DirStreet& s : m_city.streets) {
            st.reset();
            if (!st.bind(1, s.id).bind(2, s.name).bind(3, s.kind).run())
                return fail(db, QStringLiteral("streets"));
        }
    }
    {
        CStatement st(db, "insert into metro_sprav values(?, ?);");
        for (const DirStation& s : m_city.stations) {
            st.reset();
            if (!st.bind(1, s.id).bind(2, s.name).run())
                return fail(db, QStringLiteral("metro stations"));
        }
    }
    {
        CStatement st(db, "insert into org_name_sprav values(?, ?, ?, ?);");
        for (const DirOrg& o : m_city.orgs) {
            st.reset();
            // Parameters may be bound in any order; the notes come last because they may turn into
            // NULL.
            st.bind(1, o.id).bind(2, o.name).bind(4, VipRules::number(o.vip));
            bindText(st, 3, o.notes);
            if (!st.run())
                return fail(db, QStringLiteral("organisations"));
        }
    }
    return true;
}

bool CDirectoryWriter::writeFilials(sqlite3* db) {
    // Made once, outside the loop, so the SQL is parsed a single time however many filials there
    // are.
    FilialStatements st(db);
    for (const DirFilial& f : m_city.filials) {
        // The label says which table refused the row, and fail() adds SQLite's reason while it is
        // still the latest message.
        if (const QString what = st.insertRow(f); !what.isEmpty())
            return fail(db, what);
        if (const QString what = st.insertLinks(f); !what.isEmpty())
            return fail(db, what);
    }
    return true;
}

// Rubrics, sub-rubrics and keywords.
bool CDirectoryWriter::writeCatalogue(sqlite3* db) {
    {
        CStatement st(db, "insert into rubrika_sprav values(?, ?, ?, ?);");
        // The member count and the letter index are copied, not worked out here, so a count that
        // is out of date would be stored as it is.
        for (const DirRubric& r : m_city.rubrics) {
            st.reset();
            if (!st.bind(1, r.id).bind(2, r.name).bind(3, r.filialCount).bind(4, r.index).run())
                return fail(db, QStringLiteral("rubrics"));
        }
    }
    {
        CStatement st(db, "insert into podrubrika_sprav values(?, ?, ?, ?, ?);");
        for (const DirSubrubric& s : m_city.subrubrics) {
            st.reset();
            if (!st.bind(1, s.id)
                     .bind(2, s.rubricId)
                     .bind(3, s.name)
                     .bind(4, s.filialCount)
                     .bind(5, s.brand ? 1 : 0)
                     .run())
                return fail(db, QStringLiteral("sub-rubrics"));
        }
    }
    {
        // The rowid is the keyword's id, the number filial_keyword_sprav refers to; left out,
        // SQLite would number the rows itself and the links would point to other words.
        CStatement st(db, "insert into keyword_sprav(rowid, keyword_name) values(?, ?);");
        CStatement folded(db, "insert into keyword_fold_sprav(rowid, keyword_name) values(?, ?);");
        for (const DirKeyword& k : m_city.keywords) {
            st.reset();
            if (!st.bind(1, k.id).bind(2, k.name).run())
                return fail(db, QStringLiteral("keywords"));
            // The folded form takes the same rowid, so a match in either table means the same
            // keyword.
            folded.reset();
            if (!folded.bind(1, k.id).bind(2, CTextFold::fold(k.name)).run())
                return fail(db, QStringLiteral("folded keywords"));
        }
    }
    return true;
}

// The city services, the kept sources, the dialling code and the version.
bool CDirectoryWriter::writeExtras(sqlite3* db) {
    {
        CStatement name(db, "insert into cityinfo_name_sprav values(?, ?);");
        CStatement phone(db, "insert into cityinfo_phone_sprav values(?, ?);");
        for (const DirService& s : m_city.services) {
            name.reset();
            if (!name.bind(1, s.id).bind(2, s.name).run())
                return fail(db, QStringLiteral("city services"));
            // These telephones are kept as text, one row each, unlike the fractions in
            // phone_sprav. A service without any still has its name row.
            for (const QString& p : s.phones) {
                phone.reset();
                if (!phone.bind(1, s.id).bind(2, p).run())
                    return fail(db, QStringLiteral("city service telephones"));
            }
        }
    }
    if (m_city.keepSources) {
        if (!exec(db, CDirectorySchema::sourceTableSql()))
            return false;
        CStatement st(db, "insert into filial_source values(?, ?);");
        // Each filial gets a row, even one whose source is empty.
        for (const DirFilial& f : m_city.filials) {
            st.reset();
            if (!st.bind(1, f.id).bind(2, f.source).run())
                return fail(db, QStringLiteral("filial sources"));
        }
    }
    return writeDescription(db);
}

// The one-row tables that describe the directory as a whole: its dialling
// codes, its city and date, its language, its version.
bool CDirectoryWriter::writeDescription(sqlite3* db) {
    // The country code alone decides whether the table is made; the city code then goes in as it
    // stands.
    if (!m_city.countryCode.isEmpty()) {
        if (!exec(db, QString::fromLatin1(CCityDialling::kTableSql)))
            return false;
        CStatement st(db, "insert into city_sprav values(?, ?);");
        if (!st.bind(1, m_city.cityCode).bind(2, m_city.countryCode).run())
            return fail(db, QStringLiteral("the city's dialling code"));
    }
    // Either value is enough for the row, so one of the two may be empty in it.
    if (!m_city.cityName.isEmpty() || !m_city.dataDate.isEmpty()) {
        if (!exec(db, CDirectorySchema::aboutTableSql()))
            return false;
        CStatement st(db, "insert into directory_about values(?, ?);");
        if (!st.bind(1, m_city.cityName).bind(2, m_city.dataDate).run())
            return fail(db, QStringLiteral("the city's name and date"));
    }
    // Only the language is tested: a country or region without a language is not stored.
    if (!m_city.language.isEmpty()) {
        if (!exec(db, CDirectorySchema::localeTableSql()))
            return false;
        CStatement st(db, "insert into directory_locale values(?, ?, ?);");
        if (!st.bind(1, m_city.language).bind(2, m_city.country).bind(3, m_city.region).run())
            return fail(db, QStringLiteral("the directory's language and country"));
    }
    {
        // Unlike the tables above, preferences is part of the main schema and gets its row for any
        // city.
        CStatement st(db, "insert into preferences values(?);");
        if (!st.bind(1, m_city.version).run())
            return fail(db, QStringLiteral("preferences"));
    }
    return true;
}

// Only the tools that know hours write the table: without it the program
// shows no status, as for directories made before it.
bool CDirectoryWriter::writeHours(sqlite3* db) {
    // Having no hours to write counts as success, so writeMain goes on to its commit.
    if (!m_city.hoursTable)
        return true;
    if (!exec(db, CDirectorySchema::hoursTableSql()))
        return false;
    CStatement st(db, "insert into filial_hours values(?, ?, ?, ?);");
    for (const DirFilial& f : m_city.filials)
        for (const DirHours& h : f.hours) {
            // One row for each interval, so a filial without hours has none, even where the table
            // exists.
            st.reset();
            if (!st.bind(1, f.id).bind(2, h.weekday).bind(3, h.from).bind(4, h.to).run())
                return fail(db, QStringLiteral("working hours"));
        }
    return exec(db, CDirectorySchema::hoursIndexSql());
}

bool CDirectoryWriter::writeStatic(sqlite3* db) {
    // Not const, because the lists are looked up below with the map's operator[].
    StaticRows lists = staticRows(m_city);
    if (!exec(db, QStringLiteral("begin;")))
        return false;
    // Makes, fills and indexes one list, in that order: the insert cannot be prepared before its
    // table exists, and the index is built once over finished rows.
    const auto table = [&](const QString& family, int id, const std::vector<Row>& rows) {
        if (!exec(db, CDirectorySchema::staticTableSql({}, family, id)))
            return false;
        // SQLite takes no parameter for a table name, so it is put into the text; family is one of
        // the two literals below and id a number, giving for example "insert into rubrika12".
        CStatement st(db, QStringLiteral("insert into %1%2 values(?, ?, ?, ?, ?, ?);")
                              .arg(family)
                              .arg(id)
                              .toUtf8());
        // The table has no key of its own, so SQLite numbers the rowids upwards as rows arrive,
        // and the name order of the vector becomes the rowid order.
        for (const Row& r : rows) {
            st.reset();
            st.bind(1, r.rate).bind(2, VipRules::number(r.filial->vip)).bind(3, r.filial->id);
            // The ranks are the same values writeFilials stores in filial_sprav; both files must
            // come from one ranking, or a list would sort differently from the filials it shows.
            st.bind(4, r.filial->addrSeq)
                .bind(5, r.filial->metroSeq)
                .bind(6, r.filial->addrMetroSeq);
            if (!st.run())
                return fail(db, QStringLiteral("%1%2").arg(family).arg(id));
        }
        return exec(db, CDirectorySchema::staticIndexSql({}, family, id));
    };
    // Going by the city's rubrics rather than by the map gives each a table, empty or not. A
    // repeated id would fail at "create table", the name being taken.
    for (const DirRubric& r : m_city.rubrics)
        if (!table(QStringLiteral("rubrika"), r.id, lists.rubricRows[r.id]))
            return false;
    for (const DirSubrubric& s : m_city.subrubrics)
        if (!table(QStringLiteral("podrubrika"), s.id, lists.subRows[s.id]))
            return false;
    // Table definitions, rows and indexes of all the lists become final together here.
    return exec(db, QStringLiteral("commit;"));
}
