/*
 * Builds a small city directory for tests as three SQLite files, test.db, st.db and local.db, and
 * fills them row by row. The constructor makes the tables and keeps one connection per file open
 * until the destructor; the row methods paste their values into SQL text and return the fixture so
 * that calls can be chained. A rubric or subrubric has to be added before filials are put in it,
 * because its table in st.db is made at that point. A failed statement is reported as a test
 * failure, but the calls after it still run.
 */
#include "FixtureCity.h"

#include "data/Database.h"
#include "data/DirectorySchema.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
sqlite3* openFile(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        ADD_FAILURE() << "cannot open " << path.toStdString();
    // Test files need no durability; syncing every insert made fixtures slow.
    sqlite3_exec(db, "pragma synchronous=off;", nullptr, nullptr, nullptr);
    // The caller owns the connection; the fixture's destructor closes it.
    return db;
}

// The statement templates put no quotes round their places, so the literal has to bring its own.
QString lit(const QString& s) {
    return CDatabase::literal(s);
}
// The form of QString::arg that fills several places at once takes strings, so numbers are turned
// into text first.
QString num(int v) {
    return QString::number(v);
}
} // namespace

// Deletes the files of an earlier fixture in the same directory, so the tables are made in empty
// databases. The directory comes first, since SQLite creates a missing file but not a missing
// folder. Without withLocalTables, local.db is still a real database, holding one unrelated table
// in place of the usual ones.
CFixtureCity::CFixtureCity(const QString& dir, bool withLocalTables) : m_dir(dir) {
    QDir().mkpath(dir);
    QFile::remove(QDir(dir).filePath(QStringLiteral("test.db")));
    QFile::remove(QDir(dir).filePath(QStringLiteral("st.db")));
    QFile::remove(QDir(dir).filePath(QStringLiteral("local.db")));
    m_main = openFile(dbPath());
    m_st = openFile(QDir(dir).filePath(QStringLiteral("st.db")));
    m_local = openFile(QDir(dir).filePath(QStringLiteral("local.db")));
    // One transaction per file: each statement on its own would sync the disk.
    run(m_main, QStringLiteral("begin;") + CDirectorySchema::mainTablesSql() +
                    CDirectorySchema::mainIndexesSql() + QStringLiteral("commit;"));
    if (withLocalTables)
        run(m_local, CDirectorySchema::localTablesSql());
    else
        run(m_local, QStringLiteral("create table other(x integer);"));
}

// Closes the connections but leaves the files on disk; the next fixture made in that directory
// removes them.
CFixtureCity::~CFixtureCity() {
    sqlite3_close(m_main);
    sqlite3_close(m_st);
    sqlite3_close(m_local);
}

QString CFixtureCity::dbPath() const {
    return QDir(m_dir).filePath(QStringLiteral("test.db"));
}

// The text may hold several statements; SQLite runs them in order and stops at the first that
// fails. The message is allocated by SQLite, so it is freed here, and freeing null does nothing.
void CFixtureCity::run(sqlite3* db, const QString& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK)
        ADD_FAILURE() << "fixture statement failed: " << (err ? err : "") << "\n"
                      << sql.toStdString();
    sqlite3_free(err);
}

void CFixtureCity::main(const QString& sql) {
    run(m_main, sql);
}
void CFixtureCity::st(const QString& sql) {
    run(m_st, sql);
}
void CFixtureCity::local(const QString& sql) {
    run(m_local, sql);
}

CFixtureCity& CFixtureCity::streetPrefix(int id, const QString& name) {
    main(QStringLiteral("insert into street_prefix_sprav values(%1, %2);").arg(num(id), lit(name)));
    return *this;
}

CFixtureCity& CFixtureCity::street(int id, const QString& name, int prefix) {
    main(QStringLiteral("insert into streets_sprav values(%1, %2, %3);")
             .arg(num(id), lit(name), num(prefix)));
    return *this;
}

CFixtureCity& CFixtureCity::metro(int id, const QString& name) {
    main(QStringLiteral("insert into metro_sprav values(%1, %2);").arg(num(id), lit(name)));
    return *this;
}

// Writes one filial to three tables. An orgId of 0 makes the filial its own organisation, under
// the filial's id.
CFixtureCity& CFixtureCity::filial(const Filial& f) {
    const int org = f.orgId ? f.orgId : f.id;
    // The first arg call fills %1 to %9 and the second %10 to %14, so the values must stay in
    // column order across both.
    main(QStringLiteral("insert into filial_sprav values(%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, "
                        "%11, %12, %13, %14);")
             .arg(num(f.id), num(org), num(f.streetId),
                  f.metroId ? num(*f.metroId) : QStringLiteral("NULL"), num(f.coordId),
                  lit(f.index), lit(f.site), lit(f.mail), lit(f.notes))
             .arg(num(f.hasQuot), lit(f.workTime), num(f.addrSeq), num(f.metroSeq),
                  num(f.addrMetroSeq)));
    // The rowid is set to the filial's id, which ties the name and address parts to the filial.
    main(QStringLiteral("insert into filial_name_sprav(rowid, filial_name, house, korpus, office) "
                        "values(%1, %2, %3, %4, %5);")
             .arg(num(f.id), lit(f.name), lit(f.house), lit(f.korpus), lit(f.office)));
    // Filials may share an organisation: a row that conflicts with one already there is ignored,
    // so the first filial's organisation name, notes and vip stay. An empty orgName falls back on
    // the filial's name.
    main(QStringLiteral("insert or ignore into org_name_sprav values(%1, %2, %3, %4);")
             .arg(num(org), lit(f.orgName.isEmpty() ? f.name : f.orgName), lit(f.orgNotes),
                  num(f.orgVip)));
    return *this;
}

// The digits are stored as a fraction with their count beside it: "3120" becomes 0.3120 and 4. The
// fraction keeps leading zeros, and the count tells of trailing ones that a number loses. Empty
// digits give 0.0 and 0, and no code gives NULL. The digits go into the SQL unquoted, so they must
// be digits only.
CFixtureCity& CFixtureCity::phone(int filialId, std::optional<int> code, const QString& digits) {
    main(QStringLiteral("insert into phone_sprav values(%1, %2, 0.%3, %4);")
             .arg(num(filialId), code ? num(*code) : QStringLiteral("NULL"),
                  digits.isEmpty() ? QStringLiteral("0") : digits, num(digits.size())));
    return *this;
}

// The count is stored as given and is not updated by inRubric(), so a test sets it to suit the
// rows it adds.
CFixtureCity& CFixtureCity::rubric(int id, const QString& name, int count, const QString& index) {
    main(QStringLiteral("insert into rubrika_sprav values(%1, %2, %3, %4);")
             .arg(num(id), lit(name), num(count), lit(index)));
    st(CDirectorySchema::staticTableSql({}, QStringLiteral("rubrika"), id));
    return *this;
}

CFixtureCity& CFixtureCity::subrubric(int id, int rubricId, const QString& name, bool brand,
                                      int count) {
    main(QStringLiteral("insert into podrubrika_sprav values(%1, %2, %3, %4, %5);")
             .arg(num(id), num(rubricId), lit(name), num(count), num(brand ? 1 : 0)));
    st(CDirectorySchema::staticTableSql({}, QStringLiteral("podrubrika"), id));
    return *this;
}

// Keeps both files in step. With rubric 3, filial 7, rate 50 and vip 1, the main file gets (7, 3,
// 50) and rubrika3 gets 50, 1, 7 and three zeros; the column orders differ.
CFixtureCity& CFixtureCity::inRubric(int rubricId, int filialId, int rate, int vip) {
    main(QStringLiteral("insert into rate_sprav values(%1, %2, %3);")
             .arg(num(filialId), num(rubricId), num(rate)));
    st(QStringLiteral("insert into rubrika%1 select %2, %3, %4, 0, 0, 0;")
           .arg(num(rubricId), num(rate), num(vip), num(filialId)));
    return *this;
}

// Here the main file holds just the link between filial and subrubric; rate and vip go to the
// subrubric's own table in st.db.
CFixtureCity& CFixtureCity::inSubrubric(int subId, int filialId, int rate, int vip) {
    main(QStringLiteral("insert into filial_podrubrika_sprav values(%1, %2);")
             .arg(num(filialId), num(subId)));
    st(QStringLiteral("insert into podrubrika%1 select %2, %3, %4, 0, 0, 0;")
           .arg(num(subId), num(rate), num(vip), num(filialId)));
    return *this;
}

// The id becomes the rowid, the number filialKeyword() uses to refer to the word.
CFixtureCity& CFixtureCity::keyword(int id, const QString& name) {
    main(QStringLiteral("insert into keyword_sprav(rowid, keyword_name) values(%1, %2);")
             .arg(num(id), lit(name)));
    return *this;
}

CFixtureCity& CFixtureCity::filialKeyword(int filialId, int keywordId) {
    main(QStringLiteral("insert into filial_keyword_sprav values(%1, %2);")
             .arg(num(filialId), num(keywordId)));
    return *this;
}

// Deletes before inserting, so a second call replaces the version and the table keeps a single
// row.
CFixtureCity& CFixtureCity::version(int ver) {
    main(QStringLiteral("delete from preferences; insert into preferences values(%1);").arg(ver));
    return *this;
}
