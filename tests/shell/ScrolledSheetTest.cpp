/*
 * Moves a sheet by keys, bar actions and wheel turns, and checks the place it ends at, the signal
 * it sends and what its scroll bar shows. The tests are tables of cases, and each case builds its
 * own sheet, so no position carries over. A sheet gets its range from reset() before anything else
 * is asked of it; where a bar is checked, it is made first and brought up to date by showOnBar().
 */
#include "shell/ScrolledSheet.h"

#include <QAbstractSlider>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// The scrolling every tall sheet shares (card, city page): a sheet of 500
// pixels in a page of 100, so its last position is 401.
namespace {
constexpr int kMaximum = 500;
constexpr int kPage = 100;
// The range counts its maximum as a position: standing at 401, a page of 100 covers 401 to 500,
// hence the + 1.
constexpr int kLast = kMaximum - kPage + 1;

// Leaves the pixel delta empty, so the turn is carried by the angle delta alone; 120 is one notch
// of an ordinary wheel. Returns whether the sheet took the event.
bool turnWheel(CScrolledSheet& sheet, int dy) {
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, dy), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    return sheet.wheel(&event);
}
} // namespace

TEST(ScrolledSheet, EveryWayOfMovingEndsAtTheSamePlacesAndTheBarFollows) {
    using Move = std::function<bool(CScrolledSheet&)>;
    const auto key = [](int k) { return Move([k](CScrolledSheet& s) { return s.key(k); }); };
    // A bar action gives no answer of its own, so the wrapper returns true to fit the signature
    // that keys and the wheel share.
    const auto bar = [](int action) {
        return Move([action](CScrolledSheet& s) {
            s.onBarAction(action);
            return true;
        });
    };
    const auto wheel = [](int dy) {
        return Move([dy](CScrolledSheet& s) { return turnWheel(s, dy); });
    };
    // The limits show in the numbers: Page Down from 350 would reach 450 and is held at 401, while
    // Page Up from 150 goes to 0 instead of stopping at 50. Rows that leave out the last two
    // fields expect a handled move on a sheet that is free to scroll.
    const struct {
        const char* name;
        int from;
        Move move;
        int to;
        bool handled = true;
        bool still = false;
    } cases[] = {
        {"Page Down", 0, key(Qt::Key_PageDown), kPage},
        {"Page Down near the end stops at the end", 350, key(Qt::Key_PageDown), kLast},
        {"Page Up near the top goes to the top", 150, key(Qt::Key_PageUp), 0},
        {"Down a line", 0, key(Qt::Key_Down), CCardScroll::kLine},
        {"Down the last part of a line", 390, key(Qt::Key_Down), kLast},
        {"Up from less than two lines goes to the top", 30, key(Qt::Key_Up), 0},
        {"End", 0, key(Qt::Key_End), kLast},
        {"Home", 200, key(Qt::Key_Home), 0},
        {"another key is not the sheet's", 200, key(Qt::Key_Tab), 200, false},
        {"the bar's arrow down", 0, bar(QAbstractSlider::SliderSingleStepAdd), 20},
        {"the bar's track above the thumb", 250, bar(QAbstractSlider::SliderPageStepSub), 150},
        {"the bar's own top", 250, bar(QAbstractSlider::SliderToMinimum), 250},
        {"the wheel away from the user", 100, wheel(-120), 120},
        {"the wheel towards the user", 100, wheel(120), 80},
        {"a wheel that turns no way", 100, wheel(0), 100, false},
        {"a sheet that fits its page stays", 0, bar(QAbstractSlider::SliderPageStepAdd), 0, true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        CScrolledSheet sheet;
        QScrollBar* scrollBar = sheet.createBar(&window, QStringLiteral("sheetBar"));
        sheet.reset(kMaximum, kPage, c.from);
        sheet.showOnBar(QRect(0, 0, 13, kPage));
        sheet.setStill(c.still);
        QList<std::pair<int, int>> told;
        // Connected after the setup, so the list holds just what the move itself sends.
        QObject::connect(&sheet, &CScrolledSheet::scrolled, [&](int position, int old) {
            told.append({position, old});
        });
        EXPECT_EQ(c.move(sheet), c.handled);
        EXPECT_EQ(sheet.position(), c.to);
        // Comparing the whole list also catches a signal sent twice, or one sent for a move that
        // ends where it began.
        const QList<std::pair<int, int>> expected = c.to != c.from
                                                        ? QList<std::pair<int, int>>{{c.to, c.from}}
                                                        : QList<std::pair<int, int>>{};
        EXPECT_EQ(told, expected);
        if (c.handled) {
            EXPECT_EQ(scrollBar->sliderPosition(), c.to);
        }
    }
}

// A focused part of the sheet comes into view by as little a move as it
// takes, its top first when it is taller than the view.
TEST(ScrolledSheet, RevealMovesAsLittleAsItTakes) {
    const struct {
        const char* name;
        int from;
        QRect rect;
        int to;
    } cases[] = {
        {"already in view", 100, QRect(0, 120, 10, 30), 100},
        {"below the view", 0, QRect(0, 150, 10, 30), 80},
        {"above the view", 200, QRect(0, 120, 10, 30), 120},
        {"taller than the view: its top", 0, QRect(0, 300, 10, 300), 300},
        {"past the end: no further than the last position", 0, QRect(0, 560, 10, 30), kLast},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CScrolledSheet sheet;
        sheet.reset(kMaximum, kPage, c.from);
        // The view is given by its top and height. For the part below it, the bottom edge at 150 +
        // 30 less the page of 100 gives 80.
        sheet.reveal(c.rect, c.from, kPage);
        EXPECT_EQ(sheet.position(), c.to);
    }
}

// The bar shows the range up to the position when the sheet stands past its
// last position (pushed up over the on-screen keyboard), else the plain range.
TEST(ScrolledSheet, TheBarReachesAPositionPastTheEndOnlyWhenAsked) {
    for (const bool reach : {false, true}) {
        QWidget window;
        CScrolledSheet sheet;
        QScrollBar* bar = sheet.createBar(&window, QStringLiteral("sheetBar"));
        sheet.reset(kMaximum, kPage, kLast + 40);
        // The bar's height of 80 differs from the page of 100, so the checks below can tell its
        // geometry from its page step.
        sheet.showOnBar(QRect(0, 0, 13, 80), reach);
        EXPECT_EQ(bar->geometry(), QRect(0, 0, 13, 80));
        EXPECT_EQ(bar->maximum(), reach ? kLast + 40 : kLast);
        EXPECT_EQ(bar->pageStep(), kPage);
        EXPECT_EQ(bar->singleStep(), CCardScroll::kLine);
        EXPECT_EQ(bar->objectName(), "sheetBar");
    }
}
