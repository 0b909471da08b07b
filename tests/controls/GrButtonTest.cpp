/*
 * Drives CGrButton and its spin and phone variants with simulated pen and key events, then checks
 * the commands they send and the pixels they draw. Strips of solid frames let a single pixel tell
 * which frame is on show, and Host gives a button its parent, position and id while counting its
 * commands. Tests of the plain button cover clicks, frame choice, transparency, stretching, keys
 * and options. The variants take callbacks that a click may run besides sending the command: one
 * pair reads and sets a rating, the other callback receives a group and an item.
 */
#include "controls/GrButton.h"
#include "controls/GrButtonPhone.h"
#include "controls/GrButtonSpin.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kMagenta = qRgb(255, 0, 255);

// A strip of solid frames, one colour each.
QImage solidStrip(const QList<QRgb>& colours, const QSize& frame) {
    QImage img(frame.width() * int(colours.size()), frame.height(), QImage::Format_RGB32);
    // Frame i starts at column i * width, so with frames 80 wide the second colour begins at x =
    // 80.
    for (int i = 0; i < colours.size(); ++i)
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                img.setPixel(i * frame.width() + x, y, colours[i]);
    return img;
}

// A parent that notes the keys its child did not keep. The base handler is not called, so the key
// event stays accepted and goes no further up.
class KeyRecorder : public QWidget {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* e) override { keys << e->key(); }
};

// The button becomes a child of the parent member, which deletes it. It must therefore come from
// new and must not be deleted by the test.
struct Host {
    QWidget parent;
    CGrButton* button;
    int clicks = 0;

    explicit Host(CGrButton* b, int id = 77) : button(b) {
        parent.resize(200, 120);
        b->setParent(&parent);
        // In the button's own coordinates (40, 15) is the middle, and a negative x lies off its
        // left edge.
        b->setGeometry(40, 40, 80, 30);
        b->setId(id);
        QObject::connect(b, &CGrButton::command, [this, id](int sent) {
            EXPECT_EQ(sent, id);
            ++clicks;
        });
        parent.show();
    }
};

} // namespace

// Pen paths over the button: only a release that still holds the press is a click.
TEST(GrButton, ReleaseOutsideIsNoClick) {
    struct Case {
        const char* name;
        QList<QPoint> moves;
        QPoint release;
        int clicks;
    };
    // Sliding off ends the press for good: in the last case the pen is lifted over the middle of
    // the button again, yet no click is counted.
    const QList<Case> cases = {
        {"inside", {}, QPoint(40, 15), 1},
        {"slid off", {QPoint(-30, 15)}, QPoint(-30, 15), 0},
        {"slid off and back", {QPoint(-30, 15), QPoint(40, 15)}, QPoint(40, 15), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host h(new CGrButton);
        QTest::mousePress(h.button, Qt::LeftButton, {}, QPoint(40, 15));
        EXPECT_TRUE(h.button->isPressedLook());
        for (const QPoint& p : c.moves)
            QTest::mouseMove(h.button, p);
        QTest::mouseRelease(h.button, Qt::LeftButton, {}, c.release);
        EXPECT_EQ(h.clicks, c.clicks);
        EXPECT_FALSE(h.button->isPressedLook());
    }
}

TEST(GrButton, AutoRepeatClicksOnceMoreWhileHeld) {
    Host h(new CGrButton);
    h.button->setOptions(CGrButton::Option::AutoRepeat);
    QTest::mousePress(h.button, Qt::LeftButton, {}, QPoint(40, 15));
    EXPECT_EQ(h.clicks, 0);
    // The repeat comes from the event loop, so this polls for up to 5 seconds and goes on as soon
    // as the click arrives.
    QTRY_COMPARE_WITH_TIMEOUT(h.clicks, 1, 5000);
    // Only once: holding on gives no further click.
    QTest::qWait(2 * CGrButton::kRepeatDelayMs);
    EXPECT_EQ(h.clicks, 1);
    QTest::mouseRelease(h.button, Qt::LeftButton, {}, QPoint(40, 15));
    // Lifting the pen still gives its own click, on top of the repeated one.
    EXPECT_EQ(h.clicks, 2);
}

TEST(GrButton, TwoFrameStripShowsNormalWhenFocusedOrDisabled) {
    Host h(new CGrButton);
    ASSERT_TRUE(h.button->setPictureStrip(solidStrip({kRed, kGreen}, QSize(80, 30)), 2));
    const QPoint probe(40, 15);
    EXPECT_EQ(h.button->render().pixel(probe), kRed);

    // Two frames leave none for focus or disabled, so both use index 0, red. Pressing is what
    // brings up index 1, green.
    h.button->setFocusLook(true);
    EXPECT_EQ(h.button->currentFrame(), 0);
    EXPECT_EQ(h.button->render().pixel(probe), kRed);
    h.button->setFocusLook(false);

    h.button->setEnabled(false);
    EXPECT_EQ(h.button->currentFrame(), 0);
    EXPECT_EQ(h.button->render().pixel(probe), kRed);
    h.button->setEnabled(true);

    QTest::mousePress(h.button, Qt::LeftButton, {}, probe);
    EXPECT_EQ(h.button->render().pixel(probe), kGreen);
    QTest::mouseRelease(h.button, Qt::LeftButton, {}, probe);
}

TEST(GrButton, FourFrameStripShowsEachState) {
    Host h(new CGrButton);
    ASSERT_TRUE(
        h.button->setPictureStrip(solidStrip({kRed, kGreen, kBlue, kYellow}, QSize(8, 3)), 4));
    // The frames run normal, pressed, focused, disabled, so focus shows index 2, blue, and a
    // disabled button index 3, yellow.
    h.button->setFocusLook(true);
    EXPECT_EQ(h.button->render().pixel(40, 15), kBlue);
    h.button->setFocusLook(false);
    h.button->setEnabled(false);
    EXPECT_EQ(h.button->render().pixel(40, 15), kYellow);
}

TEST(GrButton, MagentaShowsTheBackground) {
    // One frame: blue with a magenta square in the middle.
    QImage strip = solidStrip({kBlue}, QSize(80, 30));
    // The square covers x 30 to 49 and y 10 to 19, so the probe at (40, 15) falls inside it and
    // the one at (5, 5) outside.
    for (int y = 10; y < 20; ++y)
        for (int x = 30; x < 50; ++x)
            strip.setPixel(x, y, kMagenta);

    {
        SCOPED_TRACE("background colour");
        Host h(new CGrButton);
        h.button->setPictureStrip(strip, 1);
        h.button->setBackgroundColor(QColor(kYellow));
        const QImage img = h.button->render();
        EXPECT_EQ(img.pixel(40, 15), kYellow);
        EXPECT_EQ(img.pixel(5, 5), kBlue);
    }
    {
        SCOPED_TRACE("parent's drawing");
        Host h(new CGrButton);
        h.parent.setAutoFillBackground(true);
        QPalette pal = h.parent.palette();
        pal.setColor(QPalette::Window, QColor(kGreen));
        h.parent.setPalette(pal);
        h.button->setPictureStrip(strip, 1);
        // Grabs the parent and not the button, since the green has to come from what the parent
        // paints underneath.
        const QImage shot = h.parent.grab().toImage();
        // The picture is in the parent's coordinates, so the button's origin (40, 40) is added to
        // each probe.
        EXPECT_EQ(shot.pixel(40 + 40, 40 + 15), kGreen);
        EXPECT_EQ(shot.pixel(40 + 5, 40 + 5), kBlue);
    }
}

TEST(GrButton, NinePartStretchKeepsCorners) {
    // A 10 x 10 frame whose every pixel is unique; margins of 3 on each side.
    QImage src(10, 10, QImage::Format_RGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            src.setPixel(x, y, qRgb(20 * x + 1, 20 * y + 1, 77));
    QWidget parent;
    auto* b = new CGrButton(QString(), QRect(0, 0, 40, 30), &parent, 1);
    ASSERT_TRUE(b->setPictureStrip(src, 1, QMargins(3, 3, 3, 3)));
    const QImage c = b->composite();
    ASSERT_EQ(c.size(), QSize(40, 30));
    // The far corners begin at 40 - 3 = 37 and 30 - 3 = 27 in the result, and at 10 - 3 = 7 in the
    // source.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(c.pixel(x, y), src.pixel(x, y));                   // top-left
            EXPECT_EQ(c.pixel(37 + x, y), src.pixel(7 + x, y));          // top-right
            EXPECT_EQ(c.pixel(37 + x, 27 + y), src.pixel(7 + x, 7 + y)); // bottom-right
            EXPECT_EQ(c.pixel(x, 27 + y), src.pixel(x, 7 + y));          // bottom-left
        }
    }
    // Edges stretch along their length only: the top edge keeps its rows,
    // the left edge its columns.
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(qGreen(c.pixel(20, y)), qGreen(src.pixel(5, y)));
    // Compares red alone because it holds the column. Green changes along this edge as the rows
    // are stretched.
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(qRed(c.pixel(x, 15)), qRed(src.pixel(x, 5)));
}

TEST(GrButton, EnterUpDownReachTheParent) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Up, Qt::Key_Down}) {
        SCOPED_TRACE(key);
        KeyRecorder parent;
        // Allows the parent to take the focus, which the button is expected to have lost after the
        // key.
        parent.setFocusPolicy(Qt::StrongFocus);
        parent.resize(200, 100);
        auto* b = new CGrButton(QStringLiteral("x"), QRect(10, 10, 80, 30), &parent, 5);
        int clicks = 0;
        QObject::connect(b, &CGrButton::command, [&clicks] { ++clicks; });
        parent.show();
        b->setFocus();
        QTest::keyClick(b, key);
        EXPECT_EQ(parent.keys, QList<int>{key});
        EXPECT_EQ(clicks, 0);
        EXPECT_FALSE(b->hasFocus());
    }
}

TEST(GrButton, OptionsWithAndWithoutMask) {
    CGrButton b;
    using Option = CGrButton::Option;
    // setOptions returns the options held before the call, and a new button has none.
    EXPECT_EQ(b.setOptions(Option::Flat | Option::AutoRepeat), CGrButton::Options());
    // A mask limits the change to its own bits. SizeToFrame is switched on, Flat is in the mask
    // but not in the value and so goes off, and AutoRepeat lies outside the mask and survives.
    EXPECT_EQ(b.setOptions(Option::SizeToFrame, Option::SizeToFrame | Option::Flat),
              Option::Flat | Option::AutoRepeat);
    EXPECT_EQ(b.options(), Option::SizeToFrame | Option::AutoRepeat);
}

TEST(GrButtonSpin, IdsNameTheEntry) {
    // Each entry has a pair of ids, the even one for minus and the odd one for plus. Entry 3 has
    // 4006 and 4007, which fits 4000 + 2 * 3 and one more.
    EXPECT_EQ(CGrButtonSpin::minusId(3), 4006);
    EXPECT_EQ(CGrButtonSpin::plusId(3), 4007);
    EXPECT_EQ(CGrButtonSpin::entryOf(4006), 3);
    EXPECT_EQ(CGrButtonSpin::entryOf(4007), 3);
    EXPECT_FALSE(CGrButtonSpin::isPlus(4006));
    EXPECT_TRUE(CGrButtonSpin::isPlus(4007));
}

TEST(GrButtonSpin, RatingStaysWithinZeroToTen) {
    struct Case {
        bool plus;
        int rating;
        int expected; // -1: the setter is not called
    };
    // Plus at 10 and minus at 0 must not call the setter at all, not even with the unchanged
    // rating. One step inside the limits, 9 and 1 still reach 10 and 0.
    const QList<Case> cases = {{true, 10, -1}, {false, 0, -1}, {true, 9, 10},
                               {false, 1, 0},  {true, 0, 1},   {false, 10, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.plus ? "plus at " : "minus at ") << c.rating);
        const int entry = 2;
        auto* spin = new CGrButtonSpin;
        Host h(spin, c.plus ? CGrButtonSpin::plusId(entry) : CGrButtonSpin::minusId(entry));
        // No entry or rating here is negative, so -1 means the setter did not run.
        int set = -1, setEntry = -1;
        // The first callback returns the rating of an entry, the second receives the entry and its
        // new rating. Both use this round's locals by reference, so the click has to happen within
        // the round.
        spin->setRatingHooks(
            [&](int e) {
                EXPECT_EQ(e, entry);
                return c.rating;
            },
            [&](int e, int r) {
                setEntry = e;
                set = r;
            });
        QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(40, 15));
        EXPECT_EQ(h.clicks, 1); // the command goes out either way
        EXPECT_EQ(set, c.expected);
        if (c.expected >= 0) {
            EXPECT_EQ(setEntry, entry);
        }
    }
}

TEST(GrButtonSpin, ReleaseOutsideChangesNothing) {
    auto* spin = new CGrButtonSpin;
    Host h(spin, CGrButtonSpin::plusId(0));
    bool called = false;
    // A rating of 5 leaves room to go up, so the limit cannot be what keeps the setter from
    // running.
    spin->setRatingHooks([](int) { return 5; }, [&](int, int) { called = true; });
    QTest::mousePress(spin, Qt::LeftButton, {}, QPoint(40, 15));
    QTest::mouseMove(spin, QPoint(-20, 15));
    QTest::mouseRelease(spin, Qt::LeftButton, {}, QPoint(-20, 15));
    EXPECT_FALSE(called);
}

TEST(GrButtonPhone, CityInformationButtonsDialTheirItem) {
    struct Case {
        int id;
        bool dials;
    };
    // 9000 dials while its neighbour 9001 does not, which pins down where dialling stops. The ids
    // that do not dial still send their command.
    for (const Case& c : {Case{8003, true}, Case{8000, true}, Case{9000, true}, Case{4300, false},
                          Case{9001, false}}) {
        SCOPED_TRACE(c.id);
        auto* phone = new CGrButtonPhone;
        Host h(phone, c.id);
        // Group and item get different numbers so that a swap of the two would show.
        phone->setItemIndices(1, 2);
        int group = -1, item = -1;
        phone->setDialHook([&](int g, int i) {
            group = g;
            item = i;
        });
        QTest::mouseClick(phone, Qt::LeftButton, {}, QPoint(40, 15));
        EXPECT_EQ(h.clicks, 1);
        EXPECT_EQ(group, c.dials ? 1 : -1);
        EXPECT_EQ(item, c.dials ? 2 : -1);
    }
}
