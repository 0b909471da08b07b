#include "mapdraw/MapRenderer.h"

#include "mapdraw/MapStyle.h"
#include "platform/AppFonts.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextBoundaryFinder>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

using namespace MapModel;

CMapView CMapView::around(double lat, double lon, int zoom, const QSize& size, int scale) {
    CMapView v;
    v.centre = v.markerAt = fromLatLon(lat, lon);
    v.zoom = zoom;
    v.size = size;
    v.scale = scale >= 2 ? 2 : 1;
    return v;
}

double CMapView::unit() const {
    return 1.0 / (256.0 * static_cast<double>(1 << std::clamp(zoom, kMinZoom, kMaxZoom)) * scale);
}

void CMapView::pan(double dx, double dy) {
    centre.x = std::clamp(centre.x + dx * unit(), 0.0, 1.0);
    centre.y = std::clamp(centre.y + dy * unit(), 0.0, 1.0);
}

namespace {

struct Named {
    int cls;
    QPolygonF line;
    const char* name; // points into the layers' own copy
};

// The rows of one picture, already in pixels, by what they are drawn as.
struct Layers {
    std::vector<std::pair<int, QPolygonF>> greens;
    std::vector<QPolygonF> water;
    std::vector<QPolygonF> waterHoles; // islands cut out of the water
    std::vector<std::pair<int, QPolygonF>> waterways;
    std::vector<QPolygonF> buildings;
    std::vector<std::pair<int, QPolygonF>> rails;
    std::array<std::vector<QPolygonF>, kRoadClasses + 1> roads;
    std::vector<std::pair<int, QPolygonF>> namedRoads; // (class, line) with a name below
    std::vector<QByteArray> roadNames;
    std::vector<std::pair<QPointF, QString>> stations;
};

QPen roundPen(const QColor& c, qreal w) {
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void drawHaloText(QPainter& p, const QPointF& at, const QString& text, const QFont& font,
                  const QColor& colour, qreal halo) {
    QPainterPath path;
    path.addText(at, font, text);
    p.strokePath(path, QPen(CMapStyle::kHalo, halo, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, colour);
}

// The part of a line inside the rectangle as the fractions of its length
// where it enters and leaves; false when none is.
bool clipSpan(const QRectF& r, const QLineF& line, qreal* enter, qreal* leave) {
    qreal t0 = 0;
    qreal t1 = 1;
    const qreal dx = line.dx();
    const qreal dy = line.dy();
    const qreal p[] = {-dx, dx, -dy, dy};
    const qreal q[] = {line.x1() - r.left(), r.right() - line.x1(), line.y1() - r.top(),
                       r.bottom() - line.y1()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const qreal t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (!(t0 < t1))
        return false;
    *enter = t0;
    *leave = t1;
    return true;
}

// Cuts a line to the part inside the rectangle; false when none is.
bool clipTo(const QRectF& r, QLineF* line) {
    qreal t0 = 0;
    qreal t1 = 1;
    if (!clipSpan(r, *line, &t0, &t1))
        return false;
    *line = QLineF(line->pointAt(t0), line->pointAt(t1));
    return true;
}

// Longer than any street's or station's name: left unwritten.
constexpr size_t kMaxNameBytes = 4 * kMaxNameChars;

// Points closer than this to the last one kept add nothing a pen shows.
constexpr qreal kLeast = 0.5;

bool apart(const QPointF& a, const QPointF& b) {
    return std::abs(a.x() - b.x()) >= kLeast || std::abs(a.y() - b.y()) >= kLeast;
}

// A line cut to the picture: the runs of it inside, each a line of its own.
// Stroking a line far larger than the picture costs in proportion to its
// length, however little of it shows.
void clipLine(const QPolygonF& line, const QRectF& r, std::vector<QPolygonF>* runs) {
    QPolygonF run;
    const auto flush = [&] {
        if (run.size() >= 2)
            runs->push_back(std::move(run));
        run = QPolygonF();
    };
    for (qsizetype k = 0; k + 1 < line.size(); ++k) {
        const QLineF seg(line[k], line[k + 1]);
        qreal t0 = 0;
        qreal t1 = 1;
        if (!clipSpan(r, seg, &t0, &t1)) {
            flush();
            continue;
        }
        if (t0 > 0 || run.isEmpty()) {
            flush();
            run << (t0 > 0 ? seg.pointAt(t0) : seg.p1());
        }
        const QPointF end = t1 < 1 ? seg.pointAt(t1) : seg.p2();
        if (apart(end, run.last()) || t1 < 1 || k + 2 == line.size())
            run << end;
        if (t1 < 1)
            flush();
    }
    flush();
}

// A ring cut by one edge of the rectangle (0 left, 1 right, 2 top, 3
// bottom): what lies on the picture's side of it.
QPolygonF clipToEdge(const QPolygonF& in, const QRectF& r, int edge) {
    const auto inside = [&](const QPointF& p) {
        switch (edge) {
        case 0:
            return p.x() >= r.left();
        case 1:
            return p.x() <= r.right();
        case 2:
            return p.y() >= r.top();
        default:
            return p.y() <= r.bottom();
        }
    };
    const auto cross = [&](const QPointF& a, const QPointF& b) {
        const bool vertical = edge < 2;
        const qreal at = edge == 0   ? r.left()
                         : edge == 1 ? r.right()
                         : edge == 2 ? r.top()
                                     : r.bottom();
        const qreal t = vertical ? (at - a.x()) / (b.x() - a.x()) : (at - a.y()) / (b.y() - a.y());
        return vertical ? QPointF(at, a.y() + t * (b.y() - a.y()))
                        : QPointF(a.x() + t * (b.x() - a.x()), at);
    };
    QPolygonF out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QPointF& cur = in[i];
        const QPointF& prev = in[(i + in.size() - 1) % in.size()];
        const bool curIn = inside(cur);
        if (curIn != inside(prev))
            out << cross(prev, cur);
        if (curIn)
            out << cur;
    }
    return out;
}

// An area cut to the picture (Sutherland-Hodgman): the edges along the
// rectangle lie outside the picture, so neither fill nor outline shows them.
QPolygonF clipArea(const QPolygonF& ring, const QRectF& r) {
    QPolygonF out = ring;
    for (int edge = 0; edge < 4 && !out.isEmpty(); ++edge)
        out = clipToEdge(out, r, edge);
    QPolygonF kept;
    for (const QPointF& p : out)
        if (kept.isEmpty() || apart(p, kept.last()))
            kept << p;
    return kept.size() >= 3 ? kept : QPolygonF();
}

class CLabelPlacer {
public:
    explicit CLabelPlacer(const QRectF& room) : m_room(room) {}
    bool fits(const QRectF& box) const {
        if (!m_room.contains(box))
            return false;
        for (const QRectF& b : m_taken)
            if (b.intersects(box))
                return false;
        return true;
    }
    void take(const QRectF& box) { m_taken.push_back(box); }

private:
    QRectF m_room;
    std::vector<QRectF> m_taken;
};

} // namespace

CMapRenderer::CMapRenderer(CDatabase& db) : m_reader(db) {}

bool CMapRenderer::covers(double lat, double lon) const {
    return m_reader.covers(fromLatLon(lat, lon));
}

bool CMapRenderer::covers(CDatabase& db, double lat, double lon) {
    return CMapRenderer(db).covers(lat, lon);
}

namespace {

// One picture's place on the map and what it may still cost, shared by the
// phases that draw it.
struct Frame {
    Frame(const CMapView& v, const CMapRenderer::Limits& l, CMapRenderer::Drawn& o)
        : view(v), lim(l), out(o), s(v.scale), zoom(std::clamp(v.zoom, kMinZoom, kMaxZoom)),
          unit(v.unit()), left(v.centre.x - v.size.width() / 2.0 * unit),
          top(v.centre.y - v.size.height() / 2.0 * unit) {
        // Wide lines and station signs just outside still show their edge.
        const double margin = 24.0 * s * unit;
        box = QRectF(
            QPointF(left - margin, top - margin),
            QPointF(left + v.size.width() * unit + margin, top + v.size.height() * unit + margin));
        toPx = 1.0 / (kGrid * unit);
        ox = left * kGrid;
        oy = top * kGrid;
        // The picture with room for the widest pen and a station's sign.
        const qreal reach = 32.0 * s;
        frame = QRectF(QPointF(0, 0), QSizeF(v.size)).adjusted(-reach, -reach, reach, reach);
        room = QRectF(QPointF(0, 0), QSizeF(v.size)).adjusted(s, s, -s, -s);
        clock.start();
    }
    bool late() {
        if (lim.deadlineMs > 0 && clock.elapsed() >= lim.deadlineMs)
            out.cut = true;
        return out.cut;
    }

    const CMapView& view;
    const CMapRenderer::Limits& lim;
    CMapRenderer::Drawn& out;
    const int s;
    const int zoom;
    const double unit;
    const double left;
    const double top;
    QRectF box; // the world the rows are read from
    double toPx = 0;
    double ox = 0;
    double oy = 0;
    QRectF frame; // pixels kept when cutting lines and areas
    QRectF room;  // pixels a label may take
    QElapsedTimer clock;
};

enum class RowPoints { Keep, Skip, Stop };

// A row's points in pixels into `decoded`, counted against the picture's
// limits: Skip leaves the row out, Stop ends the reading.
RowPoints decodeRow(Frame& f, const CMapReader::Row& r, QPolygonF& decoded) {
    CMapRenderer::Drawn& out = f.out;
    const CMapRenderer::Limits& lim = f.lim;
    if (out.rows >= lim.viewRows || out.bytesRead + std::max(r.geomSize, 0) > lim.viewBytes ||
        out.pointsRead >= lim.viewPoints || f.late()) {
        out.cut = true;
        return RowPoints::Stop;
    }
    ++out.rows;
    out.bytesRead += r.bytes;
    // A row's points must lie inside the box the index keeps for it (a
    // little wider: the index rounds to single precision) and inside the
    // world: a row that reaches further was not written by the map writer.
    constexpr double kSlack = 1e-6;
    const QRectF within = r.box.adjusted(-kSlack, -kSlack, kSlack, kSlack);
    // Compared one by one: a box of no width (a station, a street due
    // north) is no box to QRectF, and NaN fails every comparison.
    const bool inWorld = r.box.left() >= -kSlack && r.box.top() >= -kSlack &&
                         r.box.right() <= 1 + kSlack && r.box.bottom() <= 1 + kSlack &&
                         r.box.width() >= 0 && r.box.height() >= 0;
    if (!r.geom || !inWorld) {
        ++out.skipped;
        return RowPoints::Skip;
    }
    const double minX = within.left() * kGrid;
    const double maxX = within.right() * kGrid;
    const double minY = within.top() * kGrid;
    const double maxY = within.bottom() * kGrid;
    const qint64 budget = std::min<qint64>(lim.featurePoints, lim.viewPoints - out.pointsRead);
    bool lies = false;
    bool full = false;
    decoded.clear();
    decode(r.geom, r.geomSize, [&](std::int64_t x, std::int64_t y) {
        const auto fx = static_cast<double>(x);
        const auto fy = static_cast<double>(y);
        if (fx < minX || fx > maxX || fy < minY || fy > maxY) {
            lies = true;
            return false;
        }
        if (decoded.size() >= budget) {
            full = true;
            return false;
        }
        decoded << QPointF((fx - f.ox) * f.toPx, (fy - f.oy) * f.toPx);
        return true;
    });
    out.pointsRead += decoded.size();
    if (full && budget < lim.featurePoints) {
        // The picture's points ran out, not the row's.
        out.cut = true;
        return RowPoints::Stop;
    }
    if (lies || full) {
        ++out.skipped;
        return RowPoints::Skip;
    }
    return decoded.isEmpty() ? RowPoints::Skip : RowPoints::Keep;
}

// A decoded row, cut to the picture, into the layer it is drawn in.
void addRow(Frame& f, const CMapReader::Row& r, const QPolygonF& decoded, Layers& layers) {
    // A name longer than any street's is not written.
    const char* name = r.name && std::strlen(r.name) <= kMaxNameBytes ? r.name : nullptr;
    const auto took = [&](const QPolygonF& kept) {
        f.out.pointsDrawn += kept.size();
        if (!kept.isEmpty())
            f.out.reach |= kept.boundingRect();
    };
    const auto lines = [&](auto&& put) {
        std::vector<QPolygonF> runs;
        clipLine(decoded, f.frame, &runs);
        for (QPolygonF& run : runs) {
            took(run);
            put(std::move(run));
        }
    };
    const auto area = [&]() {
        QPolygonF cut = clipArea(decoded, f.frame);
        took(cut);
        return cut;
    };
    switch (r.kind) {
    case Water:
        if (QPolygonF a = area(); !a.isEmpty())
            (r.cls == WaterHole ? layers.waterHoles : layers.water).push_back(std::move(a));
        break;
    case Park:
        if (QPolygonF a = area(); !a.isEmpty())
            layers.greens.emplace_back(r.cls, std::move(a));
        break;
    case Building:
        if (QPolygonF a = area(); !a.isEmpty())
            layers.buildings.push_back(std::move(a));
        break;
    case Waterway:
        lines([&](QPolygonF run) { layers.waterways.emplace_back(r.cls, std::move(run)); });
        break;
    case Railway:
        lines([&](QPolygonF run) { layers.rails.emplace_back(r.cls, std::move(run)); });
        break;
    case Road:
        if (r.cls < 1 || r.cls > kRoadClasses)
            break;
        lines([&](QPolygonF run) {
            if (name && f.zoom >= CMapStyle::kStreetNamesFrom) {
                layers.namedRoads.emplace_back(r.cls, run);
                layers.roadNames.emplace_back(name);
            }
            layers.roads[static_cast<size_t>(r.cls)].push_back(std::move(run));
        });
        break;
    case Station:
        if (f.frame.contains(decoded.first())) {
            took(QPolygonF{decoded.first()});
            layers.stations.emplace_back(decoded.first(), QString::fromUtf8(name ? name : ""));
        }
        break;
    default:
        break;
    }
}

// Lines of one kind by class, each class's pen from the style.
template <typename Pen>
void strokeLines(QPainter& p, Frame& f, MapModel::Kind kind,
                 const std::vector<std::pair<int, QPolygonF>>& lines, Pen pen) {
    for (const auto& [cls, line] : lines) {
        const CMapPaint& paint = CMapStyle::paint(kind, cls);
        const float w = CMapStyle::width(paint, f.zoom, f.s);
        if (w <= 0)
            continue;
        if (f.late())
            break;
        p.setPen(pen(paint, w));
        p.drawPolyline(line);
    }
}

// A ring turned to run one way round: the islands the other way round
// from the water, so that under the winding rule an island is dry where
// one lake holds it and wet where another lake covers it too.
QPolygonF turned(const QPolygonF& ring, bool clockwise) {
    qreal twiceArea = 0;
    for (qsizetype i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        twiceArea += ring[j].x() * ring[i].y() - ring[i].x() * ring[j].y();
    if ((twiceArea > 0) == clockwise)
        return ring;
    return QPolygonF(ring.rbegin(), ring.rend());
}

QPainterPath waterWithHoles(const Layers& layers) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QPolygonF& poly : layers.water)
        path.addPolygon(turned(poly, true));
    for (const QPolygonF& poly : layers.waterHoles)
        path.addPolygon(turned(poly, false));
    return path;
}

// Parks, water, rivers, buildings and railways, each layer over the last.
void paintGround(QPainter& p, Frame& f, const Layers& layers) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (const auto& [cls, poly] : layers.greens) {
        if (f.late())
            break;
        p.setBrush(CMapStyle::paint(Park, cls).fill);
        p.drawPolygon(poly);
    }
    p.setBrush(CMapStyle::paint(Water, 0).fill);
    if (layers.waterHoles.empty()) {
        for (const QPolygonF& poly : layers.water) {
            if (f.late())
                break;
            p.drawPolygon(poly);
        }
    } else {
        p.drawPath(waterWithHoles(layers));
    }
    p.setBrush(Qt::NoBrush);
    strokeLines(p, f, Waterway, layers.waterways,
                [](const CMapPaint& paint, float w) { return roundPen(paint.fill, w); });
    if (f.zoom >= firstZoom(Building, 0)) {
        const CMapPaint& paint = CMapStyle::paint(Building, 0);
        p.setBrush(paint.fill);
        p.setPen(QPen(paint.line, paint.lineWidth * f.s));
        for (const QPolygonF& poly : layers.buildings) {
            if (f.late())
                break;
            p.drawPolygon(poly);
        }
        p.setBrush(Qt::NoBrush);
    }
    strokeLines(p, f, Railway, layers.rails,
                [](const CMapPaint& paint, float w) { return QPen(paint.fill, w); });
}

// Every casing under every road, the lesser roads under the greater.
void paintRoads(QPainter& p, Frame& f, const Layers& layers) {
    const int s = f.s;
    const auto stroke = [&](int cls, const QPen& pen) {
        p.setPen(pen);
        for (const QPolygonF& line : layers.roads[static_cast<size_t>(cls)]) {
            if (f.late())
                break;
            p.drawPolyline(line);
        }
    };
    for (int cls = kRoadClasses; cls >= 1; --cls) {
        const CMapPaint& paint = CMapStyle::paint(Road, cls);
        const float w = CMapStyle::width(paint, f.zoom, s);
        if (w < 2.0f * s || !paint.line.isValid() || paint.lineWidth <= 0)
            continue;
        stroke(cls, roundPen(paint.line, w + 2 * paint.lineWidth * s));
    }
    for (int cls = kRoadClasses; cls >= 1; --cls) {
        const CMapPaint& paint = CMapStyle::paint(Road, cls);
        const float w = CMapStyle::width(paint, f.zoom, s);
        if (w <= 0)
            continue;
        // A thin road without its casing shows in the casing's darker colour.
        const bool thin = w < 2.0f * s && paint.line.isValid();
        stroke(cls, roundPen(thin ? paint.line : paint.fill, w));
    }
}

// Stations: the sign, and the name beside it when there is room.
void paintStations(QPainter& p, Frame& f, const Layers& layers, CLabelPlacer& placer) {
    const int s = f.s;
    const QFont stationFont = CAppFonts::tahoma(CMapStyle::kStationFont * s, true);
    const QFontMetricsF sfm(stationFont);
    const qreal sr = (f.zoom >= 13 ? CMapStyle::kStationRadius : CMapStyle::kStationRadius - 2) * s;
    for (const auto& [at, name] : layers.stations) {
        if (f.late())
            break;
        p.setPen(QPen(CMapStyle::kHalo, 1.5 * s));
        p.setBrush(CMapStyle::kStation);
        p.drawEllipse(at, sr, sr);
        if (f.zoom >= 13) {
            const QFont letter = CAppFonts::tahoma(static_cast<int>(sr * 1.5), true);
            p.setFont(letter);
            p.setPen(CMapStyle::kStationText);
            p.drawText(QRectF(at - QPointF(sr, sr), QSizeF(2 * sr, 2 * sr)), Qt::AlignCenter,
                       QStringLiteral("М"));
        }
        if (f.zoom < CMapStyle::kStationNamesFrom || name.isEmpty())
            continue;
        const QRectF text(QPointF(at.x() + sr + 2 * s, at.y() - sfm.height() / 2),
                          QSizeF(sfm.horizontalAdvance(name), sfm.height()));
        if (!placer.fits(text))
            continue;
        placer.take(text);
        drawHaloText(p, QPointF(text.left(), text.top() + sfm.ascent()), name, stationFont,
                     CMapStyle::kStation, 3 * s);
        f.out.stations.push_back({name, text});
    }
    p.setBrush(Qt::NoBrush);
}

// A line in pixels with the distance along it to each of its points.
class CPath {
public:
    explicit CPath(QPolygonF points) : m_points(std::move(points)) {
        m_at.reserve(static_cast<size_t>(m_points.size()));
        qreal run = 0;
        for (qsizetype i = 0; i < m_points.size(); ++i) {
            if (i > 0)
                run += QLineF(m_points[i - 1], m_points[i]).length();
            m_at.push_back(run);
        }
    }

    qreal length() const { return m_at.empty() ? 0 : m_at.back(); }
    qsizetype size() const { return m_points.size(); }

    // The point at a distance along the line, and the line's direction
    // there in degrees.
    QPointF pointAt(qreal d, qreal* angle) const {
        const size_t k = pieceAt(d);
        const QLineF piece(m_points[static_cast<qsizetype>(k)],
                           m_points[static_cast<qsizetype>(k) + 1]);
        *angle = std::atan2(piece.dy(), piece.dx()) * 180.0 / std::numbers::pi;
        const qreal span = m_at[k + 1] - m_at[k];
        return piece.pointAt(span > 0 ? (d - m_at[k]) / span : 0);
    }

    // Whether the line bends gently enough between two distances for a name
    // to follow it: no corner sharper than 30 degrees, 60 in all.
    bool gentle(qreal from, qreal to) const {
        qreal total = 0;
        for (size_t k = pieceAt(from) + 1; k + 1 < m_at.size() && m_at[k] < to; ++k) {
            const qreal turn = std::abs(std::remainder(direction(k) - direction(k - 1), 360.0));
            total += turn;
            if (turn > 30 || total > 60)
                return false;
        }
        return true;
    }

    // The line the other way round.
    CPath reversed() const {
        QPolygonF back(m_points.rbegin(), m_points.rend());
        return CPath(std::move(back));
    }

private:
    size_t pieceAt(qreal d) const {
        const auto it = std::upper_bound(m_at.begin(), m_at.end(), d);
        const size_t k = it == m_at.begin() ? 0 : static_cast<size_t>(it - m_at.begin()) - 1;
        return std::min(k, m_at.size() - 2);
    }
    qreal direction(size_t k) const {
        const QPointF a = m_points[static_cast<qsizetype>(k)];
        const QPointF b = m_points[static_cast<qsizetype>(k) + 1];
        return std::atan2(b.y() - a.y(), b.x() - a.x()) * 180.0 / std::numbers::pi;
    }

    QPolygonF m_points;
    std::vector<qreal> m_at;
};

// The part of a line inside the rectangle that holds its middle point: a
// name follows a curve only where the whole curve is in sight.
QPolygonF insidePart(const QPolygonF& line, const QRectF& room) {
    qsizetype first = 0;
    qsizetype best = -1;
    qsizetype bestFirst = 0;
    qsizetype bestSize = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i < line.size() && room.contains(line[i]))
            continue;
        if (i - first > bestSize) {
            bestSize = i - first;
            bestFirst = first;
            best = i;
        }
        first = i + 1;
    }
    return best < 0 ? QPolygonF() : line.mid(bestFirst, bestSize);
}

// Street names along the longest straight piece of each road, else along
// its curve where it bends gently, the greater roads first; a name repeats
// only far from its last place.
class CStreetNamer {
public:
    CStreetNamer(QPainter& p, Frame& f, CLabelPlacer& placer)
        : m_p(p), m_f(f), m_placer(placer), m_font(CAppFonts::tahoma(CMapStyle::kStreetFont * f.s)),
          m_fm(m_font), m_apart(200.0 * f.s) {}

    void paint(const Layers& layers) {
        std::vector<size_t> order(layers.namedRoads.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return layers.namedRoads[a].first < layers.namedRoads[b].first;
        });
        for (size_t i : order) {
            if (m_f.late())
                break;
            // A piece of street shorter on screen than any name is passed
            // by before its name is read: a city's map holds thousands.
            if (!longer(layers.namedRoads[i].second, 24.0 * m_f.s))
                continue;
            write(layers.namedRoads[i].second, QString::fromUtf8(layers.roadNames[i]));
        }
    }

private:
    enum class Tried { Placed, TooNear, NoRoom };

    static bool longer(const QPolygonF& line, qreal than) {
        qreal run = 0;
        for (qsizetype k = 1; k < line.size() && run < than; ++k)
            run += QLineF(line[k - 1], line[k]).length();
        return run >= than;
    }

    // The longest straight pieces in sight long enough for the name, in
    // turn, each tried at its middle and then towards its ends.
    void write(const QPolygonF& line, const QString& name) {
        // A city's streets come in many rows of one name each: the name is
        // measured once.
        auto known = m_widths.constFind(name);
        if (known == m_widths.constEnd())
            known = m_widths.insert(name, m_fm.horizontalAdvance(name));
        const qreal textWidth = known.value();
        std::vector<std::pair<qreal, QLineF>> pieces;
        for (int k = 0; k + 1 < line.size(); ++k) {
            QLineF seen(line[k], line[k + 1]);
            if (!clipTo(m_f.room, &seen))
                continue;
            if (seen.length() >= textWidth + 8 * m_f.s)
                pieces.emplace_back(-seen.length(), seen);
        }
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        std::vector<QPointF>& places = m_written[name];
        for (size_t tries = 0; tries < pieces.size() && tries < 4; ++tries)
            if (tryPiece(pieces[tries].second, name, textWidth, places) != Tried::NoRoom)
                return;
        if (pieces.empty())
            writeAlong(line, name, textWidth, places);
    }

    // Along a bent line: windows of the name's length where it bends
    // gently, the one nearest the middle first, the letters each turned
    // to the line under them.
    void writeAlong(const QPolygonF& line, const QString& name, qreal textWidth,
                    std::vector<QPointF>& places) {
        // A line of one piece has been tried as a straight one.
        if (line.size() < 3)
            return;
        CPath path(insidePart(line, m_f.room));
        const qreal need = textWidth + 8 * m_f.s;
        if (path.size() < 3 || path.length() < need)
            return;
        // Read from left to right: a line that runs west is taken the other way.
        qreal angle = 0;
        const QPointF start = path.pointAt(0, &angle);
        if (path.pointAt(path.length(), &angle).x() < start.x())
            path = path.reversed();
        std::vector<qreal> starts;
        const qreal step = std::max<qreal>(need / 4, 10.0 * m_f.s);
        for (qreal d = 0; d + need <= path.length(); d += step)
            starts.push_back(d);
        const qreal middle = (path.length() - need) / 2;
        std::stable_sort(starts.begin(), starts.end(), [&](qreal a, qreal b) {
            return std::abs(a - middle) < std::abs(b - middle);
        });
        for (size_t i = 0; i < starts.size() && i < 8; ++i) {
            if (!path.gentle(starts[i], starts[i] + need))
                continue;
            const Tried t = tryAlong(path, starts[i] + 4 * m_f.s, name, textWidth, places);
            if (t != Tried::NoRoom)
                return;
        }
    }

    Tried tryAlong(const CPath& path, qreal from, const QString& name, qreal textWidth,
                   std::vector<QPointF>& places) {
        qreal angle = 0;
        const QPointF mid = path.pointAt(from + textWidth / 2, &angle);
        if (std::any_of(places.begin(), places.end(),
                        [&](const QPointF& q) { return QLineF(q, mid).length() < m_apart; }))
            return Tried::TooNear;
        QPainterPath text;
        std::vector<QRectF> boxes;
        QRectF all;
        QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, name);
        qreal along = from;
        for (qsizetype at = 0, next = letters.toNextBoundary(); next > 0;
             at = next, next = letters.toNextBoundary()) {
            const QString letter = name.mid(at, next - at);
            const qreal w = m_fm.horizontalAdvance(letter);
            const QPointF centre = path.pointAt(along + w / 2, &angle);
            along += w;
            QTransform t;
            t.translate(centre.x(), centre.y());
            t.rotate(angle);
            const QRectF cell(-w / 2, -m_fm.height() / 2, w, m_fm.height());
            boxes.push_back(t.mapRect(cell));
            all = all.united(boxes.back());
            QPainterPath glyph;
            glyph.addText(QPointF(cell.left(), cell.top() + m_fm.ascent()), m_font, letter);
            text.addPath(t.map(glyph));
        }
        if (!std::all_of(boxes.begin(), boxes.end(),
                         [&](const QRectF& b) { return m_placer.fits(b); }))
            return Tried::NoRoom;
        for (const QRectF& b : boxes)
            m_placer.take(b);
        places.push_back(mid);
        m_p.strokePath(
            text, QPen(CMapStyle::kHalo, 3 * m_f.s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        m_p.fillPath(text, CMapStyle::kLabel);
        m_f.out.streets.push_back({name, all});
        return Tried::Placed;
    }

    Tried tryPiece(const QLineF& piece, const QString& name, qreal textWidth,
                   std::vector<QPointF>& places) {
        const int s = m_f.s;
        const QPointF a = piece.p1();
        const QPointF b = piece.p2();
        // Where the name may stand along the piece with room to spare.
        const qreal free = 1.0 - (textWidth + 4 * s) / piece.length();
        for (qreal at : {0.5, 0.5 - free / 2, 0.5 + free / 2}) {
            const QPointF mid = piece.pointAt(at);
            if (std::any_of(places.begin(), places.end(),
                            [&](const QPointF& q) { return QLineF(q, mid).length() < m_apart; }))
                return Tried::TooNear;
            qreal angle = std::atan2(b.y() - a.y(), b.x() - a.x()) * 180.0 / std::numbers::pi;
            if (angle > 90)
                angle -= 180;
            else if (angle <= -90)
                angle += 180;
            QTransform t;
            t.translate(mid.x(), mid.y());
            t.rotate(angle);
            const QRectF label(-textWidth / 2, -m_fm.height() / 2, textWidth, m_fm.height());
            const QRectF bounds = t.mapRect(label);
            if (!m_placer.fits(bounds))
                continue;
            m_placer.take(bounds);
            places.push_back(mid);
            m_p.save();
            m_p.setTransform(t);
            drawHaloText(m_p, QPointF(label.left(), label.top() + m_fm.ascent()), name, m_font,
                         CMapStyle::kLabel, 3 * s);
            m_p.restore();
            m_f.out.streets.push_back({name, bounds});
            return Tried::Placed;
        }
        return Tried::NoRoom;
    }

    QPainter& m_p;
    Frame& m_f;
    CLabelPlacer& m_placer;
    const QFont m_font;
    const QFontMetricsF m_fm;
    const qreal m_apart;
    QHash<QString, std::vector<QPointF>> m_written;
    QHash<QString, qreal> m_widths;
};

} // namespace

QImage CMapRenderer::render(const CMapView& view, Drawn* drawn) const {
    Drawn local;
    Drawn& out = drawn ? *drawn : local;
    out = Drawn();
    QImage image(view.size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(CMapStyle::kLand);

    Frame f(view, m_limits, out);
    Layers layers;
    QPolygonF decoded;
    out.ok = m_reader.rows(f.box, f.zoom, [&](const CMapReader::Row& r) {
        const RowPoints points = decodeRow(f, r, decoded);
        if (points == RowPoints::Keep)
            addRow(f, r, decoded, layers);
        return points != RowPoints::Stop;
    });

    QPainter p(&image);
    paintGround(p, f, layers);
    paintRoads(p, f, layers);

    CLabelPlacer placer(f.room);
    // The marker first claims its place; names keep off it.
    const int s = f.s;
    const QPointF marker((view.markerAt.x - f.left) / f.unit, (view.markerAt.y - f.top) / f.unit);
    const qreal mr = CMapStyle::kMarkerRadius * s;
    if (view.marker)
        placer.take(QRectF(marker - QPointF(mr, mr), QSizeF(2 * mr, 2 * mr)));
    paintStations(p, f, layers, placer);
    if (f.zoom >= CMapStyle::kStreetNamesFrom)
        CStreetNamer(p, f, placer).paint(layers);

    if (view.marker) {
        p.setPen(QPen(CMapStyle::kHalo, 2 * s));
        p.setBrush(CMapStyle::kMarkerLine);
        p.drawEllipse(marker, mr, mr);
        p.setPen(Qt::NoPen);
        p.setBrush(CMapStyle::kMarker);
        p.drawEllipse(marker, mr - 1.5 * s, mr - 1.5 * s);
        out.marker = QRectF(marker - QPointF(mr + s, mr + s), QSizeF(2 * (mr + s), 2 * (mr + s)));
    }
    return image;
}
