/*
 * Paints the list from the top down: paintClient draws the header, then the stripes, then each
 * visible row over them. For a row, paintRow settles colours and hours, and displayText returns
 * the cell's text while leaving the address and viewing time in members that drawNameAndAddress
 * reads straight afterwards. Those members and m_open describe just the row in hand, so the order
 * of these calls matters. Fonts and margins follow the layout at once, whereas pictures wait for
 * the first drawing and are loaded again when the scale differs.
 */
#include "results/DbGridPainter.h"

#include "listing/DbZapis.h"
#include "listing/ListRows.h"
#include "listing/RowTexts.h"
#include "platform/AppFonts.h"
#include "platform/Pictures.h"
#include "text/WorkTime.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QPainter>
#include <optional>

namespace {

const QString kDots = QStringLiteral("...");
const QString kNameTitle = QStringLiteral("Название организации");
const QString kPlaceTitle = QStringLiteral("Расположение");
// Third index into the picture arrays, after 0 for even rows and 1 for odd rows.
constexpr int kHighlighted = 2;

// The row images are drawn with their own background colour as the mask.
QImage maskColour(const QImage& image, const QColor& colour) {
    // A null image stays null, which the drawing code tests for before it uses a picture.
    if (image.isNull())
        return {};
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    // Alpha is left out of the comparison, so a pixel matches by its red, green and blue alone. A
    // match becomes 0, which is fully transparent in ARGB32.
    const QRgb key = colour.rgb() & 0x00ffffff;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] & 0x00ffffff) == key)
                line[x] = 0;
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

CDbGridPainter::CDbGridPainter(CListRows& rows, const CListLayout& layout) : m_rows(rows) {
    setLayout(layout);
}

// The grid font has to be set before m_blankPair is measured from it. Columns are not touched, so
// a caller whose widths depend on the layout must call setColumns as well.
void CDbGridPainter::setLayout(const CListLayout& layout) {
    m_layout = layout;
    m_gridFont = CAppFonts::tahoma(layout.gridFontPx);
    m_ratingFont = CAppFonts::tahoma(layout.ratingFontPx);
    m_nameFont = CAppFonts::tahoma(layout.nameFontPx, true);
    m_addressFont = CAppFonts::tahoma(layout.addressFontPx);
    m_splitFont = CAppFonts::tahoma(layout.splitFontPx);
    m_headerFont = CAppFonts::tahoma(layout.headerFontPx, true);
    m_blankPair = 2 * QFontMetrics(m_gridFont).horizontalAdvance(QLatin1Char(' '));
}

void CDbGridPainter::ensurePictures() const {
    const int s = m_layout.s;
    // Only the scale is compared: a new layout with the same scale keeps the loaded pictures.
    if (m_picturesScale == s)
        return;
    // Noted before loading, so a picture that comes back null is not asked for again at every
    // paint, only after a change of scale.
    m_picturesScale = s;
    // One mask per row state, in the order even, odd, highlighted: the odd row's image has the
    // odd-row colour behind it, the other two have white.
    const QColor masks[3] = {Qt::white, ListColors::kOddRow, Qt::white};
    for (int i = 0; i < 3; ++i) {
        m_strip[i] = CPictures::load(m_layout.stripBitmaps[i], s);
        m_vip[i] = CPictures::loadMasked(m_layout.vipBitmaps[i], s);
        m_rowImage[i] = maskColour(CPictures::load(m_layout.rowImages[i], s), masks[i]);
    }
    m_headerIcon = CPictures::loadMasked(m_layout.headerIcon, s);
}

void CDbGridPainter::setColumns(int col0Width, int col1Width, bool ratingShown) {
    // Widths may arrive negative once a scroll bar has been subtracted. Clamped to 0, a second
    // column also drops out of columnCount.
    m_col0 = qMax(0, col0Width);
    m_col1 = qMax(0, col1Width);
    m_ratingShown = ratingShown;
}

int CDbGridPainter::columnWidth(int column) const {
    return column == 0 ? m_col0 : column == 1 ? m_col1 : 0;
}

// --- texts ---------------------------------------------------------------------

QString CDbGridPainter::displayText(int row, int column) {
    // Cleared before any early return, so a history date from the row drawn before cannot appear
    // on this one.
    m_viewedAt = 0;
    CDbZapis* found = m_rows.at(row);
    if (!found)
        return {};
    CDbZapis& z = *found;
    // The name moves one column to the right when ratings take column 0. A later column, up to 2,
    // yields the address.
    const int nameColumn = m_ratingShown ? 1 : 0;
    if (m_ratingShown && column == 0)
        return z.m_rate;
    if (column < nameColumn || column > 2)
        return {};
    // The rows' texts come with their page.
    const CRowTextSet* texts = m_rows.texts(row);
    if (!texts)
        return {};
    m_address = texts->m_address;
    m_viewedAt = texts->m_viewedAt;
    return column == nameColumn ? texts->m_name : texts->m_address;
}

QString CDbGridPainter::fitWithDots(const QFontMetrics& metrics, const QString& text, int width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // Characters go one at a time from the end, and the dots are measured together with what
    // remains. If not even one character fits, the result is the dots alone, which may still be
    // wider than the width asked for.
    QString cut = text;
    while (!cut.isEmpty()) {
        cut.chop(1);
        if (metrics.horizontalAdvance(cut + kDots) <= width)
            break;
    }
    return cut + kDots;
}

// --- header --------------------------------------------------------------------

QString CDbGridPainter::nameHeader(int width) const {
    if (m_orderTitle.isEmpty())
        return kNameTitle;
    // The order is cut rather than run past its column.
    return fitWithDots(QFontMetrics(m_headerFont), m_orderTitle, width - m_blankPair);
}

void CDbGridPainter::paintHeader(QPainter& p, int width) const {
    ensurePictures();
    const int h = m_layout.firstRowTop;
    p.fillRect(QRect(0, 0, width, h), ListColors::kHeader);
    p.save();
    p.setFont(m_headerFont);
    p.setPen(Qt::black);
    int left = 0;
    for (int c = 0; c < columnCount(); ++c) {
        // QRect::right() is left + width - 1, so the one-pixel edge drawn there lies inside the
        // item: an item at 0 that is 50 wide has its edge at 49, and the next item starts at 50.
        const QRect item(left, 0, columnWidth(c), h);
        left += item.width();
        p.fillRect(item, ListColors::kHeader);
        // The header control's own edge between its items.
        p.fillRect(QRect(item.right(), 0, 1, h), QColor(128, 128, 128));
        p.fillRect(QRect(item.left(), h - 1, item.width(), 1), QColor(128, 128, 128));
        if (m_ratingShown && c == 0) {
            if (!m_headerIcon.isNull())
                p.drawImage(
                    QRect(item.topLeft() + m_layout.headerIconOffset, m_layout.headerIconSize),
                    m_headerIcon);
            continue;
        }
        // With ratings shown the name title belongs to column 1, otherwise to column 0. The place
        // title is left for a second column without ratings.
        const bool name = m_ratingShown ? c == 1 : c == 0;
        p.drawText(item, Qt::AlignCenter | Qt::TextSingleLine,
                   name ? nameHeader(item.width()) : kPlaceTitle);
    }
    p.restore();
}

// --- rows ----------------------------------------------------------------------

void CDbGridPainter::paintStripes(QPainter& p, int topIndex, int count) const {
    const CListLayout& l = m_layout;
    // More rows remain than a page holds, so they will cover the area themselves.
    if (count - topIndex > l.rowsPerPage)
        return;
    // One position beyond the page is included for a strip cut off by the end of the list area;
    // qMin trims it and the height test drops it when nothing is left.
    for (int k = 0; k <= l.rowsPerPage; ++k) {
        // Parity is that of the row index, not of the screen position, to agree with paintRow.
        // With top index 3, positions 0, 2 and 4 are coloured.
        if ((topIndex + k) % 2 == 0)
            continue;
        const int top = l.firstRowTop + k * l.rowPitch;
        const int bottom = qMin(top + l.rowPitch, l.listBottom);
        if (bottom > top)
            p.fillRect(QRect(0, top, l.paintedWidth, bottom - top), ListColors::kOddRow);
    }
}

void CDbGridPainter::paintRow(QPainter& p, int row, int position, bool highlighted) {
    const CDbZapis* z = m_rows.at(row);
    if (!z)
        return;
    ensurePictures();
    const CListLayout& l = m_layout;
    const Vip vip = z->vip();
    std::optional<CWorkTime> hours;
    // Reset for each row; -1 means unknown, so a row without hours shows no mark left by another.
    m_open = -1;
    if (VipRules::showsHours(vip)) {
        if (const CRowTextSet* texts = m_rows.texts(row)) {
            // Copied, so that the drawing does not hold on to the text set while displayText asks
            // the rows for it again.
            hours = texts->m_hours;
            m_open = texts->m_open;
        }
    }

    const QString text0 = displayText(row, 0);
    const int pair = m_blankPair;
    const QRect rowRect(0, l.firstRowTop + position * l.rowPitch, columnsWidth(), l.rowPitch);
    const int state = highlighted ? kHighlighted : row % 2;
    const QColor background = highlighted ? ListColors::kHighlight
                              : row % 2   ? ListColors::kOddRow
                                          : ListColors::kEvenRow;
    // The highlight wins over the vip colours, and the first vip rank is tested before the wider
    // special one.
    const QColor text = highlighted                ? QColor(Qt::white)
                        : VipRules::isFirst(vip)   ? ListColors::kVip1Text
                        : VipRules::isSpecial(vip) ? ListColors::kVipText
                                                   : ListColors::kPlainText;
    p.fillRect(rowRect, background);

    p.save();
    const QRect col0(rowRect.left(), rowRect.top(), m_col0, l.rowPitch);
    // Text drawn with TextDontClip may overrun its rectangle; this clip keeps it inside the
    // column.
    p.setClipRect(col0, Qt::IntersectClip);
    const QImage& image = m_rowImage[state];
    if (!image.isNull())
        p.drawImage(col0.topLeft(), image);
    QRect label = col0.adjusted(l.rowImage.width(), 0, 0, 0);
    if (m_ratingShown) {
        p.setFont(m_ratingFont);
        p.setPen(text);
        p.drawText(label, Qt::AlignCenter | Qt::TextSingleLine,
                   fitWithDots(QFontMetrics(m_ratingFont), text0, label.width()));
    } else {
        // The pair is two blanks, so the left margin is one blank and the right margin two. With a
        // blank of 3 pixels that is 3 and 6.
        label.adjust(pair / 2, 0, -pair, 0);
        drawNameAndAddress(p, {label, rowRect.right() + 1}, rowRect, vip, text0,
                           hours ? &*hours : nullptr, state, text);
    }
    p.restore();

    if (columnCount() > 1) {
        // This call must come right before the drawing: with ratings shown it is the one that
        // fills in the address and viewing time.
        const QString text1 = displayText(row, 1);
        if (!text1.isEmpty()) {
            p.save();
            const QRect col1(rowRect.left() + m_col0, rowRect.top(), m_col1, l.rowPitch);
            p.setClipRect(col1, Qt::IntersectClip);
            drawNameAndAddress(p, {col1.adjusted(pair, 0, -pair, 0), rowRect.right() + 1}, rowRect,
                               vip, text1, hours ? &*hours : nullptr, state, text);
            p.restore();
        }
    }
}

void CDbGridPainter::drawNameAndAddress(QPainter& p, Label label, const QRect& row, Vip vip,
                                        const QString& name, const CWorkTime* hours, int state,
                                        const QColor& textColor) const {
    const CListLayout& l = m_layout;
    // Strip, day marks and open mark appear together or not at all. They are placed from the row's
    // right edge, not from the label.
    if (hours) {
        const QImage& strip = m_strip[state];
        if (!strip.isNull())
            p.drawImage(QPoint(label.rowRight - l.stripWidth, row.top()), strip,
                        QRect(0, 0, l.stripWidth, l.rowPitch));
        drawHours(p, label.rowRight, row.top(), *hours);
        drawOpenMark(p, label.rowRight - l.stripWidth, row.top());
    }
    QRect r = label.rect;
    if (VipRules::isFirst(vip)) {
        const QImage& icon = m_vip[state];
        if (!icon.isNull())
            p.drawImage(QPoint(r.left() - m_blankPair / 2, r.top()), icon);
        r.setLeft(r.left() + l.vipIcon);
    }
    // The room for the strip is kept free by vip rank alone, whether or not hours were found. For
    // a label at 20 that is 180 wide and a strip space of 30, right is 170 and the text gets 150.
    const int right = r.left() + r.width() - (VipRules::isAboveOrdinary(vip) ? l.stripSpace : 0);
    const int width = qMax(0, right - r.left());
    p.setPen(textColor);
    p.setFont(m_nameFont);
    p.drawText(QRect(r.left(), row.top(), width, l.nameBand),
               Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine | Qt::TextDontClip,
               fitWithDots(QFontMetrics(m_nameFont), name, width));
    p.setFont(m_addressFont);
    QRect band(r.left(), row.top() + l.nameBand, width, l.rowPitch - l.nameBand);
    // A history row says when it was viewed at the start of its second line;
    // the address keeps the rest.
    if (m_viewedAt > 0) {
        const QString when = viewedText(m_viewedAt);
        p.drawText(band, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, when);
        band.setLeft(band.left() + QFontMetrics(m_addressFont).horizontalAdvance(when) +
                     m_blankPair);
    }
    p.drawText(band, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
               fitWithDots(QFontMetrics(m_addressFont), m_address, qMax(0, band.width())));
}

QString CDbGridPainter::viewedText(qint64 secondsSinceEpoch) {
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch)
        .toLocalTime()
        .toString(QStringLiteral("dd.MM.yy HH:mm"));
}

// Open now: a green bar along the strip's left edge; closed: a grey one;
// unknown hours: none.
void CDbGridPainter::drawOpenMark(QPainter& p, int x, int y) const {
    if (m_open < 0)
        return;
    // Halved in whole numbers, so an odd mark height rounds down. For a mark height of 4 and a row
    // pitch of 40 the bar is 4 wide, starts 4 below the row's top and is 32 high.
    const int s = m_layout.markHeight / 2;
    p.fillRect(QRect(x, y + 2 * s, 2 * s, m_layout.rowPitch - 4 * s),
               m_open ? ListColors::kOpenNow : ListColors::kClosedNow);
}

void CDbGridPainter::drawHours(QPainter& p, int x, int y, const CWorkTime& hours) const {
    const CListLayout& l = m_layout;
    for (int i = 0; i < CWorkTime::kDays; ++i) {
        // Marks and the gaps between them are equally high. With a mark height of 3 the first
        // three marks start 4, 10 and 16 below the row's top.
        const QRect mark(x - l.markInset - l.markWidth,
                         y + (l.markHeight + 1) + i * 2 * l.markHeight, l.markWidth, l.markHeight);
        p.fillRect(mark, hours.worksOn(i) ? ListColors::kDaySet : ListColors::kDayClear);
    }
    p.save();
    p.setPen(Qt::black);
    const QString& text = hours.hoursText();
    const int length = QFontMetrics(m_addressFont).horizontalAdvance(text);
    const int dash = text.indexOf(QLatin1Char('-'));
    // The text runs along the row's height, so its length is compared with the row pitch and not
    // with a width.
    if (length <= l.rowPitch || dash < 0) {
        // A long text without a dash has nothing to split at: one line.
        p.setFont(length <= l.rowPitch ? m_addressFont : m_splitFont);
        drawRotated(p, x - l.hoursOffset, y, text);
    } else {
        // Both halves keep the dash: "09:00-18:00" becomes "09:00-" and "-18:00". The cut is at
        // the first dash, and later ones stay in the second half.
        p.setFont(m_splitFont);
        drawRotated(p, x - l.stripWidth, y, text.left(dash) + QLatin1Char('-'));
        drawRotated(p, x - l.splitSecondOffset, y, QLatin1Char('-') + text.mid(dash + 1));
    }
    p.restore();
}

// Reads upwards from the point that centres the text on the row, the top
// of the letters towards the left.
void CDbGridPainter::drawRotated(QPainter& p, int x, int y, const QString& text) const {
    // Measures with the font set on the painter, so the caller must choose it first.
    const QFontMetrics fm(p.font());
    const int length = fm.horizontalAdvance(text);
    p.save();
    // For a row pitch of 40 and a length of 30 the text starts 35 below the row's top and ends 5
    // below it, leaving 5 at either end.
    p.translate(QPoint(x, y + (m_layout.rowPitch + length) / 2));
    p.rotate(-90);
    // After the turn, downwards in the text is rightwards on the screen, so the ascent puts the
    // tops of the letters at x.
    p.drawText(QPoint(0, fm.ascent()), text);
    p.restore();
}

void CDbGridPainter::paintClient(QPainter& p, const QSize& client, int topIndex,
                                 int highlightedRow) {
    const CListLayout& l = m_layout;
    paintHeader(p, client.width());
    p.save();
    // Keeps rows out of the header and below the client's bottom edge.
    p.setClipRect(QRect(0, l.firstRowTop, client.width(), client.height() - l.firstRowTop),
                  Qt::IntersectClip);
    const int count = m_rows.size();
    paintStripes(p, topIndex, count);
    // The last row may be cut by the bottom edge and is still drawn. A highlighted row of -1
    // matches no row.
    for (int k = 0; topIndex + k < count && l.firstRowTop + k * l.rowPitch < client.height(); ++k)
        paintRow(p, topIndex + k, k, topIndex + k == highlightedRow);
    p.restore();
}
