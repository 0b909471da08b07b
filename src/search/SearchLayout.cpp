/*
 * Turns two tables of rectangles, one for each orientation, into the pixel geometry of the search
 * form. make() picks the table, multiplies it by the scale and adds the parts that belong to no
 * criterion, such as the scroll bar and the panel measures. controlRect() then cuts a list's field
 * down to its closed height. The result is a plain value, so a change of scale or orientation
 * needs a new one.
 */
#include "search/SearchLayout.h"

using namespace SearchIds;

namespace {

// Edges at scale 1. Right and bottom lie just outside the rectangle, since rect() takes the plain
// differences as width and height.
struct Ltrb {
    int l, t, r, b;
};

struct Row {
    Ltrb field, check, label;
};

// Values at scale 1, (left, top, right, bottom), in criterion order.
constexpr std::array<Row, kCriterionCount> kPortrait = {{
    {{15, 30, 210, 50}, {15, 10, 28, 22}, {35, 3, 200, 28}},
    {{15, 100, 210, 180}, {15, 82, 28, 94}, {35, 80, 200, 95}},
    {{15, 145, 75, 165}, {15, 127, 28, 139}, {35, 125, 60, 140}},
    {{85, 145, 145, 165}, {80, 127, 93, 139}, {100, 125, 145, 140}},
    {{155, 145, 210, 165}, {150, 127, 163, 139}, {170, 125, 205, 140}},
    {{15, 190, 210, 270}, {15, 172, 28, 184}, {35, 170, 195, 185}},
    {{15, 235, 210, 255}, {15, 217, 28, 229}, {35, 215, 200, 230}},
    {{15, 323, 210, 403}, {15, 300, 28, 312}, {35, 298, 200, 318}},
    {{15, 378, 210, 458}, {15, 360, 28, 372}, {35, 358, 200, 373}},
    {{15, 433, 210, 513}, {15, 415, 28, 427}, {35, 413, 200, 428}},
    {{15, 488, 210, 508}, {15, 470, 28, 482}, {35, 468, 200, 483}},
}};

// Keeps the row order of kPortrait, since make() indexes both tables by Criterion; a missing row
// would still compile, as all zeros. List fields are 80 tall with their drop-down, so they overlap
// rows below.
constexpr std::array<Row, kCriterionCount> kLandscape = {{
    {{15, 30, 145, 50}, {15, 10, 28, 22}, {35, 3, 305, 28}},
    {{160, 30, 290, 110}, {160, 10, 173, 22}, {180, 3, 305, 28}},
    {{15, 92, 97, 112}, {15, 72, 28, 84}, {35, 65, 305, 90}},
    {{112, 92, 194, 112}, {112, 72, 125, 84}, {133, 65, 305, 90}},
    {{209, 92, 290, 112}, {209, 72, 222, 84}, {230, 65, 305, 90}},
    {{15, 154, 145, 234}, {15, 134, 28, 146}, {35, 127, 305, 152}},
    {{160, 154, 290, 174}, {160, 134, 173, 146}, {180, 127, 305, 152}},
    {{15, 214, 290, 294}, {15, 194, 28, 206}, {35, 193, 305, 218}},
    {{15, 258, 290, 338}, {15, 240, 28, 252}, {35, 233, 305, 258}},
    {{15, 304, 290, 384}, {15, 286, 28, 298}, {35, 279, 305, 294}},
    {{15, 350, 290, 370}, {15, 332, 28, 344}, {35, 325, 305, 350}},
}};

constexpr int kEditHeight = 20;

// {15, 30, 210, 50} at scale 2 gives left 30, top 60, width 390 and height 40.
QRect rect(const Ltrb& v, int a) {
    return QRect(v.l * a, v.t * a, (v.r - v.l) * a, (v.b - v.t) * a);
}

} // namespace

CSearchLayout CSearchLayout::make(int scale, bool landscape) {
    const int a = scale;
    CSearchLayout l;
    l.scale = a;
    l.landscape = landscape;
    const auto& rows = landscape ? kLandscape : kPortrait;
    for (int i = 0; i < kCriterionCount; ++i) {
        l.field[i] = rect(rows[i].field, a);
        l.check[i] = rect(rows[i].check, a);
        l.label[i] = rect(rows[i].label, a);
    }
    if (landscape) {
        l.background = rect({0, 0, 320, 200}, a);
        l.scrollBar = rect({305, 0, 320, 188}, a);
        // No row is left below the last field: it goes beside the telephone's
        // field, under its end, so that the form scrolls as before.
        l.openCheck = rect({160, 178, 173, 190}, a);
        l.openLabel = rect({180, 175, 290, 192}, a);
        // Two pages of 188, which leaves 6 below the keyword field's end at 370.
        l.scrollMax = 376 * a;
        l.page = 188 * a;
        l.fontPx = 12 * a;
    } else {
        l.background = rect({0, 0, 240, 280}, a);
        l.scrollBar = rect({225, 0, 240, 268}, a);
        l.caption = rect({15, 60, 200, 75}, a);
        l.openCheck = rect({15, 516, 28, 528}, a);
        l.openLabel = rect({35, 511, 200, 533}, a);
        // Two pages of 268, enough to hold the open label, which ends at 533.
        l.scrollMax = 536 * a;
        l.page = 268 * a;
        l.fontPx = 15 * a;
    }
    l.panelShift = 79 * a;
    l.panelBarHeight = 189 * a;
    l.listHeight = kEditHeight * a;
    return l;
}

bool CSearchLayout::isList(int criterion) {
    return criterion == kStreet || criterion == kMetro || criterion == kRubric ||
           criterion == kSubrubric || criterion == kBrand;
}

// The top stays put: at scale 2 the portrait street field is 160 high and becomes 40.
QRect CSearchLayout::controlRect(int criterion) const {
    QRect r = field[criterion];
    if (isList(criterion))
        r.setHeight(listHeight);
    return r;
}
