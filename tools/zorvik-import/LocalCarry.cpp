/*
 * Moves the user's rows out of a replaced local.db by translating their ids in two steps: read()
 * joins each row with the attached old directory to get the filial's source and the rubric's name,
 * and applyTo() looks these up in the new city. The rows wait in m_rows between the calls, so the
 * order is read(), applyTo(), write(), with summary() after applyTo() has counted. A row starts
 * with newFilial 0 and write() skips such rows, so without applyTo() nothing would be inserted.
 */
#include "LocalCarry.h"

#include "data/Database.h"
#include "data/Statement.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <sqlite3.h>

namespace {

// One user table and the query that reads it. The left joins keep a row whose filial or rubric the
// old directory does not know, so that it is counted as lost and does not just vanish.
struct Source {
    const char* table;
    const char* sql; // source, value, vip (or rubric name), in the journal's order
};

// Every table the user's rows live in, read by the old ids' meaning.
constexpr Source kSources[] = {
    {"mem_sprav", "select s.source, t.seq, t.vip from main.mem_sprav t left join "
                  "old.filial_source s on (s.filial_id = t.filial_id) order by t.rowid;"},
    {"last_sprav", "select s.source, t.seq, t.vip from main.last_sprav t left join "
                   "old.filial_source s on (s.filial_id = t.filial_id) order by t.rowid;"},
    {"notes_change_sprav", "select s.source, t.notes, 0 from main.notes_change_sprav t left "
                           "join old.filial_source s on (s.filial_id = t.filial_id) order by "
                           "t.rowid;"},
    {"rate_change_sprav",
     "select s.source, t.rate, k.rubrika_name from main.rate_change_sprav t left join "
     "old.filial_source s on (s.filial_id = t.filial_id) left join old.rubrika_sprav k on "
     "(k.rubrika_id = t.rubrika_id) order by t.rowid;"},
};

// The sources that hold rows; false when local.db cannot be read.
bool findPresent(CDatabase& db, QList<const Source*>* present) {
    for (const Source& s : kSources) {
        int n = 0;
        if (!db.read(CDatabase::format("select count(*) from main.sqlite_master where type = "
                                       "'table' and name = '%s';",
                                       s.table),
                     [&](const CDbRow& row) { n = row.toInt(0); })
                 .ok())
            return false;
        int rows = 0;
        // An absent table leaves rows at 0 and is passed over like an empty one; counting it
        // without the check of n would be an SQL error and make the whole file look unreadable.
        if (n > 0 && !db.read(CDatabase::format("select count(*) from main.%s;", s.table),
                              [&](const CDbRow& row) { rows = row.toInt(0); })
                          .ok())
            return false;
        if (rows > 0)
            *present << &s;
    }
    return true;
}

// The directory beside local.db attached as "old", when zorvik-import made
// it: the old ids mean something only through the objects the import made
// them for.
bool attachImported(CDatabase& db, const QString& main) {
    CStatement attach(db, "attach database ?1 as old;");
    int sources = 0;
    // The file is checked first because SQLite's attach can create a missing database instead of
    // failing. Both tables must be found: with filial_source alone, sources is 1 and the result is
    // false.
    return QFileInfo(main).isFile() && attach.bind(1, main).run() &&
           db.read("select count(*) from old.sqlite_master where type = 'table' and name in "
                   "('filial_source', 'rubrika_sprav');",
                   [&](const CDbRow& row) { sources = row.toInt(0); })
               .ok() &&
           sources == 2;
}

} // namespace

bool CLocalCarry::read(const QString& dir, QString* error) {
    const QString local = QDir(dir).filePath(QStringLiteral("local.db"));
    const QString main = QDir(dir).filePath(QStringLiteral("test.db"));
    if (!QFileInfo::exists(local))
        return true;
    CDatabase db;
    const auto unreadable = [&](const QString& why) {
        *error = QStringLiteral("%1 cannot be read (%2), so the favourites, history, notes and "
                                "ratings in it cannot be carried over; --replace-local replaces "
                                "it with an empty one")
                     .arg(local, why);
        return false;
    };
    if (!db.open(local))
        return unreadable(db.lastError());
    QList<const Source*> present;
    if (!findPresent(db, &present))
        return unreadable(db.lastError());
    // Tested before the attach, so that a directory of another origin makes read() fail only when
    // there are rows to carry.
    if (present.isEmpty())
        return true;
    if (!attachImported(db, main)) {
        *error = QStringLiteral("%1 holds favourites, history, notes or ratings, but the "
                                "directory beside it was not made by zorvik-import, so they "
                                "cannot be carried over; --replace-local replaces it with an "
                                "empty one")
                     .arg(local);
        return false;
    }
    for (const Source* s : present) {
        // The offset in kSources serves as the enum value, so both must list the tables in the
        // same order, as must kInserts in write(): the third entry, notes_change_sprav, has offset
        // 2, which is Notes.
        const Table table = static_cast<Table>(s - kSources);
        if (!db.read(QByteArray(s->sql), [&](const CDbRow& row) {
                   Row r;
                   r.table = table;
                   r.source = row.text(0);
                   // A null note stays an invalid QVariant, so that write() can bind null again
                   // and not an empty text.
                   if (table == Notes)
                       r.a = row.isNull(1) ? QVariant() : QVariant(row.text(1));
                   else
                       r.a = row.toInt(1);
                   if (table == Ratings)
                       r.rubric = row.isNull(2) ? QString() : row.text(2);
                   else
                       r.vip = VipRules::fromNumber(row.toInt(2));
                   m_rows << r;
               }).ok())
            return unreadable(db.lastError());
    }
    return true;
}

// Each row copies the id of the filial with its source, so the city's ids must be final before
// this call.
void CLocalCarry::applyTo(DirCity& city) {
    QHash<QString, int> bySource;
    for (size_t i = 0; i < city.filials.size(); ++i)
        if (!city.filials[i].source.isEmpty())
            bySource.insert(city.filials[i].source, static_cast<int>(i));
    QHash<QString, int> rubricByName;
    for (const DirRubric& r : city.rubrics)
        rubricByName.insert(r.name, r.id);
    for (Row& r : m_rows) {
        const int at = r.source.isEmpty() ? -1 : bySource.value(r.source, -1);
        DirFilial* f = at < 0 ? nullptr : &city.filials[static_cast<size_t>(at)];
        bool carried = f != nullptr;
        // Rows come in rowid order, so of several notes for one filial the last one stays; a null
        // note leaves the text empty.
        if (f && r.table == Notes)
            f->notes = r.a.toString();
        if (f && r.table == Ratings) {
            // A rating lives in a rubric the filial is still in.
            carried = false;
            // 0 means no rubric, whether the old name was missing or the new city lacks it. If a
            // rubric had id 5 and now has 8, the rate goes to the filial's entry for 8; without
            // such an entry the row counts as lost.
            r.newRubric = r.rubric.isNull() ? 0 : rubricByName.value(r.rubric, 0);
            for (auto& [rubric, rate] : f->rates)
                if (r.newRubric != 0 && rubric == r.newRubric) {
                    rate = r.a.toInt();
                    carried = true;
                }
        }
        r.newFilial = carried ? f->id : 0;
        ++(carried ? m_carried : m_lost)[r.table];
    }
}

bool CLocalCarry::write(const QString& localDb, QString* error) {
    CDatabase db;
    const auto failed = [&] {
        *error = QStringLiteral("cannot carry the user's data into %1: %2")
                     .arg(localDb, db.lastError().isEmpty() ? QStringLiteral("write failed")
                                                            : db.lastError());
        return false;
    };
    // All inserts share one transaction: a failure returns before the commit, and SQLite drops
    // uncommitted rows when the connection closes.
    if (!db.open(localDb) || !db.run(QByteArray("begin;")).ok())
        return failed();
    static const char* const kInserts[] = {
        "insert into main.mem_sprav(filial_id, seq, vip) values (?1, ?2, ?3);",
        "insert into main.last_sprav(filial_id, seq, vip) values (?1, ?2, ?3);",
        "insert into main.notes_change_sprav(filial_id, notes) values (?1, ?2);",
        "insert into main.rate_change_sprav(filial_id, rate, rubrika_id) values (?1, ?2, ?3);",
    };
    for (const Row& r : m_rows) {
        if (r.newFilial == 0)
            continue;
        CStatement st(db, kInserts[r.table]);
        st.bind(1, r.newFilial);
        if (r.table == Notes)
            r.a.isNull() ? (void)st.bindNull(2) : (void)st.bind(2, r.a.toString());
        else
            st.bind(2, r.a.toInt());
        // The third parameter depends on the table: the new rubric id for a rating, the vip number
        // for favourites and history, and none for notes, whose insert has two.
        if (r.table == Ratings)
            st.bind(3, r.newRubric);
        else if (r.table != Notes)
            st.bind(3, VipRules::number(r.vip));
        if (!st.run())
            return failed();
    }
    if (!db.run(QByteArray("commit;")).ok())
        return failed();
    db.close();
    return true;
}

QString CLocalCarry::summary() const {
    if (m_rows.isEmpty())
        return {};
    // Losses are given as one figure: 2 lost favourites and 1 lost rating show as 3.
    int lost = 0;
    for (int n : m_lost)
        lost += n;
    return QStringLiteral("  carried over from the local.db replaced: %1 favourites, %2 history "
                          "entries, %3 notes, %4 ratings; not carried (their filial or rubric "
                          "is gone): %5\n")
        .arg(m_carried[Favourites])
        .arg(m_carried[History])
        .arg(m_carried[Notes])
        .arg(m_carried[Ratings])
        .arg(lost);
}
