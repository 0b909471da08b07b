/*
 * Compares the open directory with a reference built in memory from the program's own schema, and
 * collects what is absent or of the wrong kind. The main tables come first; the list tables of st
 * follow, their names derived from the rubric rows. Both go through the same per-table test, fed
 * by one scan of the file's sqlite_master. A failed read ends the check and is kept apart from the
 * list of missing names.
 */
#include "data/DirectoryCheck.h"

#include "data/Database.h"
#include "data/DirectorySchema.h"

#include <QHash>
#include <QSet>
#include <sqlite3.h>

namespace {

struct Table {
    const char* name;
    bool fullText;
};

// The directory's tables, as its schema makes them; each is read somewhere.
constexpr Table kMainTables[] = {
    {"filial_sprav", false},
    {"filial_name_sprav", true},
    {"org_name_sprav", false},
    {"streets_sprav", false},
    {"street_prefix_sprav", false},
    {"metro_sprav", false},
    {"phone_sprav", false},
    {"coord_sprav", false},
    {"rubrika_sprav", false},
    {"podrubrika_sprav", false},
    {"filial_podrubrika_sprav", false},
    {"rate_sprav", false},
    {"keyword_sprav", true},
    {"filial_keyword_sprav", false},
    {"cityinfo_name_sprav", false},
    {"cityinfo_phone_sprav", false},
};

// The columns of a list table that the lists read.
const QStringList kListColumns = {QStringLiteral("rate"), QStringLiteral("vip"),
                                  QStringLiteral("filial_id")};

// Serves a single run: m_result gathers findings from every step and is not reset.
class CChecker {
public:
    explicit CChecker(CDatabase& db) : m_db(db) {}

    bool read(const QByteArray& sql, const CDatabase::RowCallback& onRow) {
        // The first failure sticks: later reads are not tried, so its code and message are not
        // overwritten.
        if (!m_result.read.ok())
            return false;
        m_result.read = m_db.read(sql, onRow);
        return m_result.read.ok();
    }

    // The columns each table of the reference schema declares.
    QHash<QString, QStringList> referenceColumns() {
        // If the reference cannot be built the map stays empty, and the main tables are then
        // tested for presence and kind, not for columns.
        QHash<QString, QStringList> columns;
        sqlite3* ref = nullptr;
        if (sqlite3_open_v2(":memory:", &ref, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY,
                            nullptr) == SQLITE_OK &&
            sqlite3_exec(ref, CDirectorySchema::mainTablesSql().toUtf8().constData(), nullptr,
                         nullptr, nullptr) == SQLITE_OK) {
            for (const Table& t : kMainTables) {
                sqlite3_stmt* stmt = nullptr;
                const QByteArray sql = QByteArray("pragma table_info(") + t.name + ");";
                if (sqlite3_prepare_v2(ref, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK)
                    while (sqlite3_step(stmt) == SQLITE_ROW)
                        columns[QString::fromLatin1(t.name)] << QString::fromUtf8(
                            reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
                sqlite3_finalize(stmt);
            }
        }
        // Needed even when opening failed, as SQLite may hand back a handle then; closing null
        // does nothing.
        sqlite3_close(ref);
        return columns;
    }

    // Tables, views and triggers of one file, by lower-case name.
    struct Entry {
        QString type;
        QString sql;
    };
    // A trigger is filed under the table it fires on, not under its own name, so that a table's
    // test can find it. Names are lowered because SQLite matches them without regard to ASCII
    // case. Indexes land in the map too and are told apart by their type.
    bool objects(const char* schema, QHash<QString, Entry>& out, QSet<QString>& triggered) {
        return read(QByteArray("select type, name, tbl_name, sql from ") + schema +
                        ".sqlite_master;",
                    [&](const CDbRow& row) {
                        const QString type = row.text(0);
                        if (type == QLatin1String("trigger"))
                            triggered << row.text(2).toLower();
                        else
                            out[row.text(1).toLower()] = {type, row.text(3)};
                    });
    }

    void table(const char* schema, const QString& name, const QHash<QString, Entry>& objects,
               const QSet<QString>& triggered, bool fullText, const QStringList& columns) {
        const QString shown =
            qstrcmp(schema, "main") == 0 ? name : QString::fromLatin1(schema) + '.' + name;
        const auto it = objects.find(name.toLower());
        if (it == objects.end()) {
            m_result.missing << shown;
            return;
        }
        // The stored SQL keeps its creator's spacing and case; simplified() and toLower() make
        // "USING  FTS4" match "using fts4".
        const QString sql = it->sql.simplified().toLower();
        const bool isFullText =
            sql.contains(QLatin1String("using fts3")) || sql.contains(QLatin1String("using fts4"));
        // A wrong kind is reported once under the table's name, and its columns are not looked at.
        if (it->type != QLatin1String("table") || isFullText != fullText ||
            triggered.contains(name.toLower())) {
            m_result.missing << shown;
            return;
        }
        QSet<QString> have;
        if (!read(QByteArray("pragma ") + schema + ".table_info(\"" + name.toUtf8() + "\");",
                  [&](const CDbRow& row) { have << row.text(1).toLower(); }))
            return;
        // A missing column is named with its table: without "vip", the list table rubrika7 in st
        // gives "st.rubrika7.vip".
        for (const QString& c : columns)
            if (!have.contains(c.toLower()))
                m_result.missing << shown + '.' + c;
    }

    CDirectoryCheck run() {
        const QHash<QString, QStringList> columns = referenceColumns();
        QHash<QString, Entry> mainObjects;
        QSet<QString> mainTriggered;
        if (!objects("main", mainObjects, mainTriggered))
            return m_result;
        for (const Table& t : kMainTables) {
            const QString name = QString::fromLatin1(t.name);
            table("main", name, mainObjects, mainTriggered, t.fullText, columns.value(name));
        }
        // The list names below are read from rubrika_sprav and podrubrika_sprav; were one of them
        // absent, the select would fail and pass for an unreadable file instead of a missing
        // table.
        if (!m_result.ok())
            return m_result;
        QHash<QString, Entry> stObjects;
        QSet<QString> stTriggered;
        if (!objects("st", stObjects, stTriggered))
            return m_result;
        QStringList lists;
        // Rubric id 7 gives the name "rubrika7". The order is that of text, so "rubrika10" comes
        // before "rubrika2". Names are gathered first and tested afterwards, which keeps the
        // table_info reads out of the row callback.
        if (!read("select 'rubrika' || a.rubrika_id from rubrika_sprav a order by 1;",
                  [&](const CDbRow& row) { lists << row.text(0); }) ||
            !read("select 'podrubrika' || a.podrubrika_id from podrubrika_sprav a order by 1;",
                  [&](const CDbRow& row) { lists << row.text(0); }))
            return m_result;
        for (const QString& name : lists)
            table("st", name, stObjects, stTriggered, false, kListColumns);
        return m_result;
    }

private:
    CDatabase& m_db;
    CDirectoryCheck m_result;
};

} // namespace

CDirectoryCheck CDirectoryCheck::run(CDatabase& db) {
    return CChecker(db).run();
}
