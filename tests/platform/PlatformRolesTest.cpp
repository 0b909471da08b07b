/*
 * Exercises three platform helpers: the on-screen keyboard, the press-and-hold detector and the
 * hints. The keyboard test runs in the full window and follows a tap on the menu strip to the
 * raised panel and on to letters arriving in a focused line edit. The other two work on a bare
 * widget.
 */
#include "GuiHarness.h"
#include "app/VMDlg.h"
#include "platform/Hints.h"
#include "platform/InputPanel.h"
#include "platform/TapAndHold.h"
#include "rubricator/RubrDlg.h"
#include "shell/MenuStrip.h"
#include "shell/Page.h"
#include "start/StartDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Finds a key by its current caption, so a capital letter or a Latin one is found only after the
// panel has been switched to it. A missing key is recorded as a failure, but the test goes on.
void clickKey(CInputPanel* panel, const QString& text) {
    for (const CInputPanel::Key& k : panel->keys())
        if (k.text == text) {
            QTest::mouseClick(panel, Qt::LeftButton, {}, k.rect.center());
            return;
        }
    ADD_FAILURE() << "no key " << text.toStdString();
}
} // namespace

TEST(InputPanel, KeyboardButtonRaisesItOverThePageAndKeysType) {
    CGuiHarness h;
    CVMDlg* main = h.start();
    main->rubricatorPage()->setReturnPage(main->startPage());
    main->switchPage(main->startPage(), main->rubricatorPage());
    auto* edit = new QLineEdit(main->rubricatorPage()->window());
    edit->show();
    edit->setFocus();
    QApplication::processEvents();

    CInputPanel* panel = main->inputPanel();
    EXPECT_FALSE(panel->isUp());
    QTest::mouseClick(main->menuStrip(), Qt::LeftButton, {},
                      main->menuStrip()->keyboardRect().center());
    ASSERT_TRUE(panel->isUp());
    // The top is at 214 and the bottom edge at 294, that is 26 + 268.
    EXPECT_EQ(panel->geometry(), QRect(0, 26 + 268 - 80, 240, 80));
    clickKey(panel, "б");
    clickKey(panel, "а");
    // Shift and "Н" make "баН", the erase key takes it back to "ба", and "EN" brings up the Latin
    // keys. Finding a lower-case "k" shows that shift no longer holds.
    clickKey(panel, "⇧");
    clickKey(panel, "Н");
    clickKey(panel, "⌫");
    clickKey(panel, "EN");
    clickKey(panel, "k");
    EXPECT_EQ(edit->text(), "баk");
    // Tapping the panel must not take the focus, or the next letter would have nowhere to go.
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // Another page lowers it.
    main->back();
    EXPECT_FALSE(panel->isUp());
}

TEST(TapAndHold, HeldPressOrRightClickIsAHoldAMovedPressIsNot) {
    QWidget w;
    w.resize(100, 100);
    w.show();
    CTapAndHold hold(&w);
    QSignalSpy spy(&hold, &CTapAndHold::held);
    // The hold's own timer: once it is idle, a hold has fired or never will.
    const QTimer* timer = hold.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(10, 10));
    // Returns as soon as the hold fires; the 5000 ms are just the upper limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() == 1; }, 5000));
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toPoint(), QPoint(10, 10));

    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&w, QPoint(40, 40));
    // Waiting for the idle timer proves that the moved press gives no hold, not merely that none
    // has come yet. The takeFirst() above emptied the spy, so the count starts from 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !timer->isActive(); }, 5000));
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(spy.count(), 0);

    // A right click counts without any waiting. The unequal coordinates would show up a swapped x
    // and y.
    QTest::mouseClick(&w, Qt::RightButton, {}, QPoint(5, 6));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toPoint(), QPoint(5, 6));
}

TEST(Hints, TwoLineHintKeepsItsLines) {
    QWidget w;
    EXPECT_EQ(CHints::add(&w, "Переход к списку последних\nпросмотренных организаций"), 1);
    EXPECT_EQ(w.toolTip(), "Переход к списку последних\nпросмотренных организаций");
    // A null widget is tolerated and gives 0, where a hint that was set gives 1.
    EXPECT_EQ(CHints::add(nullptr, "x"), 0);
}
