/*
 * Reads map rows for drawing and looks up a filial's coordinates. The constructor first reads the
 * map's box and, if that is usable, prepares one query that rows() binds and runs again for each
 * request. Whether the box was found and whether the query could be prepared together decide what
 * hasMap() and damaged() answer. Rows reach the caller through a sink, one at a time and without
 * copying their name or geometry.
 */
#include "data/MapReader.h"

#include "data/Database.h"

#include <sqlite3.h>

CMapReader::Position CMapReader::filialPosition(CDatabase& db, int filialId) {
    Position p;
    p.status = db.read(
        CDatabase::format("select b.coord_x, b.coord_y from filial_sprav a inner join "
                          "coord_sprav b on (a.coord_id = b.coord_id) where filial_id = %d;",
                          filialId),
        [&](const CDbRow& row) {
            p.found = !row.isNull(0) || !row.isNull(1);
            p.lat = row.toDouble(0);
            p.lon = row.toDouble(1);
        });
    return p;
}

CMapReader::CMapReader(CDatabase& db) {
    sqlite3* h = db.handle();
    if (!h)
        return;
    sqlite3_stmt* extent = nullptr;
    // A directory without map_extent fails at the prepare, which leaves the statement null; the
    // step is then not tried, and finalizing null does nothing.
    if (sqlite3_prepare_v2(h, "select min_x, min_y, max_x, max_y from main.map_extent limit 1;", -1,
                           &extent, nullptr) == SQLITE_OK &&
        sqlite3_step(extent) == SQLITE_ROW) {
        const QPointF tl(sqlite3_column_double(extent, 0), sqlite3_column_double(extent, 1));
        const QPointF br(sqlite3_column_double(extent, 2), sqlite3_column_double(extent, 3));
        // Nothing lies outside the world square, whatever the row says.
        const QRectF world(0, 0, 1, 1);
        if (br.x() >= tl.x() && br.y() >= tl.y() && world.contains(tl) && world.contains(br))
            m_extent = QRectF(tl, br);
        // A map of one point still covers that point.
        if (m_extent.isEmpty() && br.x() >= tl.x() && br.y() >= tl.y() && world.contains(tl))
            m_extent = QRectF(tl, QSizeF(1e-9, 1e-9));
    }
    sqlite3_finalize(extent);
    // Leaving here keeps m_stmt null and m_damaged false, so the directory counts as having no
    // map.
    if (m_extent.isEmpty())
        return;
    // The geometry's size and type are known without loading it: a row too
    // large to draw costs no read of its pages.
    const QByteArray sql =
        QByteArrayLiteral("select f.kind, f.cls, f.name, case when typeof(f.geom) = 'blob' "
                          "then length(f.geom) else -1 end, case when typeof(f.geom) = 'blob' "
                          "and length(f.geom) <= ") +
        QByteArray::number(MapModel::kMaxGeomBytes) +
        QByteArrayLiteral(" then f.geom end, i.min_x, i.max_x, i.min_y, i.max_y from "
                          "main.map_index i join main.map_feature f on f.id = i.id where "
                          "i.max_x >= ?1 and i.min_x <= ?2 and i.max_y >= ?3 and i.min_y <= ?4 "
                          "and i.min_z <= ?5 and i.max_z >= ?5;");
    // The box is there, so the map was written: tables that no longer
    // read are a damaged map, not a missing one.
    if (sqlite3_prepare_v2(h, sql.constData(), -1, &m_stmt, nullptr) != SQLITE_OK || !m_stmt)
        m_damaged = true;
}

CMapReader::~CMapReader() {
    sqlite3_finalize(m_stmt);
}

bool CMapReader::covers(const MapModel::Point& p) const {
    return hasMap() && p.x >= m_extent.left() && p.x <= m_extent.right() && p.y >= m_extent.top() &&
           p.y <= m_extent.bottom();
}

bool CMapReader::rows(const QRectF& box, int zoom, const Sink& sink) const {
    if (!m_stmt)
        return false;
    // Parameters 1 to 4 are left, right, top and bottom, each compared with the opposite edge of
    // the row's box. Boxes that merely touch the request are therefore included.
    sqlite3_bind_double(m_stmt, 1, box.left());
    sqlite3_bind_double(m_stmt, 2, box.right());
    sqlite3_bind_double(m_stmt, 3, box.top());
    sqlite3_bind_double(m_stmt, 4, box.bottom());
    sqlite3_bind_int(m_stmt, 5, zoom);
    int rc;
    // Name and geometry point into SQLite's memory and last until the next step or reset, so a
    // sink that needs them longer must copy them. It must not call rows() on the same reader
    // either, as both would use this one statement.
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
        Row r;
        r.kind = sqlite3_column_int(m_stmt, 0);
        r.cls = sqlite3_column_int(m_stmt, 1);
        r.name = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, 2));
        r.geomSize = sqlite3_column_int(m_stmt, 3);
        r.geom = static_cast<const char*>(sqlite3_column_blob(m_stmt, 4));
        // The sizes are asked for after the text and blob were fetched, so they match the form
        // delivered. A null column counts 0 bytes.
        r.bytes = sqlite3_column_bytes(m_stmt, 4) + sqlite3_column_bytes(m_stmt, 2);
        r.box = QRectF(QPointF(sqlite3_column_double(m_stmt, 5), sqlite3_column_double(m_stmt, 7)),
                       QPointF(sqlite3_column_double(m_stmt, 6), sqlite3_column_double(m_stmt, 8)));
        if (!sink(r)) {
            rc = SQLITE_DONE;
            break;
        }
    }
    // The reset ends the read and readies the statement for the next call. The result is judged by
    // rc from the step, not by the reset.
    sqlite3_reset(m_stmt);
    return rc == SQLITE_DONE;
}
