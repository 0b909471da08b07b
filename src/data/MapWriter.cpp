#include "data/MapWriter.h"

#include <QFile>
#include <algorithm>
#include <sqlite3.h>

using namespace MapModel;

namespace CMapWriter {

namespace {

double worldPixels(int zoom) {
    return 256.0 * static_cast<double>(1 << zoom);
}

struct Box {
    double minX = 2, minY = 2, maxX = -1, maxY = -1;
    void add(const Point& p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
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
    CStmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~CStmt() { sqlite3_finalize(m_stmt); }
    CStmt(const CStmt&) = delete;
    CStmt& operator=(const CStmt&) = delete;
    sqlite3_stmt* get() const { return m_stmt; }
    bool run() {
        const int rc = sqlite3_step(m_stmt);
        sqlite3_reset(m_stmt);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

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
        if (band.maxZoom < first)
            continue;
        const double px = 1.0 / worldPixels(band.maxZoom);
        // Smaller than a pixel or two at the band's finest zoom: not drawn.
        const double least = isArea(f.kind) ? 1.5 * px : 0.75 * px;
        if (f.kind != Station && box.maxX - box.minX < least && box.maxY - box.minY < least)
            continue;
        // Half a pixel of the finest zoom at scale 2.
        std::vector<Point> points = simplify(f.points, 0.25 * px);
        if (isArea(f.kind) && points.size() < 3)
            continue;
        const int minZoom = std::max(band.minZoom, first);
        if (!rows.empty() && rows.back().points.size() == points.size() &&
            rows.back().maxZoom == minZoom - 1 &&
            std::equal(points.begin(), points.end(), rows.back().points.begin(),
                       [](const Point& p, const Point& q) { return p.x == q.x && p.y == q.y; })) {
            rows.back().maxZoom = band.maxZoom;
            continue;
        }
        rows.push_back(
            {f.id * 4 + static_cast<std::int64_t>(b), minZoom, band.maxZoom, std::move(points)});
    }
    return rows;
}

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
        const QByteArray name = f.name.toUtf8();
        for (const Row& r : rowsOf(f)) {
            const Box box = boxOf(r.points);
            extent.add(box);
            const QByteArray geom = encode(r.points);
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
    if (!extent.empty()) {
        CStmt put(db, "insert into map_extent values(?,?,?,?);");
        sqlite3_bind_double(put.get(), 1, extent.minX);
        sqlite3_bind_double(put.get(), 2, extent.minY);
        sqlite3_bind_double(put.get(), 3, extent.maxX);
        sqlite3_bind_double(put.get(), 4, extent.maxY);
        if (!put.run())
            return fail(db, error);
    }
    return true;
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
        sqlite3_close(db);
        return false;
    }
    bool ok = sqlite3_exec(db, "begin;", nullptr, nullptr, nullptr) == SQLITE_OK &&
              write(db, features, error);
    if (ok && sqlite3_exec(db, "commit;", nullptr, nullptr, nullptr) != SQLITE_OK)
        ok = fail(db, error);
    if (!ok) {
        if (error->isEmpty())
            fail(db, error);
        sqlite3_exec(db, "rollback;", nullptr, nullptr, nullptr);
    }
    if (sqlite3_close(db) != SQLITE_OK && ok) {
        *error = QStringLiteral("%1: cannot close").arg(dbPath);
        return false;
    }
    return ok;
}

} // namespace CMapWriter
