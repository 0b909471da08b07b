#include "OldDirectory.h"

#include "data/Database.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Fills map from a two-column query (name, id) and returns the highest id.
int readIds(CDatabase& db, const char* sql, QHash<QString, int>& map) {
    int most = 0;
    db.exec(QByteArray(sql), [&](const CDbRow& row) {
        const int id = row.text(1).toInt();
        map.insert(row.text(0), id);
        most = std::max(most, id);
    });
    return most;
}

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
    if (db.queryInt("select count(*) from sqlite_master where name = 'filial_source';", 0) != 1) {
        *error = QStringLiteral("%1: not made by zorvik-import (no filial_source table)").arg(file);
        return false;
    }
    maxFilial = readIds(db, "select source, filial_id from filial_source;", filialBySource);
    readIds(db,
            "select s.source, f.org_id from filial_source s inner join filial_sprav f on "
            "(s.filial_id = f.filial_id);",
            orgBySource);
    maxOrg = db.queryInt("select max(org_id) from org_name_sprav;", 0);
    maxFilial = std::max(maxFilial, db.queryInt("select max(filial_id) from filial_sprav;", 0));
    maxRubric = readIds(db, "select rubrika_name, rubrika_id from rubrika_sprav;", rubricByName);
    maxSubrubric = readIds(db,
                           "select rubrika_id || case pdrubrika_is_brand when 1 then 'b' else "
                           "'s' end || podrubrika_name, podrubrika_id from podrubrika_sprav;",
                           subrubricByKey);
    maxKeyword = readIds(db, "select keyword_name, rowid from keyword_sprav;", keywordByName);
    maxStreet = std::max(
        1, readIds(db,
                   "select s.street_name || char(9) || p.street_prefix_name, s.street_id from "
                   "streets_sprav s inner join street_prefix_sprav p on (s.street_prefix = "
                   "p.street_prefix_id) where s.street_id > 1;",
                   streetByKey));
    maxKind = readIds(db, "select street_prefix_name, street_prefix_id from street_prefix_sprav;",
                      kindByName);
    maxStation = readIds(db, "select metro_name, metro_id from metro_sprav;", stationByName);
    maxService = readIds(db, "select org_name, org_id from cityinfo_name_sprav;", serviceByName);
    version = db.queryInt("select max(ver) from preferences;", 0);
    return true;
}
