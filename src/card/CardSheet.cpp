/*
 * Turns one card's data into a tall sheet of framed blocks, paints it and tells which link or
 * entry a point lies on. setLayout() fixes the measures and fonts, wrap() breaks the texts into
 * lines with them, and arrange() stacks the blocks from those lines, so the three must run in that
 * order. Painting and hit tests then read the stored rectangles, which are in sheet coordinates;
 * dy moves them only while painting. An absent block keeps an empty rectangle, and that is how the
 * later steps know to skip it.
 */
#include "card/CardSheet.h"

#include "cardmodel/CardData.h"
#include "cardmodel/Rubrika.h"
#include "platform/AppFonts.h"
#include "text/HyphenWrap.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {
const QColor kCaptionFill(214, 235, 255);
const QColor kLinkColour(0, 0, 255);
// The widest rating and the room it keeps on each side, at scale 1.
const QString kWidestRating = QStringLiteral("10");
constexpr int kRatingMargin = 2;
// Room between a frame line and the text or picture inside it, at scale 1,
// so that no letter and no button touches the line.
constexpr int kInnerGap = 2;
// The metro icon's side at scale 1; it stands where the metro line's leading
// "." and blanks are, with a gap before the text.
constexpr int kMetroIcon = 12;

// The rating face at its cell height, made smaller only as far as the widest
// rating needs to keep its margin from the plus and minus buttons.
QFont ratingFontFor(int scale, int areaWidth) {
    QFont f = CAppFonts::ratingFont(scale);
    // At scale 1 the area is 23 pixels wide, so with 2 kept free on each side the digits get 19.
    const int room = areaWidth - 2 * kRatingMargin * scale;
    // Stops at one pixel even if the digits still do not fit, because a font's pixel size must
    // stay above zero.
    while (f.pixelSize() > 1 && QFontMetrics(f).boundingRect(kWidestRating).width() > room)
        f.setPixelSize(f.pixelSize() - 1);
    return f;
}

QFont underlined(QFont f) {
    f.setUnderline(true);
    return f;
}

// The font must be the one the text is painted with later: the line widths measured here also
// decide which taps hit the text.
QList<CHyphenWrap::Line> wrapIn(const QString& text, int width, const QFont& font) {
    const QFontMetrics fm(font);
    return CHyphenWrap::wrapWithWidths(text, width, CHyphenWrap::fontMeasure(fm));
}

QStringList linesOf(const QList<CHyphenWrap::Line>& wrapped) {
    QStringList out;
    for (const auto& l : wrapped)
        out << l.text;
    return out;
}

QList<int> widthsOf(const QList<CHyphenWrap::Line>& wrapped) {
    QList<int> out;
    for (const auto& l : wrapped)
        out << l.width;
    return out;
}

QString fitIn(const QString& text, int width, const QFont& font) {
    const QFontMetrics fm(font);
    return CHyphenWrap::fit(text, width, CHyphenWrap::fontMeasure(fm));
}

// Texts are placed by the top of their line, as the device draws them.
void textAt(QPainter& p, const QFont& font, int x, int top, const QString& text) {
    p.setFont(font);
    // drawText() takes a point on the baseline, so the ascent is added to get there from the top
    // of the line.
    p.drawText(QPoint(x, top + QFontMetrics(font).ascent()), text);
}

// A text wider than the given width gets a negative offset and sticks out equally on both sides
// instead of being cut.
void centredAt(QPainter& p, const QFont& font, int left, int width, int top, const QString& text) {
    const QFontMetrics fm(font);
    textAt(p, font, left + (width - fm.horizontalAdvance(text)) / 2, top, text);
}

// An entry without lines still gets the height of one, matching the row that arrange() counts for
// it.
void tapLines(CCardSheet::EntryPlace& e, int x, int top, int width, int lineHeight) {
    e.tap = QRect(x, top, width, lineHeight * std::max<qsizetype>(1, e.lines.size()));
}

int lineAt(const QRect& tap, int y, int lineHeight, qsizetype lines) {
    const int line = (y - tap.top()) / lineHeight;
    return std::clamp<int>(line, 0, static_cast<int>(std::max<qsizetype>(1, lines)) - 1);
}

// The tap rectangle is as wide as the column, but a hit counts only up to the measured end of the
// line under the point, so the blank space after a short line does nothing.
bool hitsLine(const QRect& tap, const QList<int>& widths, const QPoint& pt, int lineHeight) {
    if (!tap.contains(pt) || widths.isEmpty())
        return false;
    const int line = lineAt(tap, pt.y(), lineHeight, widths.size());
    return pt.x() >= tap.left() && pt.x() <= tap.left() + widths[line];
}
} // namespace

CCardSheet::CCardSheet() {
    // Portrait at scale 1 until the real layout is set, so the fonts and measures are filled from
    // the start.
    setLayout(CCardLayout::make(1, false));
}

// Changes fonts and widths but leaves the wrapped lines and rectangles as they are; wrap() and
// arrange() have to run again before these fit the new layout.
void CCardSheet::setLayout(const CCardLayout& layout) {
    m_layout = layout;
    const int s = layout.s;
    m_fonts.title = CAppFonts::tahoma(18 * s, true);
    m_fonts.org = CAppFonts::tahoma(16 * s, true);
    m_fonts.link = underlined(CAppFonts::tahoma(16 * s));
    m_fonts.link.setItalic(true);
    m_fonts.text = CAppFonts::tahoma(12 * s);
    m_fonts.entry = underlined(CAppFonts::tahoma(12 * s));
    m_fonts.rubric = underlined(CAppFonts::tahoma(12 * s, true));
    // Uses the area before it is widened for the range below, since the digits have to fit in that
    // part alone.
    m_fonts.rating = ratingFontFor(s, layout.rateRight - layout.rateLeft);
    // The range follows the digits in a smaller face; the rating's area
    // grows leftwards by it, and the rubric names wrap short of the area.
    m_fonts.ratingScale = CAppFonts::tahoma(10 * s);
    const int scaleWidth = QFontMetrics(m_fonts.ratingScale).horizontalAdvance(ratingScaleText());
    m_layout.rateLeft = layout.rateLeft - scaleWidth;
    // In portrait at scale 1 the rating's area starts at 163. If the range measures 20 pixels it
    // starts at 143 instead, and the names wrap at 143 - 2 - 75 = 66 rather than 105.
    m_layout.wrapRubric =
        std::min(layout.wrapRubric, m_layout.rateLeft - s * kInnerGap - layout.textLeft);
    // The device's default dialog font stands in for the surface's own.
    m_fonts.caption = CAppFonts::tahoma(13 * s);
}

// The leading blank is part of the measured width and separates the range from the digits.
// setLayout() and paintRubrics() both use this text, so the reserved room and the painted range
// agree.
QString CCardSheet::ratingScaleText() {
    return QStringLiteral(" из %1").arg(CRubrika::kMaxRating);
}

// Breaks the card's texts into lines and gives no positions; arrange() derives the block heights
// from the line counts. Texts of nothing but blanks leave their list empty, so they take up no
// room. Call it again whenever a text of the card changes.
void CCardSheet::wrap(CCardData& data) {
    const CCardLayout& l = m_layout;
    m_vip = data.vip();
    m_nameLines = linesOf(wrapIn(data.m_displayName, l.wrapName, m_fonts.title));
    m_orgNoteLines.clear();
    if (!data.m_orgNote.trimmed().isEmpty())
        m_orgNoteLines = linesOf(wrapIn(data.m_orgNote, l.wrapOrgNote, m_fonts.text));
    m_addressLines.clear();
    if (!data.m_address.trimmed().isEmpty())
        m_addressLines = linesOf(wrapIn(data.m_address, l.wrapText, m_fonts.text));
    m_metroLines.clear();
    if (!data.m_metroLine.trimmed().isEmpty()) {
        // The line's leading "." and blanks keep the icon's place; the text
        // itself starts after the icon and a gap, whatever the font's blanks
        // measure.
        QString metro = data.m_metroLine;
        qsizetype pad = 0;
        // For ".   Centre" the loop stops at 4, and the name alone is kept.
        while (pad < metro.size() && (metro[pad] == QLatin1Char('.') || metro[pad].isSpace()))
            ++pad;
        metro.remove(0, pad);
        // The text is painted shifted right by the indent, so it gets that much less width: 150 -
        // 14 = 136 in portrait at scale 1. Its right edge then stays where the address lines end.
        m_metroLines = linesOf(wrapIn(metro, l.wrapText - metroIndent(), m_fonts.text));
    }
    m_hoursLines.clear();
    if (!data.m_hours.trimmed().isEmpty()) {
        m_hoursLines = linesOf(
            wrapIn(QStringLiteral("Режим работы: ") + data.m_hours, l.wrapText, m_fonts.text));
        // Whether it is open now, on a line of its own below the hours.
        const QString status = data.openStatus(QDateTime::currentDateTime());
        // The status is that of the moment of wrapping and does not change until the next wrap().
        // Joining the hours' lines lets arrange() count it in the block's height.
        if (!status.isEmpty())
            m_hoursLines += linesOf(wrapIn(status, l.wrapText, m_fonts.text));
    }
    // The scroll position outlives a wrap, so it is brought back into range for a note that now
    // has fewer lines. A note that fits the window whole goes back to 0.
    m_orgNoteWindow =
        std::clamp<int>(m_orgNoteWindow, 0,
                        std::max<int>(0, static_cast<int>(m_orgNoteLines.size()) - kOrgNoteShown));

    // Lines and widths stay parallel, one width for each line. The tap rectangle is left empty
    // here, and arrange() fills it in.
    const auto placed = [&](const QString& name, int width, const QFont& font) {
        const auto w = wrapIn(name, width, font);
        return EntryPlace{linesOf(w), widthsOf(w), {}};
    };
    m_rubricPlaces.clear();
    // An entry with an empty name gets a place too; leaving it out would shift the indices that
    // hitTest() reports.
    for (const CRubrika& r : std::as_const(data.m_rubrics)) {
        RubricPlace place{placed(r.name, l.wrapRubric, m_fonts.rubric), {}, {}};
        for (const CCardEntry& sub : r.subrubrics)
            place.subrubrics << placed(sub.name, l.wrapText, m_fonts.entry);
        m_rubricPlaces << place;
    }
    m_brandPlaces.clear();
    for (const CCardEntry& b : std::as_const(data.m_brands))
        m_brandPlaces << placed(b.name, l.wrapText, m_fonts.entry);
    m_keywordPlaces.clear();
    for (const CCardEntry& k : std::as_const(data.m_keywords))
        m_keywordPlaces << placed(k.name, l.wrapText, m_fonts.entry);
}

// Stacks the blocks from top to bottom: y is the first free row, and each block that is present
// moves it down by its height. It needs the lines from wrap() for the same card.
void CCardSheet::arrange(CCardData& data) {
    const CCardLayout& l = m_layout;
    const int width = l.sheetWidth;
    // Everything an earlier card may have placed is emptied first, or its buttons and blocks would
    // stay alive where this card has none.
    m_orgUp = m_orgDown = m_map = QRect();
    m_dial.clear();
    m_minus.clear();
    m_plus.clear();
    m_siteArea = m_mailArea = QRect();
    m_orgSec = m_addressSec = m_phoneSec = m_siteSec = m_mailSec = Section();
    m_brandSec = m_keywordSec = Section();
    m_siteShown.clear();
    m_mailShown.clear();

    int y = 0;
    // Five pixels above and below the name and 18 for each line: two lines at scale 1 make 46.
    m_title = QRect(0, y, width, px(10) + px(18) * static_cast<int>(m_nameLines.size()));
    // QRect::bottom() is the last row inside the rectangle, hence the 1 to reach the next free
    // one.
    y = m_title.bottom() + 1;

    if (VipRules::isAboveOrdinary(data.vip())) {
        // The hours add to a fixed part that holds the name and the note window; two lines of
        // hours give 63 + 24 = 87 at scale 1.
        const int h = px(63) + px(12) * static_cast<int>(m_hoursLines.size());
        m_orgSec = {
            QRect(0, y, width, h),
            {QStringLiteral("Информация"), QStringLiteral("об"), QStringLiteral("организации")},
            true};
        m_orgNameShown = fitIn(data.m_orgName, l.fitWide, m_fonts.org);
        if (orgNoteScrolls()) {
            m_orgUp = QRect(l.orgButtonX, y + px(20), px(14), px(12));
            m_orgDown = QRect(l.orgButtonX, y + px(43), px(14), px(12));
        }
        y += h;
    }

    const int placeLines = static_cast<int>(m_addressLines.size() + m_metroLines.size());
    // A placed filial without an address still gets the block, for its map
    // button.
    if (placeLines >= 1 || data.showsMapButton()) {
        // At scale 1 one line needs 20 pixels, but the map button raises that to 31 + 16 + 6 = 53.
        // Four lines need 65 and are not affected.
        int h = px(5) + px(15) * placeLines;
        // The address block keeps room for the map button.
        if (data.showsMapButton())
            h = std::max(h, px(31) + px(16) + 6);
        m_addressSec = {QRect(0, y, width, h), {QStringLiteral("Адрес")}, false};
        // Centred in the caption column and set two pixels above the block's lower edge: at scale
        // 1, x is (70 - 65) / 2 = 2 and the top is y + 20 in a block 53 high.
        if (data.showsMapButton())
            m_map = QRect((l.captionWidth - px(65)) / 2, y + h - px(31) - px(kInnerGap), px(65),
                          px(31));
        y += h;
    }

    if (!data.m_phones.isEmpty()) {
        // The buttons are added in the order of the telephones, so index i means the same
        // telephone in both lists.
        const int n = static_cast<int>(data.m_phones.size());
        const int h = px(15) * n + px(10);
        m_phoneSec = {QRect(0, y, width, h), {QStringLiteral("Телефон")}, false};
        // Each dial button at its picture's own size, 14 by 12, in the middle
        // of its 16 high row: stretched to the whole row the picture blurs
        // and the buttons run into one another.
        for (int i = 0; i < n; ++i)
            m_dial << QRect(l.dialX, y + px(9) + px(16) * i, px(14), px(12));
        y += h;
    }

    // Captures y by reference, so the two calls below stack their blocks. An empty text returns
    // before anything is set, which leaves no block and no tap area.
    const auto linkBlock = [&](const QString& text, const QString& caption, Section& sec,
                               QString& shown, QRect& area) {
        if (text.isEmpty())
            return;
        const int h = px(20);
        sec = {QRect(0, y, width, h), {caption}, false};
        shown = fitIn(text, l.fitWide, m_fonts.link);
        // The tap area ends with the shown text but never passes the text column: in portrait at
        // scale 1, a text of 100 pixels ends at 175, and the limit is 220.
        const int right =
            std::min(l.textLeft + QFontMetrics(m_fonts.link).horizontalAdvance(shown), l.textRight);
        area = QRect(QPoint(l.textLeft, y), QPoint(right, y + h - 1));
        y += h;
    };
    linkBlock(data.m_site, QStringLiteral("Веб-сайт"), m_siteSec, m_siteShown, m_siteArea);
    linkBlock(data.m_mail, QStringLiteral("E-Mail"), m_mailSec, m_mailShown, m_mailArea);

    m_rubricHeader = QRect(0, y, width, l.headerHeight);
    y += l.headerHeight + px(10);

    const int top = y;
    // Counts rows of 16 pixels over all rubrics together. If the first has two name lines and one
    // sub-rubric, it takes rows 0 to 2, and the second rubric's name starts at top + 5 + 48 at
    // scale 1.
    int line = 0;
    for (RubricPlace& r : m_rubricPlaces) {
        r.rateRect =
            QRect(l.rateLeft, top + px(8) + px(16) * line, l.rateRight - l.rateLeft, px(16));
        m_minus << QRect(l.minusX, top + px(9) + px(16) * line, px(14), px(12));
        m_plus << QRect(l.plusX, top + px(9) + px(16) * line, px(14), px(12));
        // A rubric without name lines still takes a row, because its rating and buttons stand
        // there.
        const int nameLines = std::max<int>(1, static_cast<int>(r.name.lines.size()));
        r.name.tap = QRect(l.textLeft, top + px(5) + px(16) * line, l.rubricRight - l.textLeft,
                           px(16) * nameLines);
        line += nameLines;
        for (EntryPlace& sub : r.subrubrics) {
            // One row, however many lines wrap() made of the name: paintRubrics() fits a
            // sub-rubric's name on a single line.
            sub.tap = QRect(l.textLeft, top + px(5) + px(16) * line, l.fitSubrubric, px(16));
            ++line;
        }
    }
    // The block keeps room for its caption when the filial has no rubric.
    m_rubricSec = {QRect(0, top, width, std::max(px(10) + px(16) * line, px(20))),
                   {QStringLiteral("Рубрики")},
                   false};
    y = m_rubricSec.box.bottom() + 1;

    const auto entryBlock = [&](QList<EntryPlace>& entries, const QStringList& caption,
                                Section& sec) {
        if (entries.isEmpty())
            return;
        // The gap belongs to the block, so a missing block leaves no empty strip behind.
        y += px(11);
        const int blockTop = y;
        int k = 0;
        for (EntryPlace& e : entries) {
            tapLines(e, l.textLeft, blockTop + px(5) + px(12) * k, l.wrapText, px(12));
            k += std::max<int>(1, static_cast<int>(e.lines.size()));
        }
        // A caption of two lines can be taller than its entries. One keyword line needs 22 pixels
        // at scale 1, while two caption lines of 16 need 32 + 4 + 1 = 37, so the block becomes 37
        // high.
        const int captionHeight =
            QFontMetrics(m_fonts.caption).height() * static_cast<int>(caption.size()) +
            2 * px(kInnerGap) + 1;
        sec = {QRect(0, blockTop, width, std::max(px(10) + px(12) * k, captionHeight)), caption,
               false};
        y = sec.box.bottom() + 1;
    };
    entryBlock(m_brandPlaces, {QStringLiteral("Бренды")}, m_brandSec);
    entryBlock(m_keywordPlaces, {QStringLiteral("Ключевые"), QStringLiteral("слова")},
               m_keywordSec);

    m_noteHeader = QRect(0, y, width, l.headerHeight);
    y += l.headerHeight;
    // The room for the note's text ends the sheet; paint() draws its header but nothing inside
    // this rectangle.
    m_note = QRect(0, y, width, l.noteHeight);
}

// 12 + 2 = 14 pixels at scale 1. wrap() takes it off the line width and paintAddress() adds it to
// the text's position, so both must use the same value.
int CCardSheet::metroIndent() const {
    return px(kMetroIcon) + px(kInnerGap);
}

// In sheet coordinates, below the address lines; paintAddress() adds the scroll offset itself.
// Without metro lines or a placed address block the rectangle is empty.
QRect CCardSheet::metroIconRect() const {
    if (m_metroLines.isEmpty() || m_addressSec.box.isEmpty())
        return {};
    return QRect(m_layout.textLeft,
                 m_addressSec.box.top() + px(5) + px(14) * static_cast<int>(m_addressLines.size()),
                 px(kMetroIcon), px(kMetroIcon));
}

QList<CCardSheet::CaptionCell> CCardSheet::captionCells() const {
    QList<CaptionCell> cells;
    // The enum value is used as the index, so this order must stay that of SectionKind from SecOrg
    // to SecKeyword.
    const Section* sections[] = {&m_orgSec,  &m_addressSec, &m_phoneSec, &m_siteSec,
                                 &m_mailSec, &m_rubricSec,  &m_brandSec, &m_keywordSec};
    for (int kind = SecOrg; kind <= SecKeyword; ++kind) {
        const Section* sec = sections[kind];
        if (!sec->box.isEmpty())
            cells.append(
                {QRect(sec->box.left(), sec->box.top(), m_layout.captionWidth, sec->box.height()),
                 sec->caption.join(QLatin1Char(' ')), static_cast<SectionKind>(kind), sec->box});
    }
    return cells;
}

// Returns true only when the window has moved; at the first line nothing changes.
bool CCardSheet::orgNoteUp() {
    if (m_orgNoteWindow <= 0)
        return false;
    --m_orgNoteWindow;
    return true;
}

bool CCardSheet::orgNoteDown() {
    // The last position is the one that shows the note's final line at the bottom of the window,
    // the same limit that wrap() clamps to.
    if (m_orgNoteWindow + kOrgNoteShown >= m_orgNoteLines.size())
        return false;
    ++m_orgNoteWindow;
    return true;
}

void CCardSheet::paintSection(QPainter& p, const Section& sec, int dy) const {
    if (sec.box.isEmpty())
        return;
    const QRect box = sec.box.translated(0, dy);
    const int cw = m_layout.captionWidth;
    const QRect cell(box.left(), box.top(), cw, box.height());
    p.fillRect(cell, kCaptionFill);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    // At scale 1 the caption cell covers columns 0 to 69. Both outlines run through column 69 and
    // so share one line, and the outer one ends in column 225, the last of a sheet 226 wide.
    p.drawRect(cell.adjusted(0, 0, -1, -1));
    // drawRect's outline covers the right and bottom edges plus one.
    p.drawRect(QRect(QPoint(cw - 1, box.top()), QPoint(m_layout.sheetWidth - 2, box.bottom() - 1)));
    if (sec.textFontCaption) {
        for (int i = 0; i < sec.caption.size(); ++i)
            centredAt(p, m_fonts.text, 0, cw, box.top() + px(20) + px(12) * i, sec.caption[i]);
    } else {
        // The same line height and inner gap as in the caption height that arrange() reserves for
        // brands and keywords; change them together.
        const int lh = QFontMetrics(m_fonts.caption).height();
        for (int i = 0; i < sec.caption.size(); ++i)
            centredAt(p, m_fonts.caption, 0, cw, box.top() + px(kInnerGap) + lh * i,
                      sec.caption[i]);
    }
}

void CCardSheet::paintHeaderBox(QPainter& p, const QRect& box, const QStringList& lines,
                                int firstLine, int lineHeight, int dy) const {
    const QRect r = box.translated(0, dy);
    // The fill is opaque, so a box painted later covers what lies under it.
    p.fillRect(r, Qt::white);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    for (int i = 0; i < lines.size(); ++i)
        centredAt(p, m_fonts.title, 0, m_layout.sheetWidth, r.top() + firstLine + lineHeight * i,
                  lines[i]);
}

void CCardSheet::paintOrg(QPainter& p, int dy) const {
    if (m_orgSec.box.isEmpty())
        return;
    const CCardLayout& l = m_layout;
    paintSection(p, m_orgSec, dy);
    const int top = m_orgSec.box.top() + dy;
    p.setPen(Qt::black);
    // The font's ascent understates how high some letters (Й) reach:
    // the name's own ink keeps a row of the scale clear of the frame.
    const QFontMetrics orgMetrics(m_fonts.org);
    // The ink's top is negative above the baseline. With an ascent of 13 and ink reaching up to
    // -15, the baseline is set 15 below the line's top rather than 13.
    const int above =
        std::max(orgMetrics.ascent(), -orgMetrics.tightBoundingRect(m_orgNameShown).top());
    p.setFont(m_fonts.org);
    p.drawText(QPoint(l.textLeft, top + px(1) + 1 + above), m_orgNameShown);
    int shown = 0;
    for (int k = 0; k < kOrgNoteShown && m_orgNoteWindow + k < m_orgNoteLines.size(); ++k) {
        textAt(p, m_fonts.text, l.textLeft, top + px(17) + l.orgNoteStep * k,
               m_orgNoteLines[m_orgNoteWindow + k]);
        ++shown;
    }
    // The hours follow the note lines actually shown: at scale 1 they start at 24 without a note,
    // at 36 after one line and at 48 after two.
    for (int k = 0; k < m_hoursLines.size(); ++k)
        textAt(p, m_fonts.text, l.textLeft, top + px(36) + px(12) * (shown - 1) + px(12) * k,
               m_hoursLines[k]);
}

void CCardSheet::paintAddress(QPainter& p, int dy) const {
    if (m_addressSec.box.isEmpty())
        return;
    const CCardLayout& l = m_layout;
    paintSection(p, m_addressSec, dy);
    const int top = m_addressSec.box.top() + dy;
    p.setPen(Qt::black);
    p.save();
    // Keeps long lines from running past the text column; the save and restore around it end the
    // clipping before the icon is drawn.
    p.setClipRect(
        QRect(QPoint(l.textLeft, top), QPoint(l.textRight, top + m_addressSec.box.height())));
    // One counter runs through both lists, so the metro lines continue below the address.
    int k = 0;
    for (const QString& line : m_addressLines)
        textAt(p, m_fonts.text, l.textLeft, top + px(5) + px(13) * k++, line);
    for (const QString& line : m_metroLines)
        textAt(p, m_fonts.text, l.textLeft + metroIndent(), top + px(5) + px(13) * k++, line);
    p.restore();
    if (!m_metroLines.isEmpty() && !m_metroIcon.isNull())
        p.drawImage(metroIconRect().topLeft() + QPoint(0, dy), m_metroIcon);
}

// Names and positions come from the last wrap() and arrange(), while the rating is read from the
// data, so a changed rating needs nothing but a repaint. The double loop limits prevent reading
// past the end if the two counts differ.
void CCardSheet::paintRubrics(QPainter& p, const CCardData& data, int dy) const {
    const CCardLayout& l = m_layout;
    paintSection(p, m_rubricSec, dy);
    p.setPen(Qt::black);
    for (int i = 0; i < data.m_rubrics.size() && i < m_rubricPlaces.size(); ++i) {
        const CRubrika& r = data.m_rubrics[i];
        const RubricPlace& place = m_rubricPlaces[i];
        // The digits right-aligned before the range, both on one baseline.
        const QRect area = place.rateRect.translated(0, dy);
        const QString range = ratingScaleText();
        const int rangeWidth = QFontMetrics(m_fonts.ratingScale).horizontalAdvance(range);
        const QFontMetrics digits(m_fonts.rating);
        // Centres ascent plus descent in the row: for a height of 16, an ascent of 11 and a
        // descent of 3, the baseline is 12 below the top, with one pixel free above and below.
        const int baseline = area.top() + (area.height() + digits.ascent() - digits.descent()) / 2;
        // The range ends at the area's right edge, and the digits are placed back from it, so one
        // and two digits end at the same column.
        const int rangeLeft = area.right() + 1 - rangeWidth;
        p.setFont(m_fonts.rating);
        const QString number = QString::number(r.rating);
        p.drawText(QPoint(rangeLeft - digits.horizontalAdvance(number) - px(1), baseline), number);
        p.setFont(m_fonts.ratingScale);
        p.drawText(QPoint(rangeLeft, baseline), range);
        const EntryPlace& name = place.name;
        for (int k = 0; k < name.lines.size(); ++k)
            textAt(p, m_fonts.rubric, l.textLeft, name.tap.top() + dy + px(16) * k, name.lines[k]);
        for (int j = 0; j < r.subrubrics.size() && j < place.subrubrics.size(); ++j)
            textAt(p, m_fonts.entry, l.textLeft, place.subrubrics[j].tap.top() + dy,
                   fitIn(r.subrubrics[j].name, l.fitSubrubric, m_fonts.entry));
    }
}

// dy is added to every sheet position, so scrolling needs no new arrange(). The telephones are
// read from the data, but their block's height dates from arrange(), so the two must belong to the
// same card.
void CCardSheet::paint(QPainter& p, const CCardData& data, int dy) const {
    const CCardLayout& l = m_layout;
    p.save();
    p.setPen(Qt::black);

    paintOrg(p, dy);
    paintAddress(p, dy);

    if (!m_phoneSec.box.isEmpty()) {
        paintSection(p, m_phoneSec, dy);
        const int top = m_phoneSec.box.top() + dy;
        p.setPen(Qt::black);
        for (int i = 0; i < data.m_phones.size(); ++i)
            textAt(p, m_fonts.text, l.textLeft, top + px(5) + px(15) * i, data.m_phones[i]);
    }

    const auto linkBlock = [&](const Section& sec, const QString& shown) {
        if (sec.box.isEmpty())
            return;
        paintSection(p, sec, dy);
        p.setPen(kLinkColour);
        textAt(p, m_fonts.link, l.textLeft, sec.box.top() + dy, shown);
        p.setPen(Qt::black);
    };
    linkBlock(m_siteSec, m_siteShown);
    linkBlock(m_mailSec, m_mailShown);

    paintHeaderBox(p, m_rubricHeader, {QStringLiteral("Рубрикатор")}, 0, 0, dy);

    paintRubrics(p, data, dy);

    const auto entryBlock = [&](const Section& sec, const QList<EntryPlace>& entries) {
        if (sec.box.isEmpty())
            return;
        paintSection(p, sec, dy);
        p.setPen(Qt::black);
        // The pitch of 12 is the one tapLines() was given in arrange(), so a tap falls on the line
        // that is seen.
        for (const EntryPlace& e : entries)
            for (int k = 0; k < e.lines.size(); ++k)
                textAt(p, m_fonts.entry, l.textLeft, e.tap.top() + dy + px(12) * k, e.lines[k]);
    };
    entryBlock(m_brandSec, m_brandPlaces);
    entryBlock(m_keywordSec, m_keywordPlaces);

    paintHeaderBox(p, m_noteHeader, {QStringLiteral("Заметки")}, 0, 0, dy);
    // The name box last, over the top of the sheet.
    paintHeaderBox(p, m_title, m_nameLines, px(5), px(18), dy);
    p.restore();
}

// The point must be in sheet coordinates, with any scroll offset already taken off. Buttons are
// not tested here: dialling, the map, the ratings and the note arrows have rectangles of their
// own. A miss returns a default Hit.
CCardSheet::Hit CCardSheet::hitTest(const CCardData&, const QPoint& pt) const {
    if (m_siteArea.contains(pt))
        return {HitSite, -1, -1};
    if (m_mailArea.contains(pt))
        return {HitMail, -1, -1};
    // These must equal the row heights used in arrange(), or a tap on a wrapped name would be
    // checked against another line's width.
    const int rubricLine = px(16);
    const int entryLine = px(12);
    // The places are the card's entries one for one, as wrap() made them.
    for (int i = 0; i < m_rubricPlaces.size(); ++i) {
        const RubricPlace& r = m_rubricPlaces[i];
        if (hitsLine(r.name.tap, r.name.widths, pt, rubricLine))
            return {HitRubric, i, -1};
        for (int j = 0; j < r.subrubrics.size(); ++j) {
            // The whole row counts here, unlike for names: the stored widths belong to the wrapped
            // lines, not to the fitted text that is painted.
            if (r.subrubrics[j].tap.contains(pt))
                return {HitSubrubric, i, j};
        }
    }
    for (int i = 0; i < m_brandPlaces.size(); ++i) {
        if (hitsLine(m_brandPlaces[i].tap, m_brandPlaces[i].widths, pt, entryLine))
            return {HitBrand, i, -1};
    }
    for (int i = 0; i < m_keywordPlaces.size(); ++i) {
        if (hitsLine(m_keywordPlaces[i].tap, m_keywordPlaces[i].widths, pt, entryLine))
            return {HitKeyword, i, -1};
    }
    return {};
}
