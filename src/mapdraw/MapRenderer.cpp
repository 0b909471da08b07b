#include "mapdraw/MapRenderer.h"

#include "mapdraw/MapStyle.h"
#include "platform/AppFonts.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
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

// An area cut to the picture (Sutherland-Hodgman): the edges along the
// rectangle lie outside the picture, so neither fill nor outline shows them.
QPolygonF clipArea(const QPolygonF& ring, const QRectF& r) {
    QPolygonF out = ring;
    for (int edge = 0; edge < 4 && !out.isEmpty(); ++edge) {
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
            const qreal t =
                vertical ? (at - a.x()) / (b.x() - a.x()) : (at - a.y()) / (b.y() - a.y());
            return vertical ? QPointF(at, a.y() + t * (b.y() - a.y()))
                            : QPointF(a.x() + t * (b.x() - a.x()), at);
        };
        const QPolygonF in = std::move(out);
        out = QPolygonF();
        for (qsizetype i = 0; i < in.size(); ++i) {
            const QPointF& cur = in[i];
            const QPointF& prev = in[(i + in.size() - 1) % in.size()];
            const bool curIn = inside(cur);
            if (curIn != inside(prev))
                out << cross(prev, cur);
            if (curIn)
                out << cur;
        }
    }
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

QImage CMapRenderer::render(const CMapView& view, Drawn* drawn) const {
    Drawn local;
    Drawn& out = drawn ? *drawn : local;
    out = Drawn();
    QImage image(view.size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(CMapStyle::kLand);

    const int s = view.scale;
    const int zoom = std::clamp(view.zoom, kMinZoom, kMaxZoom);
    const double unit = view.unit();
    const double left = view.centre.x - view.size.width() / 2.0 * unit;
    const double top = view.centre.y - view.size.height() / 2.0 * unit;
    // Wide lines and station signs just outside still show their edge.
    const double margin = 24.0 * s * unit;
    const QRectF box(QPointF(left - margin, top - margin),
                     QPointF(left + view.size.width() * unit + margin,
                             top + view.size.height() * unit + margin));

    Layers layers;
    const double toPx = 1.0 / (kGrid * unit);
    const double ox = left * kGrid;
    const double oy = top * kGrid;
    // The picture with room for the widest pen and a station's sign.
    const qreal reach = 32.0 * s;
    const QRectF frame =
        QRectF(QPointF(0, 0), QSizeF(view.size)).adjusted(-reach, -reach, reach, reach);
    const Limits& lim = m_limits;
    QElapsedTimer clock;
    clock.start();
    const auto late = [&] {
        if (lim.deadlineMs > 0 && clock.elapsed() >= lim.deadlineMs)
            out.cut = true;
        return out.cut;
    };
    // A row's points must lie inside the box the index keeps for it (a
    // little wider: the index rounds to single precision) and inside the
    // world: a row that reaches further was not written by the map writer.
    constexpr double kSlack = 1e-6;
    QPolygonF decoded;
    out.ok = m_reader.rows(box, zoom, [&](const CMapReader::Row& r) {
        if (out.rows >= lim.viewRows || out.bytesRead + std::max(r.geomSize, 0) > lim.viewBytes ||
            out.pointsRead >= lim.viewPoints || late()) {
            out.cut = true;
            return false;
        }
        ++out.rows;
        out.bytesRead += r.bytes;
        const QRectF within = r.box.adjusted(-kSlack, -kSlack, kSlack, kSlack);
        // Compared one by one: a box of no width (a station, a street due
        // north) is no box to QRectF, and NaN fails every comparison.
        const bool inWorld = r.box.left() >= -kSlack && r.box.top() >= -kSlack &&
                             r.box.right() <= 1 + kSlack && r.box.bottom() <= 1 + kSlack &&
                             r.box.width() >= 0 && r.box.height() >= 0;
        if (!r.geom || !inWorld) {
            ++out.skipped;
            return true;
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
            decoded << QPointF((fx - ox) * toPx, (fy - oy) * toPx);
            return true;
        });
        out.pointsRead += decoded.size();
        if (full && budget < lim.featurePoints) {
            // The picture's points ran out, not the row's.
            out.cut = true;
            return false;
        }
        if (lies || full) {
            ++out.skipped;
            return true;
        }
        if (decoded.isEmpty())
            return true;
        // A name longer than any street's is not written.
        const char* name = r.name && std::strlen(r.name) <= kMaxNameBytes ? r.name : nullptr;
        const auto took = [&](const QPolygonF& kept) {
            out.pointsDrawn += kept.size();
            if (!kept.isEmpty())
                out.reach |= kept.boundingRect();
        };
        const auto lines = [&](auto&& put) {
            std::vector<QPolygonF> runs;
            clipLine(decoded, frame, &runs);
            for (QPolygonF& run : runs) {
                took(run);
                put(std::move(run));
            }
        };
        const auto area = [&]() {
            QPolygonF cut = clipArea(decoded, frame);
            took(cut);
            return cut;
        };
        switch (r.kind) {
        case Water:
            if (QPolygonF a = area(); !a.isEmpty())
                layers.water.push_back(std::move(a));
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
                if (name && zoom >= CMapStyle::kStreetNamesFrom) {
                    layers.namedRoads.emplace_back(r.cls, run);
                    layers.roadNames.emplace_back(name);
                }
                layers.roads[static_cast<size_t>(r.cls)].push_back(std::move(run));
            });
            break;
        case Station:
            if (frame.contains(decoded.first())) {
                took(QPolygonF{decoded.first()});
                layers.stations.emplace_back(decoded.first(), QString::fromUtf8(name ? name : ""));
            }
            break;
        default:
            break;
        }
        return true;
    });

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (const auto& [cls, poly] : layers.greens) {
        if (late())
            break;
        p.setBrush(CMapStyle::paint(Park, cls).fill);
        p.drawPolygon(poly);
    }
    p.setBrush(CMapStyle::paint(Water, 0).fill);
    for (const QPolygonF& poly : layers.water) {
        if (late())
            break;
        p.drawPolygon(poly);
    }
    p.setBrush(Qt::NoBrush);
    for (const auto& [cls, line] : layers.waterways) {
        const CMapPaint& paint = CMapStyle::paint(Waterway, cls);
        const float w = CMapStyle::width(paint, zoom, s);
        if (w <= 0)
            continue;
        if (late())
            break;
        p.setPen(roundPen(paint.fill, w));
        p.drawPolyline(line);
    }
    if (zoom >= firstZoom(Building, 0)) {
        const CMapPaint& paint = CMapStyle::paint(Building, 0);
        p.setBrush(paint.fill);
        p.setPen(QPen(paint.line, paint.lineWidth * s));
        for (const QPolygonF& poly : layers.buildings) {
            if (late())
                break;
            p.drawPolygon(poly);
        }
        p.setBrush(Qt::NoBrush);
    }
    for (const auto& [cls, line] : layers.rails) {
        const CMapPaint& paint = CMapStyle::paint(Railway, cls);
        const float w = CMapStyle::width(paint, zoom, s);
        if (w <= 0)
            continue;
        if (late())
            break;
        p.setPen(QPen(paint.fill, w));
        p.drawPolyline(line);
    }
    // Every casing under every road, the lesser roads under the greater.
    for (int cls = kRoadClasses; cls >= 1; --cls) {
        const CMapPaint& paint = CMapStyle::paint(Road, cls);
        const float w = CMapStyle::width(paint, zoom, s);
        if (w < 2.0f * s || !paint.line.isValid() || paint.lineWidth <= 0)
            continue;
        p.setPen(roundPen(paint.line, w + 2 * paint.lineWidth * s));
        for (const QPolygonF& line : layers.roads[static_cast<size_t>(cls)]) {
            if (late())
                break;
            p.drawPolyline(line);
        }
    }
    for (int cls = kRoadClasses; cls >= 1; --cls) {
        const CMapPaint& paint = CMapStyle::paint(Road, cls);
        const float w = CMapStyle::width(paint, zoom, s);
        if (w <= 0)
            continue;
        // A thin road without its casing shows in the casing's darker colour.
        const bool thin = w < 2.0f * s && paint.line.isValid();
        p.setPen(roundPen(thin ? paint.line : paint.fill, w));
        for (const QPolygonF& line : layers.roads[static_cast<size_t>(cls)]) {
            if (late())
                break;
            p.drawPolyline(line);
        }
    }

    const QRectF room = QRectF(QPointF(0, 0), QSizeF(view.size)).adjusted(s, s, -s, -s);
    CLabelPlacer placer(room);

    // The marker first claims its place; names keep off it.
    const QPointF marker((view.markerAt.x - left) / unit, (view.markerAt.y - top) / unit);
    const qreal mr = CMapStyle::kMarkerRadius * s;
    if (view.marker)
        placer.take(QRectF(marker - QPointF(mr, mr), QSizeF(2 * mr, 2 * mr)));

    // Stations: the sign, and the name beside it when there is room.
    const QFont stationFont = CAppFonts::tahoma(CMapStyle::kStationFont * s, true);
    const QFontMetricsF sfm(stationFont);
    const qreal sr = (zoom >= 13 ? CMapStyle::kStationRadius : CMapStyle::kStationRadius - 2) * s;
    for (const auto& [at, name] : layers.stations) {
        if (late())
            break;
        p.setPen(QPen(CMapStyle::kHalo, 1.5 * s));
        p.setBrush(CMapStyle::kStation);
        p.drawEllipse(at, sr, sr);
        if (zoom >= 13) {
            const QFont letter = CAppFonts::tahoma(static_cast<int>(sr * 1.5), true);
            p.setFont(letter);
            p.setPen(CMapStyle::kStationText);
            p.drawText(QRectF(at - QPointF(sr, sr), QSizeF(2 * sr, 2 * sr)), Qt::AlignCenter,
                       QStringLiteral("М"));
        }
        if (zoom < CMapStyle::kStationNamesFrom || name.isEmpty())
            continue;
        const QRectF text(QPointF(at.x() + sr + 2 * s, at.y() - sfm.height() / 2),
                          QSizeF(sfm.horizontalAdvance(name), sfm.height()));
        if (!placer.fits(text))
            continue;
        placer.take(text);
        drawHaloText(p, QPointF(text.left(), text.top() + sfm.ascent()), name, stationFont,
                     CMapStyle::kStation, 3 * s);
        out.stations.push_back({name, text});
    }
    p.setBrush(Qt::NoBrush);

    // Street names along the longest straight piece of each road, the
    // greater roads first; a name repeats only far from its last place.
    if (zoom >= CMapStyle::kStreetNamesFrom) {
        const QFont font = CAppFonts::tahoma(CMapStyle::kStreetFont * s);
        const QFontMetricsF fm(font);
        QHash<QString, std::vector<QPointF>> written;
        std::vector<size_t> order(layers.namedRoads.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return layers.namedRoads[a].first < layers.namedRoads[b].first;
        });
        const qreal apart = 200.0 * s;
        for (size_t i : order) {
            if (late())
                break;
            const QPolygonF& line = layers.namedRoads[i].second;
            const QString name = QString::fromUtf8(layers.roadNames[i]);
            const qreal textWidth = fm.horizontalAdvance(name);
            // The longest straight pieces in sight long enough for the name,
            // in turn, each tried at its middle and then towards its ends.
            std::vector<std::pair<qreal, QLineF>> pieces;
            for (int k = 0; k + 1 < line.size(); ++k) {
                QLineF seen(line[k], line[k + 1]);
                if (!clipTo(room, &seen))
                    continue;
                if (seen.length() >= textWidth + 8 * s)
                    pieces.emplace_back(-seen.length(), seen);
            }
            std::stable_sort(pieces.begin(), pieces.end(),
                             [](const auto& x, const auto& y) { return x.first < y.first; });
            auto& places = written[name];
            bool placed = false;
            for (size_t tries = 0; !placed && tries < pieces.size() && tries < 4; ++tries) {
                const QLineF& piece = pieces[tries].second;
                const QPointF a = piece.p1();
                const QPointF b = piece.p2();
                // Where the name may stand along the piece with room to spare.
                const qreal free = 1.0 - (textWidth + 4 * s) / piece.length();
                for (qreal at : {0.5, 0.5 - free / 2, 0.5 + free / 2}) {
                    const QPointF mid = piece.pointAt(at);
                    if (std::any_of(places.begin(), places.end(), [&](const QPointF& q) {
                            return QLineF(q, mid).length() < apart;
                        })) {
                        tries = pieces.size();
                        break;
                    }
                    qreal angle =
                        std::atan2(b.y() - a.y(), b.x() - a.x()) * 180.0 / std::numbers::pi;
                    if (angle > 90)
                        angle -= 180;
                    else if (angle <= -90)
                        angle += 180;
                    QTransform t;
                    t.translate(mid.x(), mid.y());
                    t.rotate(angle);
                    const QRectF label(-textWidth / 2, -fm.height() / 2, textWidth, fm.height());
                    const QRectF bounds = t.mapRect(label);
                    if (!placer.fits(bounds))
                        continue;
                    placer.take(bounds);
                    places.push_back(mid);
                    p.save();
                    p.setTransform(t);
                    drawHaloText(p, QPointF(label.left(), label.top() + fm.ascent()), name, font,
                                 CMapStyle::kLabel, 3 * s);
                    p.restore();
                    out.streets.push_back({name, bounds});
                    placed = true;
                    break;
                }
            }
        }
    }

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
