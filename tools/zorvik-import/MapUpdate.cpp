#include "MapUpdate.h"

#include "data/Database.h"
#include "data/MapWriter.h"
#include "data/Statement.h"

#include <cmath>
#include <optional>

namespace {

constexpr int kPerStatement = 100;
constexpr int kKeysPerStatement = 500;

// How many map_feature tables the schema has: 0 or 1.
CDbValue<int> maps(CDatabase& db, const char* schema) {
    return db.readInt(QStringLiteral("select count(*) from %1.sqlite_master where name = "
                                     "'map_feature';")
                          .arg(QLatin1String(schema))
                          .toUtf8());
}

void batched(const QStringList& items, int per, const QString& head, const QString& tail,
             QStringList* out) {
    for (qsizetype i = 0; i < items.size(); i += per)
        *out << head + items.mid(i, per).join(QLatin1Char(',')) + tail;
}

// The statements split at their ends, each with its own semicolon.
QStringList split(const char* sql) {
    QStringList out;
    for (const QString& s : QString::fromUtf8(sql).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << s.trimmed() + QLatin1Char(';');
    return out;
}

// A value's literal; a line end inside a text would end the update's line.
const char* kText = "replace(quote(%1), char(10), '''||char(10)||''')";

// The index rows of the changed features, as values. The index keeps
// single-precision boxes and widens any value that is not one exactly: each
// bound is written a quarter of a step inward of its stored value, which
// reads back as that very value. False when they do not read.
bool indexRows(CDatabase& db, QStringList& rows) {
    CStatement index(db, "select id, min_x, max_x, min_y, max_y, min_z, max_z from main.map_index "
                         "where id in (select id from temp.map_changed) order by id;");
    const auto bound = [](double v, bool lower) {
        const float f = static_cast<float>(v);
        const double step =
            static_cast<double>(std::nextafter(f, lower ? HUGE_VALF : -HUGE_VALF)) - f;
        return QString::number(static_cast<double>(f) + step / 4, 'g', 17);
    };
    while (index.step()) {
        rows << QStringLiteral("(%1,%2,%3,%4,%5,%6,%7)")
                    .arg(index.text(0), bound(index.toDouble(1), true),
                         bound(index.toDouble(2), false), bound(index.toDouble(3), true),
                         bound(index.toDouble(4), false), QString::number(index.toInt(5)),
                         QString::number(index.toInt(6)));
    }
    return !index.failed();
}

// The map's box as a row of values, every digit (SQLite's own formatting
// keeps fewer than a double needs); empty without a box. A box that does
// not read is no missing box: nothing.
std::optional<QString> extent(CDatabase& db, const char* schema) {
    CStatement box(db,
                   QByteArray("select min_x, min_y, max_x, max_y from ") + schema + ".map_extent;");
    QStringList values;
    if (box.step())
        for (int i = 0; i < 4; ++i)
            values << QString::number(box.toDouble(i), 'g', 17);
    if (box.failed())
        return std::nullopt;
    return values.isEmpty() ? QString() : QStringLiteral("(%1)").arg(values.join(','));
}

} // namespace

namespace CMapUpdate {

bool statements(CDatabase& db, QStringList* out) {
    const CDbValue<int> freshMaps = maps(db, "main");
    const CDbValue<int> oldMaps = maps(db, "o");
    // Not knowing whether either directory has a map is no reason to drop
    // one or to write it whole.
    if (!freshMaps.ok() || !oldMaps.ok())
        return false;
    const bool fresh = freshMaps.value() > 0;
    const bool old = oldMaps.value() > 0;
    if (!fresh) {
        if (old)
            *out << split(CMapWriter::kDropSql);
        return true;
    }
    if (!db.run(QByteArray("create temp table if not exists map_changed(id integer primary key);"
                           "delete from temp.map_changed;"))
             .ok())
        return false;
    QByteArray changed;
    if (old) {
        changed = "insert or ignore into temp.map_changed "
                  "select id from (select * from main.map_feature except select * from "
                  "o.map_feature) union select id from (select * from o.map_feature except "
                  "select * from main.map_feature) union "
                  "select id from (select * from main.map_index except select * from "
                  "o.map_index) union select id from (select * from o.map_index except "
                  "select * from main.map_index);";
    } else {
        *out << split(CMapWriter::kSchemaSql);
        changed = "insert into temp.map_changed select id from main.map_feature;";
    }
    if (!db.run(changed).ok())
        return false;
    QStringList ids;
    if (!db.read(QByteArray("select id from temp.map_changed order by id;"), [&](const CDbRow& r) {
               ids << r.text(0);
           }).ok())
        return false;
    if (old) {
        for (const char* table : {"map_feature", "map_index"})
            batched(ids, kKeysPerStatement,
                    QStringLiteral("delete from %1 where id in (").arg(QLatin1String(table)),
                    QStringLiteral(");"), out);
    }
    QStringList rows;
    const QString name = QString::fromLatin1(kText).arg(QStringLiteral("name"));
    if (!db.read(QStringLiteral("select '(' || id || ',' || kind || ',' || cls || ',' || %1 || "
                                "',' || quote(geom) || ')' from main.map_feature where id in "
                                "(select id from temp.map_changed) order by id;")
                     .arg(name)
                     .toUtf8(),
                 [&](const CDbRow& r) { rows << r.text(0); })
             .ok())
        return false;
    batched(rows, kPerStatement,
            QStringLiteral("insert into map_feature(id, kind, cls, name, geom) values"),
            QStringLiteral(";"), out);
    rows.clear();
    if (!indexRows(db, rows))
        return false;
    batched(rows, kPerStatement, QStringLiteral("insert into map_index values"),
            QStringLiteral(";"), out);

    const std::optional<QString> nowBox = extent(db, "main");
    const std::optional<QString> beforeBox = old ? extent(db, "o") : QString();
    if (!nowBox || !beforeBox)
        return false;
    const QString& now = *nowBox;
    const QString& before = *beforeBox;
    if (now != before) {
        if (old)
            *out << QStringLiteral("delete from map_extent;");
        if (!now.isEmpty())
            *out << QStringLiteral("insert into map_extent values%1;").arg(now);
    }
    return true;
}

} // namespace CMapUpdate
