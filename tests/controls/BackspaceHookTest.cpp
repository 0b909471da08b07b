/*
 * Sends simulated keys to real QLineEdit widgets and checks when the CBackspaceHook procedure runs
 * and which caret it is given. The hook is static state that follows one edit at a time, so the
 * fixture removes it after each test. The procedures built by recorder fill a Seen, which the
 * tests compare with the text left in the edit.
 */
#include "controls/BackspaceHook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Seen {
    int calls = 0;
    // Stays -1 until the first call, as no real caret position is negative.
    int caret = -1;
    // The edit's text during the call, which shows whether the key had already taken effect.
    QString textThen;
};

// The procedure keeps references to both arguments, so they must stay alive for as long as a key
// can still reach it.
CBackspaceHook::Procedure recorder(Seen& seen, QLineEdit& edit) {
    return [&seen, &edit](int caret) {
        ++seen.calls;
        seen.caret = caret;
        seen.textThen = edit.text();
    };
}

class BackspaceHookTest : public ::testing::Test {
protected:
    // The edits local to a test are already destroyed by now, so remove must also cope with
    // nothing being hooked.
    void TearDown() override { CBackspaceHook::remove(); }
};

} // namespace

TEST_F(BackspaceHookTest, ProcedureSeesTheCaretBeforeTheEditChanges) {
    QLineEdit edit(QStringLiteral("банк"));
    edit.setCursorPosition(2);
    Seen seen;
    int changesBeforeHook = -1;
    // Notes the call count at the moment of the change: 1 means the procedure ran first, 0 that it
    // had not run yet, and -1 that no change was announced.
    QObject::connect(&edit, &QLineEdit::textEdited, [&] { changesBeforeHook = seen.calls; });
    ASSERT_TRUE(CBackspaceHook::install(&edit, recorder(seen, edit)));

    QTest::keyClick(&edit, Qt::Key_Backspace);

    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.caret, 2);
    EXPECT_EQ(seen.textThen, QStringLiteral("банк"));
    EXPECT_EQ(changesBeforeHook, 1) << "the change notice comes after the procedure";
    EXPECT_EQ(edit.text(), QStringLiteral("бнк")) << "the key still reaches the edit";
}

TEST_F(BackspaceHookTest, OtherKeysPass) {
    QLineEdit edit;
    Seen seen;
    CBackspaceHook::install(&edit, recorder(seen, edit));
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    // The caret stands after "ab", so Delete finds nothing to remove and the text stays whole.
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClick(&edit, Qt::Key_Left);
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(edit.text(), QStringLiteral("ab"));
}

TEST_F(BackspaceHookTest, TheOnScreenKeyboardsBackspaceIsSeen) {
    // The on-screen keyboard sends a Backspace without text.
    QLineEdit edit(QStringLiteral("аб"));
    Seen seen;
    CBackspaceHook::install(&edit, recorder(seen, edit));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString());
    QApplication::sendEvent(&edit, &press);
    EXPECT_EQ(seen.calls, 1);
    // QLineEdit puts the caret at the end of its initial text, here 2.
    EXPECT_EQ(seen.caret, 2);
    EXPECT_EQ(edit.text(), QStringLiteral("а"));
}

TEST_F(BackspaceHookTest, OneHookAtATime) {
    QLineEdit first(QStringLiteral("аа"));
    QLineEdit second(QStringLiteral("бб"));
    Seen seenFirst;
    Seen seenSecond;
    CBackspaceHook::install(&first, recorder(seenFirst, first));
    // Takes over from the first edit with no remove in between.
    CBackspaceHook::install(&second, recorder(seenSecond, second));
    EXPECT_EQ(CBackspaceHook::hookedEdit(), &second);

    QTest::keyClick(&first, Qt::Key_Backspace);
    QTest::keyClick(&second, Qt::Key_Backspace);
    EXPECT_EQ(seenFirst.calls, 0);
    EXPECT_EQ(seenSecond.calls, 1);
}

TEST_F(BackspaceHookTest, RemovedHookWatchesNothing) {
    QLineEdit edit(QStringLiteral("аб"));
    Seen seen;
    CBackspaceHook::install(&edit, recorder(seen, edit));
    EXPECT_TRUE(CBackspaceHook::remove());
    EXPECT_TRUE(CBackspaceHook::remove()) << "removing twice does nothing";
    EXPECT_FALSE(CBackspaceHook::isInstalled());
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(seen.calls, 0);
}

TEST_F(BackspaceHookTest, AnEditThatGoesAwayTakesItsHookWithIt) {
    auto* edit = new QLineEdit;
    Seen seen;
    CBackspaceHook::install(edit, recorder(seen, *edit));
    // The hook must forget the edit here, or it would go on holding a pointer to a destroyed
    // widget.
    delete edit;
    EXPECT_FALSE(CBackspaceHook::isInstalled());
    EXPECT_FALSE(CBackspaceHook::install(nullptr, [](int) {}));
}
