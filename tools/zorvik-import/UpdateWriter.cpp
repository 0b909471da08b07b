/*
 * Compares two directories and produces the SQL lines that turn the old one into the new. One
 * connection has the new test.db as main, the old one attached as o, and the two st.db files as os
 * and ns, so the differences are found by queries across them. tupleSql renders rows as insert
 * literals, and the same text serves for comparing and for output. The tables of test.db are
 * handled first, then the map through CMapUpdate, then the list tables; write runs all this and
 * saves the result with its count line.
 */
#include "UpdateWriter.h"

#include "MapUpdate.h"

#include "data/CityDialling.h"
#include "data/Database.h"
#include "data/DirectorySchema.h"
#include "data/Statement.h"
#include "data/TextFold.h"
#include "update/UpdateFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>

namespace {

// An insert carries at most this many rows: 250 rows become three statements of 100, 100 and 50.
constexpr int kRowsPerStatement = 100;
// A delete lists bare ids, which are much shorter than whole rows, so more of them fit: 1200 ids
// give deletes of 500, 500 and 200.
constexpr int kKeysPerStatement = 500;

// The three texts go into SQL unquoted. The key need not be unique: phone_sprav is grouped by
// filial_id, so a filial's telephones are compared and replaced together. A key of "1" is a
// constant instead of a column and makes the whole table one group.
struct Table {
    const char* name;
    const char* key;     // the column that groups rows
    // The same list gives the order of values in a tuple and the column names of the insert. Where
    // rowid is listed, rows keep their numbers in the updated directory.
    const char* columns; // as inserted
};

// Every table of test.db the program reads, and the import's own.
const Table kTables[] = {
    {"street_prefix_sprav", "street_prefix_id", "street_prefix_id, street_prefix_name"},
    {"streets_sprav", "street_id", "street_id, street_name, street_prefix"},
    {"metro_sprav", "metro_id", "metro_id, metro_name"},
    {"org_name_sprav", "org_id", "org_id, org_name, org_notes, org_is_vip"},
    {"filial_sprav", "filial_id",
     "filial_id, org_id, street_id, metro_id, coord_id, filial_index, site_addr, mail_addr, "
     "filial_notes, has_quot, work_time, addr_seq, metro_seq, addr_metro_seq"},
    {"filial_name_sprav", "rowid", "rowid, filial_name, house, korpus, office"},
    {"coord_sprav", "coord_id", "coord_id, coord_x, coord_y"},
    {"phone_sprav", "filial_id", "filial_id, phone_code, phone_number, phone_length"},
    {"rate_sprav", "filial_id", "filial_id, rubrika_id, rate"},
    {"filial_podrubrika_sprav", "filial_id", "filial_id, podrubrika_id"},
    {"filial_keyword_sprav", "filial_id", "filial_id, keyword_id"},
    {"rubrika_sprav", "rubrika_id", "rubrika_id, rubrika_name, filial_count, rubrika_name_index"},
    {"podrubrika_sprav", "podrubrika_id",
     "podrubrika_id, rubrika_id, podrubrika_name, filial_count, pdrubrika_is_brand"},
    {"keyword_sprav", "rowid", "rowid, keyword_name"},
    {"cityinfo_name_sprav", "org_id", "org_id, org_name"},
    {"cityinfo_phone_sprav", "org_id", "org_id, org_phone"},
    {"preferences", "1", "ver"},
    {"filial_source", "filial_id", "filial_id, source"},
    {"city_sprav", "1", "city_code, country_code"},
    {"filial_fold_sprav", "rowid", "rowid, filial_name, house, korpus, office"},
    {"keyword_fold_sprav", "rowid", "rowid, keyword_name"},
    {"filial_hours", "filial_id", "filial_id, weekday, from_minute, to_minute"},
};

// Tables an older import may not have yet, and how they are made.
QString createSql(const QString& table) {
    // The creation texts are trimmed because each statement must take up exactly one line of the
    // update. An empty result tells statements that there is no way to create the table here.
    if (table == QLatin1String("city_sprav"))
        return QString::fromLatin1(CCityDialling::kTableSql).trimmed();
    if (table == QLatin1String("filial_hours"))
        return CDirectorySchema::hoursTableSql().trimmed();
    // The fold tables come as one text with a statement per line. The blanks around the name keep
    // it from matching as part of a longer name.
    for (const QString& line :
         CDirectorySchema::foldTablesSql().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.contains(QLatin1Char(' ') + table + QLatin1Char(' ')))
            return line;
    return {};
}

// One SQL literal per column, joined into "(a,b,c)". A line end inside a
// text would end the statement's line, so it goes in as char(10).
QString tupleSql(const QString& columns) {
    QStringList parts;
    // The list is cut at each comma, so an entry has to be a plain column; an expression with a
    // comma in it would be torn apart.
    for (const QString& c : columns.split(QLatin1Char(','))) {
        // quote leaves numbers bare, writes NULL for null and doubles apostrophes. The replace
        // then closes the literal around a line feed: a text of a, line feed, b becomes
        // 'a'||char(10)||'b', which is still one line.
        parts
            << QStringLiteral("replace(quote(%1), char(10), '''||char(10)||''')").arg(c.trimmed());
    }
    return QStringLiteral("'(' || ") + parts.join(QStringLiteral(" || ',' || ")) +
           QStringLiteral(" || ')'");
}

// The whole content of each key in rowid order, as one text.
QString groupsSql(const char* schema, const Table& t) {
    // Rows are joined in rowid order, so a group whose rows merely changed places also counts as
    // different. With the key "1" the grouping is over a constant, and a table without rows yields
    // no group.
    return QStringLiteral("select %1, group_concat(v, ' ') from (select %1, %2 as v from %3.%4 "
                          "order by rowid) group by %1")
        .arg(QLatin1String(t.key), tupleSql(QLatin1String(t.columns)), QLatin1String(schema),
             QLatin1String(t.name));
}

void batched(const QStringList& items, int per, const QString& head, const QString& joiner,
             const QString& tail, QStringList* out) {
    // mid stops at the end of the list, so the last statement takes the remainder, and an empty
    // list adds no statement.
    for (qsizetype i = 0; i < items.size(); i += per)
        *out << head + items.mid(i, per).join(joiner) + tail;
}

// Changed groups are replaced whole. A key that is gone from the new directory gets a delete and
// no insert; a new key gets a delete that matches nothing, followed by its insert.
CDbStatus diffTable(CDatabase& db, const Table& t, QStringList* out) {
    // Keys whose rows differ, either way.
    QStringList changed;
    // The first except finds new or altered groups, the second vanished or altered ones, and union
    // lists an altered key once. With filial 5 removed, 7 altered and 9 added, the result is 5, 7,
    // 9.
    const QString sql =
        QStringLiteral("with n_g(k, v) as (%1), o_g(k, v) as (%2) "
                       "select k from (select k, v from n_g except select k, v from o_g) "
                       "union select k from (select k, v from o_g except select k, v from "
                       "n_g) order by 1;")
            .arg(groupsSql("main", t), groupsSql("o", t));
    if (CDbStatus s = db.read(sql.toUtf8(), [&](const CDbRow& row) { changed << row.text(0); });
        !s.ok())
        return s;
    if (changed.isEmpty())
        return {};
    const QString key = QLatin1String(t.key);
    const QString name = QLatin1String(t.name);
    // A table compared as a whole has no key column to delete by, so it is emptied.
    if (key == QLatin1String("1")) {
        *out << QStringLiteral("delete from %1;").arg(name);
    } else {
        batched(changed, kKeysPerStatement,
                QStringLiteral("delete from %1 where %2 in (").arg(name, key), QStringLiteral(","),
                QStringLiteral(");"), out);
    }
    // The new rows of those keys, in their order.
    if (CDbStatus s = db.run(QByteArray("create temp table if not exists changed_keys(k);"
                                        "delete from temp.changed_keys;"));
        !s.ok())
        return s;
    // The temporary table is shared by the calls for all tables on this connection, hence the
    // delete above before it is filled again. For the key "1" it holds the number 1, so the
    // condition "1 in (...)" below takes every row.
    CStatement add(db.handle(), "insert into temp.changed_keys values(?);");
    for (const QString& k : changed) {
        // A statement that has run must be reset before it can be bound again. The key is bound as
        // a number: in SQLite the text '1' would not equal the constant 1 in the query below.
        add.reset();
        if (!add.bind(1, k.toLongLong()).run())
            return add.status();
    }
    QStringList rows;
    if (CDbStatus s = db.read(
            QStringLiteral("select %1 from main.%2 where %3 in (select k from temp.changed_keys) "
                           "order by rowid;")
                .arg(tupleSql(QLatin1String(t.columns)), name, key)
                .toUtf8(),
            [&](const CDbRow& row) { rows << row.text(0); });
        !s.ok())
        return s;
    batched(rows, kRowsPerStatement,
            QStringLiteral("insert into %1(%2) values").arg(name, QLatin1String(t.columns)),
            QStringLiteral(","), QStringLiteral(";"), out);
    // For a full-text table, this insert is a command that merges the index and adds no row. It
    // follows the table's changes, so that it covers them, and is left out when nothing changed.
    static const QStringList kFullText = {
        QStringLiteral("filial_name_sprav"), QStringLiteral("keyword_sprav"),
        QString::fromLatin1(CTextFold::kNameTable), QString::fromLatin1(CTextFold::kKeywordTable)};
    if (kFullText.contains(name))
        *out << QStringLiteral("insert into %1(%1) values('optimize');").arg(name);
    return {};
}

// Every row of one statement's first column, in order.
CDbStatus texts(CDatabase& db, const QString& sql, QStringList* rows) {
    return db.read(sql.toUtf8(), [rows](const CDbRow& r) { *rows << r.text(0); });
}

// The list tables of st.db: name -> their rows in order, as one text. A list
// of tables that fails to read would drop every list table of the directory.
CDbStatus diffLists(CDatabase& db, QStringList* out) {
    QStringList oldTables;
    QStringList newTables;
    // The glob asks for a digit right after the name: rubrika12 is a list table, rubrika_sprav is
    // not.
    const QString list =
        QStringLiteral("select name from %1.sqlite_master where type = 'table' and (name glob "
                       "'rubrika[0-9]*' or name glob 'podrubrika[0-9]*') order by name;");
    if (CDbStatus s = texts(db, list.arg(QLatin1String("os")), &oldTables); !s.ok())
        return s;
    if (CDbStatus s = texts(db, list.arg(QLatin1String("ns")), &newTables); !s.ok())
        return s;
    const QSet<QString> olds(oldTables.begin(), oldTables.end());
    const QString columns =
        QStringLiteral("rate, vip, filial_id, addr_seq, metro_seq, addr_metro_seq");
    for (const QString& t : oldTables)
        if (!newTables.contains(t))
            *out << QStringLiteral("drop table st.%1;").arg(t);
    for (const QString& t : newTables) {
        // The name is split into family and number, as the creation texts need them: podrubrika12
        // gives "podrubrika" and 12.
        const QString family = t.startsWith(QLatin1String("pod")) ? QStringLiteral("podrubrika")
                                                                  : QStringLiteral("rubrika");
        const int id = t.mid(family.size()).toInt();
        QStringList rows;
        if (CDbStatus s = texts(
                db,
                QStringLiteral("select %1 from ns.%2 order by rowid;").arg(tupleSql(columns), t),
                &rows);
            !s.ok())
            return s;
        // Lists are compared in row order, so the same rows in another order are written again
        // too. Equal lists add no statement, and a table the old st.db lacks is created with its
        // index before it is filled.
        if (olds.contains(t)) {
            QStringList before;
            if (CDbStatus s = texts(db,
                                    QStringLiteral("select %1 from os.%2 order by rowid;")
                                        .arg(tupleSql(columns), t),
                                    &before);
                !s.ok())
                return s;
            if (before == rows)
                continue;
            *out << QStringLiteral("delete from st.%1;").arg(t);
        } else {
            *out << CDirectorySchema::staticTableSql(QStringLiteral("st."), family, id).trimmed();
            *out << CDirectorySchema::staticIndexSql(QStringLiteral("st."), family, id).trimmed();
        }
        // This insert names no columns, so the order of the columns text above must match the
        // order in which staticTableSql creates them.
        batched(rows, kRowsPerStatement, QStringLiteral("insert into st.%1 values").arg(t),
                QStringLiteral(","), QStringLiteral(";"), out);
    }
    return {};
}

} // namespace

namespace CUpdateWriter {

// Statements are appended as they are found, so after a failure *out may hold a part of the update
// and must not be used.
bool statements(const QString& oldDir, const QString& newDir, QStringList* out, QString* error) {
    // The new directory is the connection's main file; the rest are attached.
    CDatabase db;
    const QString newMain = QDir(newDir).filePath(QStringLiteral("test.db"));
    if (!db.open(newMain)) {
        *error = QStringLiteral("%1: %2").arg(newMain, db.lastError());
        return false;
    }
    // The file is looked for first, since attaching a missing path can create an empty database,
    // which would then pass for a directory without tables.
    const auto attach = [&](const QString& dir, const char* file, const char* as) {
        const QString path = QDir(dir).filePath(QLatin1String(file));
        if (!QFile::exists(path)) {
            *error = QStringLiteral("%1: no such file").arg(path);
            return false;
        }
        if (CDbStatus s = db.run(QStringLiteral("attach database %1 as %2;")
                                     .arg(CDatabase::literal(path), QLatin1String(as))
                                     .toUtf8());
            !s.ok()) {
            *error = QStringLiteral("%1: %2").arg(path, s.message);
            return false;
        }
        return true;
    };
    if (!attach(oldDir, "test.db", "o") || !attach(oldDir, "st.db", "os") ||
        !attach(newDir, "st.db", "ns"))
        return false;
    for (const Table& t : kTables) {
        // A table the older directory lacks is made and filled whole: its
        // empty twin in a temporary schema stands for the old one.
        const QString name = QLatin1String(t.name);
        // The counts are taken from copies of this template, since replace changes the array it is
        // called on.
        const QByteArray has = "select count(*) from %1.sqlite_master where name = '%2';";
        const CDbValue<int> inOld =
            db.readInt(QByteArray(has).replace("%1", "o").replace("%2", t.name));
        const CDbValue<int> inNew =
            db.readInt(QByteArray(has).replace("%1", "main").replace("%2", t.name));
        const CDbStatus known = inOld.ok() ? inNew.status() : inOld.status();
        if (!known.ok()) {
            *error = QStringLiteral("%1: %2").arg(name, known.message);
            return false;
        }
        // All rows of such a table are new, so they are written without a comparison. Other tables
        // go to diffTable, which reads both sides.
        if (inOld.value() <= 0 && inNew.value() > 0 && !createSql(name).isEmpty()) {
            *out << createSql(name);
            QStringList rows;
            if (CDbStatus s = texts(db,
                                    QStringLiteral("select %1 from main.%2 order by rowid;")
                                        .arg(tupleSql(QLatin1String(t.columns)), name),
                                    &rows);
                !s.ok()) {
                *error = QStringLiteral("%1: %2").arg(name, s.message);
                return false;
            }
            batched(rows, kRowsPerStatement,
                    QStringLiteral("insert into %1(%2) values").arg(name, QLatin1String(t.columns)),
                    QStringLiteral(","), QStringLiteral(";"), out);
            continue;
        }
        if (CDbStatus s = diffTable(db, t, out); !s.ok()) {
            *error = QStringLiteral("%1: %2").arg(QLatin1String(t.name), s.message);
            return false;
        }
    }
    if (!CMapUpdate::statements(db, out)) {
        *error = QStringLiteral("map: %1").arg(db.lastError());
        return false;
    }
    if (CDbStatus s = diffLists(db, out); !s.ok()) {
        *error = QStringLiteral("st.db: %1").arg(s.message);
        return false;
    }
    return true;
}

bool write(const QString& oldDir, const QString& newDir, const QString& file, int* count,
           QString* error) {
    // *count is the number of real differences: it stays 0 when the file gets the placeholder
    // statement below.
    QStringList lines;
    if (!statements(oldDir, newDir, &lines, error))
        return false;
    *count = static_cast<int>(lines.size());
    // An update with nothing to do still needs a statement: a count of 0
    // marks a damaged file.
    if (lines.isEmpty())
        lines << QStringLiteral("select 1;");
    // The size is taken before the line is added, so the count leaves itself out: three statements
    // make four lines, the first being "3".
    lines.prepend(QString::number(lines.size()));
    // QSaveFile moves the finished file into place at commit, so a failure before that leaves an
    // existing update as it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(CUpdateFile::encode(lines)) < 0 ||
        !out.commit()) {
        *error = QStringLiteral("%1: %2").arg(file, out.errorString());
        return false;
    }
    return true;
}

} // namespace CUpdateWriter
