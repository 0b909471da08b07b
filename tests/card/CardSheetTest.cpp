#include "card/CardSheet.h"
#include "cardmodel/CardData.h"
#include "data/Database.h"
#include "platform/AppFonts.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

class CardSheetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { CAppFonts::install(); }

    CCardData card(int vip) {
        CCardData d;
        d.load(m_none, -1, VipRules::fromNumber(vip)); // no database: every text starts empty
        d.m_displayName = QStringLiteral("Ромашка");
        return d;
    }
    void layOut(CCardData& d, int scale = 1, bool landscape = false) {
        m_sheet.setLayout(CCardLayout::make(scale, landscape));
        m_sheet.wrap(d);
        m_sheet.arrange(d);
    }

    CDatabase m_none;
    CCardSheet m_sheet;
};

TEST_F(CardSheetTest, OrganisationNoteWindow) {
    CCardData d = card(2);
    // Enough words for the number of lines asked for.
    const auto noteOf = [&](qsizetype lines) {
        d.m_orgNote.clear();
        do {
            d.m_orgNote += QStringLiteral("Лекарства ");
            layOut(d);
        } while (m_sheet.orgNoteLines().size() < lines);
    };
    noteOf(3);
    ASSERT_EQ(m_sheet.orgNoteLines().size(), 3);
    EXPECT_FALSE(m_sheet.orgNoteScrolls());
    EXPECT_TRUE(m_sheet.orgUpRect().isEmpty());
    EXPECT_FALSE(m_sheet.orgNoteDown());

    noteOf(5);
    ASSERT_EQ(m_sheet.orgNoteLines().size(), 5);
    EXPECT_EQ(m_sheet.orgUpRect(), QRect(208, m_sheet.orgUpRect().top(), 14, 12));
    EXPECT_FALSE(m_sheet.orgNoteUp());
    EXPECT_TRUE(m_sheet.orgNoteDown());
    EXPECT_TRUE(m_sheet.orgNoteDown());
    EXPECT_FALSE(m_sheet.orgNoteDown());
    EXPECT_EQ(m_sheet.orgNoteWindow(), 2);
    EXPECT_TRUE(m_sheet.orgNoteUp());
    EXPECT_EQ(m_sheet.orgNoteWindow(), 1);
}

TEST_F(CardSheetTest, MapButtonFitsBesideAOneLineAddress) {
    for (int scale : {1, 2}) {
        CCardData d = card(1);
        d.m_address = QStringLiteral("Садовая ул., д.5");
        layOut(d, scale);
        ASSERT_EQ(m_sheet.addressLines().size(), 1);
        const QRect map = m_sheet.mapRect();
        EXPECT_EQ(map.size(), QSize(65 * scale, 31 * scale));
        // The map button sits at the bottom of the caption cell, below the
        // caption at its top.
        EXPECT_GE(map.top(), m_sheet.nameLines().size() * 18 * scale + 10 * scale + 16 * scale);
        EXPECT_EQ(map.left(), (70 * scale - 65 * scale) / 2);
    }
    CCardData ordinary = card(2);
    ordinary.m_address = QStringLiteral("Садовая ул., д.5");
    layOut(ordinary);
    EXPECT_TRUE(m_sheet.mapRect().isEmpty());
}

TEST_F(CardSheetTest, TurningRewrapsTheName) {
    CCardData d = card(0);
    d.m_displayName = QStringLiteral("Санкт-Петербургская городская станция скорой помощи");
    layOut(d, 1, false);
    const qsizetype portrait = m_sheet.nameLines().size();
    layOut(d, 1, true);
    EXPECT_LT(m_sheet.nameLines().size(), portrait);
    const QFontMetrics fm(m_sheet.fonts().title);
    for (const QString& line : m_sheet.nameLines())
        EXPECT_LE(fm.horizontalAdvance(line), 300 + fm.horizontalAdvance(QStringLiteral("-")));
}

TEST_F(CardSheetTest, RubricTapsFollowTheDrawnText) {
    CCardData d = card(0);
    CRubrika r;
    r.id = 10;
    r.name = QStringLiteral("Аптеки");
    r.subrubrics.append({11, QStringLiteral("Ночные")});
    d.m_rubrics << r;
    d.m_keywords.append({21, QStringLiteral("очки")});
    layOut(d);
    ASSERT_EQ(m_sheet.rubricPlaces().size(), 1);
    const CCardSheet::EntryPlace& shown = m_sheet.rubricPlaces()[0].name;
    ASSERT_EQ(shown.widths.size(), 1);
    const int y = shown.tap.top() + 3;
    EXPECT_EQ(m_sheet.hitTest(d, QPoint(76, y)).kind, CCardSheet::HitRubric);
    EXPECT_EQ(m_sheet.hitTest(d, QPoint(75 + shown.widths[0] + 5, y)).kind, CCardSheet::HitNone);
    const CCardSheet::Hit sub =
        m_sheet.hitTest(d, m_sheet.rubricPlaces()[0].subrubrics[0].tap.center());
    EXPECT_EQ(sub.kind, CCardSheet::HitSubrubric);
    EXPECT_EQ(sub.subIndex, 0);
    EXPECT_EQ(m_sheet.hitTest(d, m_sheet.keywordPlaces()[0].tap.topLeft() + QPoint(2, 2)).kind,
              CCardSheet::HitKeyword);
    // Rating controls of rubric 0, at its first line.
    EXPECT_EQ(m_sheet.minusRects()[0].left(), 190);
    EXPECT_EQ(m_sheet.plusRects()[0].left(), 208);
    EXPECT_EQ(m_sheet.rubricPlaces()[0].rateRect.top() - m_sheet.minusRects()[0].top(), -1);
}

// The dial buttons stand at their picture's size, 14 by 12 per scale, one
// per 16 high row, with room between them, at every scale and orientation.
TEST_F(CardSheetTest, DialButtonsKeepTheirSizeAndSpacing) {
    CCardData d = card(1);
    d.m_phones << QStringLiteral("(8812)1234500") << QStringLiteral("(8812)7654321")
               << QStringLiteral("(8812)1112233");
    for (int scale : {1, 2})
        for (bool landscape : {false, true}) {
            SCOPED_TRACE(testing::Message() << scale << (landscape ? " landscape" : " portrait"));
            layOut(d, scale, landscape);
            const QList<QRect> dials = m_sheet.dialRects();
            ASSERT_EQ(dials.size(), 3);
            for (int i = 0; i < dials.size(); ++i) {
                EXPECT_EQ(dials[i].size(), QSize(14, 12) * scale);
                EXPECT_EQ(dials[i].left(), (landscape ? 285 : 205) * scale);
                if (i > 0) {
                    EXPECT_EQ(dials[i].top() - dials[i - 1].top(), 16 * scale);
                    EXPECT_EQ(dials[i].top() - dials[i - 1].bottom() - 1, 4 * scale);
                }
            }
            EXPECT_LT(dials[0].right() + 3 * scale, m_sheet.layout().scrollBar.left());
        }
}

// At every scale and orientation the rating's buttons keep clear of the
// scroll bar and of each other with room for the focus frame (two pixels
// and a gap of one, per scale), the rating with its range ("из 10") ends
// before the minus, and a long rubric name wraps short of the rating.
TEST_F(CardSheetTest, RatingRowKeepsClearOfTheScrollBar) {
    CCardData d = card(0);
    CRubrika r;
    r.id = 10;
    r.name = QStringLiteral("Оптика и контактные линзы для глаз, очки солнцезащитные");
    r.rating = 10;
    d.m_rubrics << r;
    for (int scale : {1, 2})
        for (bool landscape : {false, true}) {
            SCOPED_TRACE(testing::Message() << scale << (landscape ? " landscape" : " portrait"));
            layOut(d, scale, landscape);
            const CCardLayout& l = m_sheet.layout();
            const QRect minus = m_sheet.minusRects()[0];
            const QRect plus = m_sheet.plusRects()[0];
            const int frame = 3 * scale;
            EXPECT_LT(plus.right() + frame, l.scrollBar.left());
            EXPECT_GT(plus.left() - frame, minus.right());
            EXPECT_GT(plus.left(), minus.right() + frame);
            const QRect rate = m_sheet.rubricPlaces()[0].rateRect;
            EXPECT_LT(rate.right() + frame, minus.left());
            const QFontMetrics digits(m_sheet.fonts().rating);
            const QFontMetrics range(m_sheet.fonts().ratingScale);
            EXPECT_GE(rate.width(), digits.horizontalAdvance(QStringLiteral("10")) +
                                        range.horizontalAdvance(CCardSheet::ratingScaleText()));
            const QFontMetrics names(m_sheet.fonts().rubric);
            for (const QString& line : m_sheet.rubricPlaces()[0].name.lines)
                EXPECT_LT(l.textLeft + names.horizontalAdvance(line), rate.left())
                    << line.toStdString();
        }
}

// Dark pixels of a rectangle of the drawing, row by row.
QList<int> inkRows(const QImage& img, const QRect& r) {
    QList<int> rows;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (qGray(img.pixel(x, y)) < 128) {
                rows << y;
                break;
            }
        }
    }
    return rows;
}

// Every caption, the organisation's name, the map button and the metro icon
// keep clear of the frame lines and the text around them, at both scales and
// orientations.
TEST_F(CardSheetTest, CaptionsNamesAndPicturesStayInsideTheirCells) {
    for (const int scale : {1, 2}) {
        for (const bool landscape : {false, true}) {
            SCOPED_TRACE(testing::Message() << "s" << scale << (landscape ? "l" : "p"));
            CCardData d = card(1);
            d.m_orgName = QStringLiteral("\"Й-Пальмира\"");
            d.m_address = QStringLiteral("Садовая ул., д.5");
            d.m_metroLine = QStringLiteral(".   ст. м. Гостиный двор");
            d.m_phones << QStringLiteral("(8812)1234500");
            d.m_site = QStringLiteral("www.a.ru");
            d.m_mail = QStringLiteral("a@a.ru");
            CRubrika r;
            r.name = QStringLiteral("Аптеки");
            d.m_rubrics << r;
            d.m_brands.append({5, QStringLiteral("Линзы")});
            d.m_keywords.append({6, QStringLiteral("очки")});
            layOut(d, scale, landscape);
            QImage img(m_sheet.layout().sheetWidth + 20, m_sheet.bottom() + 10,
                       QImage::Format_RGB32);
            img.fill(Qt::white);
            {
                QPainter p(&img);
                m_sheet.paint(p, d, 0);
            }
            const QList<CCardSheet::CaptionCell> cells = m_sheet.captionCells();
            ASSERT_EQ(cells.size(), 8);
            for (const CCardSheet::CaptionCell& c : cells) {
                SCOPED_TRACE(c.caption.toStdString());
                // Inside the frame, with a clear row under the top line.
                const QList<int> rows = inkRows(img, c.cell.adjusted(2, 1, -2, -1));
                ASSERT_FALSE(rows.isEmpty());
                EXPECT_GE(rows.first(), c.cell.top() + 2);
                EXPECT_LE(rows.last(), c.cell.bottom() - 2);
            }
            // The organisation's name below its box's top line.
            const QRect org = cells[0].cell;
            const QRect nameBand(m_sheet.layout().textLeft, org.top() + 1, 60 * scale, 8 * scale);
            ASSERT_FALSE(inkRows(img, nameBand).isEmpty());
            EXPECT_GE(inkRows(img, nameBand).first(), org.top() + 2);
            // The map button clear of the address block's bottom line.
            const QRect address = cells[1].cell;
            EXPECT_LE(m_sheet.mapRect().bottom(), address.bottom() - 2);
            // A gap of 2·s between the metro icon and the text beside it.
            const QRect icon = m_sheet.metroIconRect();
            ASSERT_FALSE(icon.isEmpty());
            const QRect beside(icon.right() + 1, icon.top(), 2 * scale, icon.height());
            EXPECT_TRUE(inkRows(img, beside).isEmpty());
            EXPECT_FALSE(inkRows(img, beside.translated(4 * scale, 0)).isEmpty());
        }
    }
}

TEST_F(CardSheetTest, SectionsAreFramedWithCaptionCells) {
    CCardData d = card(0);
    d.m_phones << QStringLiteral("(8812)1234500");
    layOut(d);
    QImage img(240, m_sheet.bottom() + 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        m_sheet.paint(p, d, 0);
    }
    const QRect dial = m_sheet.dialRects()[0];
    EXPECT_EQ(dial, QRect(205, dial.top(), 14, 12));
    // Inside the telephone block's caption cell, below its caption text.
    const int y = dial.top() + 10;
    EXPECT_EQ(img.pixelColor(5, y), QColor(214, 235, 255));
    EXPECT_EQ(img.pixelColor(0, y), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(69, y), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(225, y), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(150, y), QColor(Qt::white));
}

} // namespace
