/*
 * Turns features into map tables and checks the bounds of maps already stored. rowsOf() makes up
 * to one row per zoom band, and write() encodes each row, stores it with its index box under the
 * same id and gathers the overall box. The write() that takes a path wraps this in a transaction,
 * while the one that takes a handle leaves the transaction to its caller. guard() adds triggers
 * that refuse rows beyond the limits, and checkBounds() looks for such rows in an existing
 * database, scanning the features when their triggers are absent.
 */
#include "data/MapWriter.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <initializer_list>
#include <sqlite3.h>
#include <utility>

using namespace MapModel;

namespace CMapWriter {

namespace {

double worldPixels(int zoom) {
    // The world is 256 pixels wide at zoom 0 and doubles with each zoom: 131072 pixels at zoom 9,
    // 33554432 at zoom 17.
    return 256.0 * static_cast<double>(1 << zoom);
}

struct Box {
    // The limits start reversed and outside the world's 0..1, so the first point in the square
    // sets all four. Until then maxX is below minX, which is how empty() knows.
    double minX = 2, minY = 2, maxX = -1, maxY = -1;
    void add(const Point& p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // The added box must hold at least one point. The starting values of an empty one would be
    // taken for real corners and spoil the result.
    void add(const Box& b) {
        add(Point{b.minX, b.minY});
        add(Point{b.maxX, b.maxY});
    }
    bool empty() const { return maxX < minX; }
};

Box boxOf(const std::vector<Point>& points) {
    Box b;
    for (const Point& p : points)
        b.add(p);
    return b;
}

bool isArea(int kind) {
    return kind == Water || kind == Park || kind == Building;
}

class CStmt {
public:
    // A statement that fails to prepare leaves m_stmt null, which callers can test through get().
    CStmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~CStmt() { sqlite3_finalize(m_stmt); }
    CStmt(const CStmt&) = delete;
    CStmt& operator=(const CStmt&) = delete;
    sqlite3_stmt* get() const { return m_stmt; }
    bool run() {
        const int rc = sqlite3_step(m_stmt);
        // The reset allows another run but keeps the bound values, so a caller reusing the
        // statement must bind afresh whatever changes, nulls included.
        sqlite3_reset(m_stmt);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// Call this before another SQLite call on the handle, which could replace the message. The
// constant false lets a caller report and return in one line.
bool fail(sqlite3* db, QString* error) {
    *error = QStringLiteral("map: %1").arg(QString::fromUtf8(sqlite3_errmsg(db)));
    return false;
}

} // namespace

std::vector<Row> rowsOf(const Feature& f) {
    std::vector<Row> rows;
    if (f.points.empty())
        return rows;
    const int first = firstZoom(f.kind, f.cls);
    const Box box = boxOf(f.points);
    const auto& all = bands();
    for (size_t b = 0; b < all.size(); ++b) {
        const Band band = all[b];
        // The band ends before the feature is first drawn. Grass starts at zoom 13, so the bands
        // 7..9 and 10..12 are passed over.
        if (band.maxZoom < first)
            continue;
        const double px = 1.0 / worldPixels(band.maxZoom);
        // Smaller than a pixel or two at the band's finest zoom: not drawn.
        const double least = isArea(f.kind) ? 1.5 * px : 0.75 * px;
        // Both sides must be short for a feature to be dropped, so a long thin one stays. A
        // station is a point without extent and would otherwise never be stored.
        if (f.kind != Station && box.maxX - box.minX < least && box.maxY - box.minY < least)
            continue;
        // Half a pixel of the finest zoom at scale 2.
        std::vector<Point> points = simplify(f.points, 0.25 * px);
        // Fewer than three points enclose no area. A finer band has a smaller tolerance and may
        // still keep the shape.
        if (isArea(f.kind) && points.size() < 3)
            continue;
        // A feature may start inside a band: a tertiary road begins at 11, so its row for the band
        // 10..12 covers 11..12.
        const int minZoom = std::max(band.minZoom, first);
        // When the next band gives the same points, the previous row is stretched instead of
        // stored again. A straight road of two points that is drawn from zoom 7 and long enough
        // for the first band ends as one row for 7..17. The zoom test ensures that the joined
        // range has no hole.
        if (!rows.empty() && rows.back().points.size() == points.size() &&
            rows.back().maxZoom == minZoom - 1 &&
            std::equal(points.begin(), points.end(), rows.back().points.begin(),
                       [](const Point& p, const Point& q) { return p.x == q.x && p.y == q.y; })) {
            rows.back().maxZoom = band.maxZoom;
            continue;
        }
        // Four ids are set aside per feature, one for each band: feature 25 owns 100 to 103. A
        // fifth band would run into the next feature's ids. A stretched row keeps the id of the
        // band it started in.
        rows.push_back(
            {f.id * 4 + static_cast<std::int64_t>(b), minZoom, band.maxZoom, std::move(points)});
    }
    return rows;
}

namespace {

// The causes an update is refused with, in the words of its messages.
constexpr const char* kTooLarge = "строка карты больше допустимого размера";
constexpr const char* kOutside = "строка карты выходит за границы карты";
constexpr const char* kBadBox = "границы карты выходят за пределы земного шара";
constexpr const char* kUnreadable = "карта в базе данных повреждена";

// Slack for the index, which keeps single-precision boxes rounded outward.
constexpr double kSlack = 1e-6;

// The messages are pasted into SQL between single quotes, so they must not contain one themselves.
QByteArray guardSql() {
    const QByteArray tooLarge = QByteArray("select raise(abort, '") + kTooLarge + "');";
    const QByteArray badBox = QByteArray("select raise(abort, '") + kBadBox + "');";
    // A null geometry is refused, as its type is not blob. A null name passes, because its length
    // is null and does not make the condition true.
    const QByteArray feature = "when typeof(new.geom) != 'blob' or length(new.geom) > " +
                               QByteArray::number(kMaxGeomBytes) + " or length(new.name) > " +
                               QByteArray::number(kMaxNameChars) + " begin " + tooLarge + " end;";
    // A null edge can make the whole comparison null, which a plain "not" would let through;
    // coalesce turns it into 0, and the row is refused.
    const QByteArray extent =
        "when not coalesce(new.min_x >= 0 and new.max_x <= 1 and new.min_y >= 0 and new.max_y <= "
        "1 and new.min_x <= new.max_x and new.min_y <= new.max_y, 0) begin " +
        badBox + " end;";
    // Insert and update need a trigger each. "If not exists" lets guard() run again on tables that
    // already have them.
    return "create trigger if not exists map_feature_bound_insert before insert on map_feature " +
           feature +
           "create trigger if not exists map_feature_bound_update before update on map_feature " +
           feature +
           "create trigger if not exists map_extent_bound_insert before insert on map_extent " +
           extent +
           "create trigger if not exists map_extent_bound_update before update on map_extent " +
           extent;
}

// A read of the map tables that failed. Files that refuse (busy, full, an
// I/O error) say so in their own words; anything else is a map that no
// longer reads, named as such rather than as a refusing disk.
CDbStatus status(sqlite3* db) {
    const int code = sqlite3_extended_errcode(db);
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    // This is reached after a failure, so a code of SQLITE_OK is replaced lest the result read as
    // success.
    CDbStatus failed{code == SQLITE_OK ? SQLITE_ERROR : code, message};
    // The low byte is the primary code: SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff gives 11,
    // SQLITE_CORRUPT. Masking sends all kinds of corruption to the damaged-map message below.
    if (failed.refused() && (code & 0xff) != SQLITE_CORRUPT)
        return failed;
    return {SQLITE_CONSTRAINT_CHECK,
            QString::fromUtf8(kUnreadable) + QStringLiteral(" (") + message + QLatin1Char(')')};
}

// One row or none from a statement with doubles to bind: 1 a row, 0 none,
// -1 the read failed.
int any(sqlite3* db, const char* sql, std::initializer_list<double> values) {
    CStmt q(db, sql);
    if (!q.get())
        return -1;
    int i = 0;
    for (double v : values)
        sqlite3_bind_double(q.get(), ++i, v);
    const int rc = sqlite3_step(q.get());
    return rc == SQLITE_ROW ? 1 : rc == SQLITE_DONE ? 0 : -1;
}

} // namespace

bool guard(sqlite3* db, QString* error) {
    if (sqlite3_exec(db, guardSql().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(db, error);
    return true;
}

// Checks run from the presence of the tables to the features, the overall box and last the index,
// and the first problem found is returned. Missing map tables are no error, since a directory may
// have no map.
CDbStatus checkBounds(sqlite3* db) {
    const auto has = [&](const char* type, const char* name) {
        const QByteArray sql = QByteArray("select 1 from main.sqlite_master where type = '") +
                               type + "' and name = '" + name + "';";
        return any(db, sql.constData(), {});
    };
    const int feature = has("table", "map_feature");
    const int index = has("table", "map_index");
    const int extent = has("table", "map_extent");
    // Both triggers must be present to skip the scan below. A failed lookup gives -1 and counts as
    // absent, which leads to the scan and not past it.
    const int guarded = has("trigger", "map_feature_bound_insert") == 1 &&
                        has("trigger", "map_feature_bound_update") == 1;
    if (feature < 0 || index < 0 || extent < 0)
        return status(db);
    const CDbStatus tooLarge{SQLITE_CONSTRAINT_CHECK, QString::fromUtf8(kTooLarge)};
    const CDbStatus outside{SQLITE_CONSTRAINT_CHECK, QString::fromUtf8(kOutside)};
    CDbStatus badBox{SQLITE_CONSTRAINT_CHECK, QString::fromUtf8(kBadBox)};
    // Without the triggers nothing has held the rows to the limits, so the table itself is
    // searched, up to the first offender.
    if (feature && !guarded) {
        const QByteArray sql = "select 1 from main.map_feature where typeof(geom) != 'blob' or "
                               "length(geom) > " +
                               QByteArray::number(kMaxGeomBytes) + " or length(name) > " +
                               QByteArray::number(kMaxNameChars) + " limit 1;";
        const int found = any(db, sql.constData(), {});
        if (found != 0)
            return found < 0 ? status(db) : tooLarge;
    }
    if (!extent)
        return {};
    // SQL works out the verdict on the box and the number of rows along with the edges, so one
    // step brings all that is needed. Null edges give verdict 0 here too.
    CStmt box(db, "select min_x, min_y, max_x, max_y, coalesce(min_x >= 0 and max_x <= 1 and "
                  "min_y >= 0 and max_y <= 1 and min_x <= max_x and min_y <= max_y, 0), "
                  "(select count(*) from main.map_extent) from main.map_extent limit 1;");
    if (!box.get())
        return status(db);
    const int rc = sqlite3_step(box.get());
    if (rc == SQLITE_DONE)
        return {};
    if (rc != SQLITE_ROW)
        return status(db);
    // The reader takes the first row only: a second one is a box nobody
    // checked.
    if (!sqlite3_column_int(box.get(), 4) || sqlite3_column_int(box.get(), 5) != 1)
        return badBox;
    if (!index)
        return {};
    // The edges are moved outward before the comparison. Single-precision numbers just below 1 lie
    // about 0.00000006 apart, so a slack of 0.000001 absorbs the index's rounding, and a row lying
    // exactly on the edge is not reported.
    const double minX = sqlite3_column_double(box.get(), 0) - kSlack;
    const double minY = sqlite3_column_double(box.get(), 1) - kSlack;
    const double maxX = sqlite3_column_double(box.get(), 2) + kSlack;
    const double maxY = sqlite3_column_double(box.get(), 3) + kSlack;
    // Each a search of the index itself: only boxes reaching past the edge
    // are visited.
    for (const auto& [sql, value] :
         {std::pair{"select 1 from main.map_index where min_x < ?1 limit 1;", minX},
          std::pair{"select 1 from main.map_index where max_x > ?1 limit 1;", maxX},
          std::pair{"select 1 from main.map_index where min_y < ?1 limit 1;", minY},
          std::pair{"select 1 from main.map_index where max_y > ?1 limit 1;", maxY}}) {
        // The read stops at the first edge that is crossed or cannot be read; -1 is reported as a
        // failed read, not as a row outside.
        const int found = any(db, sql, {value});
        if (found != 0)
            return found < 0 ? status(db) : outside;
    }
    return {};
}

// Replaces the stored map with the given features. Run it inside a transaction: it returns at the
// first failure and undoes nothing itself, so the old map comes back only through the caller's
// rollback.
bool write(sqlite3* db, const std::vector<Feature>& features, QString* error) {
    if (sqlite3_exec(db, kDropSql, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, kSchemaSql, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(db, error);
    CStmt feature(db, "insert into map_feature(id, kind, cls, name, geom) values(?,?,?,?,?);");
    CStmt index(db, "insert into map_index values(?,?,?,?,?,?,?);");
    if (!feature.get() || !index.get())
        return fail(db, error);
    Box extent;
    for (const Feature& f : features) {
        // The cut counts UTF-16 units while length() in the trigger counts characters. There are
        // never more characters than units, so a name cut here stays within the trigger's limit.
        const QByteArray name = f.name.left(kMaxNameChars).toUtf8();
        for (const Row& r : rowsOf(f)) {
            const QByteArray geom = encode(r.points);
            // Beyond what any reader takes: the row would only cost room.
            if (geom.size() > kMaxGeomBytes)
                continue;
            const Box box = boxOf(r.points);
            // This comes after the size check, so a geometry left out does not widen the map's
            // box.
            extent.add(box);
            sqlite3_stmt* s = feature.get();
            sqlite3_bind_int64(s, 1, r.id);
            sqlite3_bind_int(s, 2, f.kind);
            sqlite3_bind_int(s, 3, f.cls);
            if (name.isEmpty())
                sqlite3_bind_null(s, 4);
            else
                sqlite3_bind_text(s, 4, name.constData(), static_cast<int>(name.size()),
                                  SQLITE_TRANSIENT);
            sqlite3_bind_blob(s, 5, geom.constData(), static_cast<int>(geom.size()),
                              SQLITE_TRANSIENT);
            if (!feature.run())
                return fail(db, error);
            // The shared id is what the reader joins on. Here the two x edges come first and then
            // the two y edges, unlike map_extent, which takes both minimums before both maximums.
            s = index.get();
            sqlite3_bind_int64(s, 1, r.id);
            sqlite3_bind_double(s, 2, box.minX);
            sqlite3_bind_double(s, 3, box.maxX);
            sqlite3_bind_double(s, 4, box.minY);
            sqlite3_bind_double(s, 5, box.maxY);
            sqlite3_bind_int(s, 6, r.minZoom);
            sqlite3_bind_int(s, 7, r.maxZoom);
            if (!index.run())
                return fail(db, error);
        }
    }
    // If no row was stored, map_extent stays empty, and the reader takes the directory as having
    // no map.
    if (!extent.empty()) {
        CStmt put(db, "insert into map_extent values(?,?,?,?);");
        sqlite3_bind_double(put.get(), 1, extent.minX);
        sqlite3_bind_double(put.get(), 2, extent.minY);
        sqlite3_bind_double(put.get(), 3, extent.maxX);
        sqlite3_bind_double(put.get(), 4, extent.maxY);
        if (!put.run())
            return fail(db, error);
    }
    // Triggers can be made only once their tables exist, and SQLite removes them along with a
    // dropped table, so each rewrite has to add them again.
    return guard(db, error);
}

bool write(const QString& dbPath, const std::vector<Feature>& features, QString* error) {
    if (!QFile::exists(dbPath)) {
        *error = QStringLiteral("%1: no such file").arg(dbPath);
        return false;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &db, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK) {
        *error = QStringLiteral("%1: %2").arg(dbPath, QString::fromUtf8(sqlite3_errmsg(db)));
        // SQLite usually hands out a handle even when opening fails, and it must still be closed.
        // The message is read first because it belongs to that handle.
        sqlite3_close(db);
        return false;
    }
    // If "begin" fails, write() is not called and no message is set. The check for an empty error
    // further down fills it in, so the caller should pass an empty string.
    bool ok = sqlite3_exec(db, "begin;", nullptr, nullptr, nullptr) == SQLITE_OK &&
              write(db, features, error);
    if (ok && sqlite3_exec(db, "commit;", nullptr, nullptr, nullptr) != SQLITE_OK)
        ok = fail(db, error);
    if (!ok) {
        if (error->isEmpty())
            fail(db, error);
        // A failed commit can leave the transaction open, so it is rolled back like a failed
        // write. The message has to be taken before this, as the rollback would replace it.
        sqlite3_exec(db, "rollback;", nullptr, nullptr, nullptr);
    }
    // A failed close turns success into failure, but after an earlier error the first message is
    // kept.
    if (sqlite3_close(db) != SQLITE_OK && ok) {
        *error = QStringLiteral("%1: cannot close").arg(dbPath);
        return false;
    }
    return ok;
}

} // namespace CMapWriter
