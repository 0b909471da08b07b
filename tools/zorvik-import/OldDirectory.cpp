/*
 * Loads the name-to-id maps of an existing directory and the highest id of each kind, from which
 * new ids can continue. After checking that the folder holds an imported directory, read() sends
 * its queries through one CIdReader, which goes on after a failed query but keeps the failure.
 * That is why the result is tested once, after the last query; when read() returns false, the
 * fields may be partly filled.
 */
#include "OldDirectory.h"

#include "data/Database.h"
#include "data/FirstFailure.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Reads the older directory. The first read that fails is kept: ids
// continued from a directory read in part would be given twice.
class CIdReader {
public:
    explicit CIdReader(CDatabase& db) : m_db(db) {}

    // Fills map from a two-column query (name, id) and returns the highest id.
    int ids(const char* sql, QHash<QString, int>& map) {
        int most = 0;
        keep(m_db.read(QByteArray(sql), [&](const CDbRow& row) {
            const int id = row.text(1).toInt();
            // A repeated name keeps the id of its last row, while most still counts each row:
            // ("a", 7) then ("a", 3) maps "a" to 3 and returns 7, so 7 is not given out again.
            map.insert(row.text(0), id);
            most = std::max(most, id);
        }));
        return most;
    }
    // One number: the last row's first column, 0 without a row.
    int number(const char* sql) {
        const CDbValue<int> value = m_db.readInt(QByteArray(sql));
        keep(value.status());
        return value.value();
    }
    const CDbStatus& failure() const { return m_failures.failure(); }

private:
    void keep(const CDbStatus& status) { m_failures.keep(status); }

    // Held by reference, so the database must outlive the reader.
    CDatabase& m_db;
    CDbFirstFailure m_failures;
};

} // namespace

bool OldDirectory::read(const QString& dir, QString* error) {
    const QString file = QDir(dir).filePath(QStringLiteral("test.db"));
    if (!QFileInfo::exists(file) ||
        !QFileInfo::exists(QDir(dir).filePath(QStringLiteral("st.db")))) {
        *error = QStringLiteral("%1: no directory here (test.db and st.db)").arg(dir);
        return false;
    }
    CDatabase db;
    if (!db.open(file)) {
        *error = QStringLiteral("%1: cannot open: %2").arg(file, db.lastError());
        return false;
    }
    const CDbValue<int> sourced =
        db.readInt("select count(*) from sqlite_master where name = 'filial_source';");
    if (!sourced.ok()) {
        *error = QStringLiteral("%1: cannot read: %2").arg(file, sourced.status().message);
        return false;
    }
    if (sourced.value() != 1) {
        *error = QStringLiteral("%1: not made by zorvik-import (no filial_source table)").arg(file);
        return false;
    }
    CIdReader r(db);
    maxFilial = r.ids("select source, filial_id from filial_source;", filialBySource);
    // The highest id is ignored here because the join sees only organisations of filials with a
    // source; maxOrg comes from the full name table below.
    r.ids("select s.source, f.org_id from filial_source s inner join filial_sprav f on "
          "(s.filial_id = f.filial_id);",
          orgBySource);
    maxOrg = r.number("select max(org_id) from org_name_sprav;");
    // Filials without a source occupy ids too: with 40 the highest in filial_source and 42 in
    // filial_sprav, maxFilial becomes 42.
    maxFilial = std::max(maxFilial, r.number("select max(filial_id) from filial_sprav;"));
    maxRubric = r.ids("select rubrika_name, rubrika_id from rubrika_sprav;", rubricByName);
    // The key built in SQL must match subrubricKey() character for character: rubric 12, brand 1
    // and name "Tea" give "12bTea".
    maxSubrubric = r.ids("select rubrika_id || case pdrubrika_is_brand when 1 then 'b' else "
                         "'s' end || podrubrika_name, podrubrika_id from podrubrika_sprav;",
                         subrubricByKey);
    maxKeyword = r.ids("select keyword_name, rowid from keyword_sprav;", keywordByName);
    // The query leaves out street id 1, so without other streets ids() returns 0; the lower bound
    // of 1 keeps that id from counting as free.
    maxStreet = std::max(
        1, r.ids("select s.street_name || char(9) || p.street_prefix_name, s.street_id from "
                 "streets_sprav s inner join street_prefix_sprav p on (s.street_prefix = "
                 "p.street_prefix_id) where s.street_id > 1;",
                 streetByKey));
    maxKind =
        r.ids("select street_prefix_name, street_prefix_id from street_prefix_sprav;", kindByName);
    maxStation = r.ids("select metro_name, metro_id from metro_sprav;", stationByName);
    maxService = r.ids("select org_name, org_id from cityinfo_name_sprav;", serviceByName);
    version = r.number("select max(ver) from preferences;");
    if (!r.failure().ok()) {
        *error = QStringLiteral("%1: cannot read: %2").arg(file, r.failure().message);
        return false;
    }
    return true;
}
