/*
 * Paints three organisations into an off-screen image with the grid painter, then probes single
 * pixels and counts coloured ones. Each row has a different vip level, which decides its text
 * colour, its icon and its working-hours strip. The expected places are computed from the same
 * layout the painter receives, so the tests check that painting agrees with the layout and hold at
 * both scales. The columns are set on the painter before it paints; a separate test covers the
 * shortening of long names.
 */
#include "FixtureCity.h"
#include "TestEnv.h"
#include "controls/PictureResources.h"
#include "data/Database.h"
#include "listing/DbZapis.h"
#include "listing/ListRows.h"
#include "platform/AppFonts.h"
#include "platform/Pictures.h"
#include "results/DbGridPainter.h"
#include "results/ListLayout.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Probe = std::function<bool(QRgb)>;
// The limits leave out the blended edges of smoothed text: pure red passes, but red mixed half
// with white, about (255, 128, 128), fails on green. A white background passes none of the three
// probes.
bool red(QRgb c) {
    return qRed(c) >= 200 && qGreen(c) <= 90 && qBlue(c) <= 90;
}
bool blue(QRgb c) {
    return qBlue(c) >= 200 && qRed(c) <= 90 && qGreen(c) <= 90;
}
bool dark(QRgb c) {
    return qRed(c) < 110 && qGreen(c) < 110 && qBlue(c) < 110;
}

// The area is clipped to the image first, as pixel() needs valid coordinates. An area wholly
// outside gives 0, so an expected zero proves something only where the area lies on the image.
int countIn(const QImage& image, const QRect& area, const Probe& probe) {
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += probe(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// Three rows of a list drawn as the grid draws them, at both scales.
class GridPaintTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        CPictureResources::init();
        CAppFonts::install();
        // The last part of workTime is a mask of days with Monday in the lowest bit: 31 is
        // 1+2+4+8+16, Monday to Friday, and 127 is all seven days.
        m_city.filial({.id = 1, .name = "Аптека на Садовой", .workTime = "9-18|9-18|31"});
        m_city.filial({.id = 2, .name = "Оптика", .workTime = "круглосуточно|10-20|127"});
        m_city.filial({.id = 3,
                       .name = "Очень длинное название организации, которое не помещается",
                       .workTime = "|9-18|31"});
        ASSERT_TRUE(m_db.open(m_city.dbPath()));
        EXPECT_TRUE(m_db.attachDefaults(m_city.dir()).ok());
        CDbZapisArray& rows = m_rows.fullRows();
        // A row holds the rate, the vip level and the filial's id. The size is read before the
        // append, so the ids run 1, 2, 3 and match the filials added above.
        for (const char* vip : {"1", "2", "3"})
            rows.append(
                {QStringLiteral("7"), QString::fromLatin1(vip), QString::number(rows.size() + 1)});
    }

    // Draws the grid's inner area, without the frame on either side, on white, so that untouched
    // pixels can be recognised. In Format_RGB32 pixel() returns full alpha, which lets the tests
    // compare it with qRgb() directly.
    QImage paint(CDbGridPainter& painter) {
        const CListLayout& l = painter.layout();
        QImage image(l.gridRect.size() - QSize(2 * l.frameWidth, 2 * l.frameWidth),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        painter.paintClient(p, image.size(), 0, -1);
        return image;
    }
    // Counts rows from 0 and does not check k against the number of rows, so it also gives the
    // stripe positions below the last one.
    int rowTop(const CListLayout& l, int k) const { return l.firstRowTop + k * l.rowPitch; }

    // The order matters: m_city takes its directory from m_env, and as members are destroyed in
    // reverse, m_db goes before the city whose file it has open.
    CTestEnv m_env;
    CFixtureCity m_city{m_env.dataDir()};
    CDatabase m_db;
    CListRows m_rows;
};

TEST_P(GridPaintTest, VipColoursIconsStripsAndStripes) {
    const CListLayout l = CListLayout::make(GetParam(), false);
    CDbGridPainter painter(m_db, m_rows, l);
    // Without the rating the name takes the first column and the second gets width 0.
    painter.setColumns(l.nameWidthWithoutRating, 0, false);
    const QImage image = paint(painter);
    const int right = l.nameWidthWithoutRating;
    const int pair = painter.blankPair();
    const int markX = right - l.markInset - l.markWidth;
    // The name band left of the hours strip.
    auto nameBand = [&](int k) { return QRect(0, rowTop(l, k), right - l.stripWidth, l.nameBand); };
    // Samples the mark of day i in the middle of its width. Marks repeat every two mark heights:
    // with a height of 2 the samples lie 3, 7, 11 and so on below the row's top.
    auto mark = [&](int k, int i) {
        return image.pixel(markX + l.markWidth / 2,
                           rowTop(l, k) + l.markHeight + 1 + i * 2 * l.markHeight);
    };

    // vip 1: red, the icon at the left, the strip with its marks at the right.
    EXPECT_GT(countIn(image, nameBand(0), red), 0);
    EXPECT_EQ(countIn(image, nameBand(0), blue), 0);
    const QImage icon = CPictures::loadMasked(l.vipBitmaps[0], l.s);
    ASSERT_FALSE(icon.isNull());
    const QPoint iconAt(l.rowImage.width(), rowTop(l, 0));
    // The centre is compared because the mask may leave the icon's corners transparent.
    const QPoint centre(icon.width() / 2, icon.height() / 2);
    EXPECT_EQ(image.pixel(iconAt + centre), icon.pixel(centre));
    const QImage strip = CPictures::load(l.stripBitmaps[0], l.s);
    ASSERT_FALSE(strip.isNull());
    EXPECT_EQ(image.pixel(right - l.stripWidth, rowTop(l, 0) + 1), strip.pixel(0, 1));
    // Day mask 31: Monday to Friday blue, the weekend red.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(mark(0, i), i < 5 ? qRgb(0, 0, 255) : qRgb(255, 0, 0)) << "mark " << i;

    // vip 2: blue with the strip (all seven days) and no icon.
    EXPECT_GT(countIn(image, nameBand(1), blue), 0);
    EXPECT_EQ(countIn(image, nameBand(1), red), 0);
    // The same spot one row further down, where an icon would be if vip 2 had one.
    EXPECT_NE(image.pixel(iconAt + centre + QPoint(0, l.rowPitch)), icon.pixel(centre));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(mark(1, i), qRgb(0, 0, 255)) << "mark " << i;

    // vip 3: blue, no strip, but the strip's space stays free of text.
    EXPECT_GT(countIn(image, nameBand(2), blue), 0);
    EXPECT_EQ(mark(2, 0), qRgb(255, 255, 255));
    const int textRight = right - pair - l.stripSpace;
    // The third name is long enough to run into this space if it were not cut. Comparing with
    // plain white works because row 2 is an even row and has no stripe colour.
    EXPECT_EQ(countIn(image, QRect(textRight + 1, rowTop(l, 2), right - textRight, l.rowPitch),
                      [](QRgb c) { return c != qRgb(255, 255, 255); }),
              0);

    // Below the three rows the alternation goes on down to the list's bottom.
    const QRgb odd = ListColors::kOddRow.rgb();
    EXPECT_EQ(image.pixel(right / 2, rowTop(l, 1) + 2), odd); // row 1 itself
    for (int k = 3; k <= 7; ++k) {
        // Position 7 may begin at the very bottom, so its sample is held to the last pixel line.
        // Odd positions are striped and even ones white, as in the rows with data.
        const int y = qMin(rowTop(l, k) + 2, image.height() - 1);
        EXPECT_EQ(image.pixel(right / 2, y), k % 2 ? odd : qRgb(255, 255, 255)) << "position " << k;
    }
    EXPECT_EQ(image.pixel(right / 2, image.height() - 1), odd); // position 7, cut at the bottom

    // The header's two titles, no rating icon.
    EXPECT_GT(countIn(image, QRect(0, 0, right, l.firstRowTop), dark), 0);
    EXPECT_EQ(image.pixel(1, 1), ListColors::kHeader.rgb());
}

TEST_P(GridPaintTest, RatingColumnShowsTheRateAndTheHeaderIcon) {
    const CListLayout l = CListLayout::make(GetParam(), false);
    CDbGridPainter painter(m_db, m_rows, l);
    // Now both columns are in use: the rate moves into column 0 and the name into column 1, as the
    // two displayText() checks show.
    painter.setColumns(l.ratingColumnWidth, l.nameWidthWithRating, true);
    EXPECT_EQ(painter.displayText(0, 0), "7");
    EXPECT_EQ(painter.displayText(0, 1), "Аптека на Садовой");
    const QImage image = paint(painter);

    // The rate in the first column, in the row's colour.
    EXPECT_GT(countIn(image, QRect(0, rowTop(l, 0), l.ratingColumnWidth, l.rowPitch), red), 0);
    EXPECT_GT(countIn(image, QRect(0, rowTop(l, 1), l.ratingColumnWidth, l.rowPitch), blue), 0);
    // The name beside it, the strip at the row's right end.
    const int right = l.ratingColumnWidth + l.nameWidthWithRating;
    EXPECT_GT(countIn(image,
                      QRect(l.ratingColumnWidth, rowTop(l, 0), l.nameWidthWithRating, l.nameBand),
                      red),
              0);
    // Mark 6 is Sunday, twelve mark heights below the first one; mask 31 lacks its bit, so it is
    // red. It is measured from the right end of both columns together.
    EXPECT_EQ(image.pixel(right - l.markInset - l.markWidth / 2,
                          rowTop(l, 0) + l.markHeight + 1 + 6 * 2 * l.markHeight),
              qRgb(255, 0, 0));
    const QImage icon = CPictures::loadMasked(l.headerIcon, l.s);
    ASSERT_FALSE(icon.isNull());
    const QPoint centre(icon.width() / 2, icon.height() / 2);
    const QPoint at =
        l.headerIconOffset + QPoint(l.headerIconSize.width() / 2, l.headerIconSize.height() / 2);
    EXPECT_EQ(image.pixel(at), icon.scaled(l.headerIconSize).pixel(centre));
}

TEST(GridPaint, FitWithDots) {
    // This test does not use the fixture, so it has to install the fonts itself before measuring
    // with them.
    CAppFonts::install();
    const QFontMetrics fm(CAppFonts::tahoma(13, true));
    const QString name = QStringLiteral("Название организации");
    const int full = fm.horizontalAdvance(name);
    EXPECT_EQ(CDbGridPainter::fitWithDots(fm, name, full), name);
    // One pixel less than the full width is enough to force a cut. The dots count towards the
    // limit, and what stands before them must be an unchanged beginning of the name.
    const QString cut = CDbGridPainter::fitWithDots(fm, name, full - 1);
    EXPECT_TRUE(cut.endsWith("...")) << cut.toStdString();
    EXPECT_LE(fm.horizontalAdvance(cut), full - 1);
    EXPECT_TRUE(name.startsWith(cut.chopped(3)));
    // With no room at all the dots are still returned, so the result can be wider than the width
    // asked for.
    EXPECT_EQ(CDbGridPainter::fitWithDots(fm, name, 0), "...");
}

// Runs both parameterised tests at scale 1 and at scale 2; another scale is covered only once it
// is listed here.
INSTANTIATE_TEST_SUITE_P(Scales, GridPaintTest, ::testing::Values(1, 2));

} // namespace
