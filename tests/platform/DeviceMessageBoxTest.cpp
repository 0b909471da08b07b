/*
 * Checks that the message box stays inside the device screen at scales 1 and 2 in both
 * orientations, and that keys close it with the right answer. The first test starts a new window
 * for each combination and measures three boxes on it: a short one, one with a long path and one
 * with sixty lines. The second replays key sequences against one window, with a new box for each
 * case. Boxes are opened with show() and not run modally, so the test keeps control and turns the
 * event loop itself before it measures or types.
 */
#include "platform/DeviceMessageBox.h"
#include "GuiHarness.h"
#include "app/VMDlg.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Combo {
    int scale;
    bool landscape;
};
constexpr Combo kCombos[] = {{1, false}, {1, true}, {2, false}, {2, true}};

// In global coordinates, to be comparable with the geometry() of the box, which is a window of its
// own.
QRect deviceRect(CVMDlg* main) {
    return QRect(main->deviceScreen()->mapToGlobal(QPoint(0, 0)), main->deviceScreen()->size());
}

} // namespace

TEST(DeviceMessageBox, EveryBoxFitsTheDeviceScreenAtEveryScaleAndTurn) {
    // The run of 160 letters has no space to wrap at, so it would push the box or its text too
    // wide unless it is broken inside the word.
    const QString longPath = QStringLiteral("/home/пользователь/") +
                             QString(160, QLatin1Char('x')) + QStringLiteral("/update.udb");
    QStringList manyLines;
    for (int i = 0; i < 60; ++i)
        manyLines << QStringLiteral("Строка номер %1 длинного сообщения").arg(i);
    // The count is the number of buttons expected for the button set.
    const struct {
        QString text;
        IMessageBox::Icon icon;
        IMessageBox::Buttons buttons;
        int count;
    } boxes[] = {
        {QStringLiteral("Сохранить изменения?"), IMessageBox::Question, IMessageBox::YesNoCancel,
         3},
        {QStringLiteral("Файл ") + longPath +
             QStringLiteral(" поврежден или не является обновлением базы данных Zorvik"),
         IMessageBox::Exclamation, IMessageBox::Ok, 1},
        {manyLines.join(QLatin1Char('\n')), IMessageBox::NoIcon, IMessageBox::YesNo, 2},
    };
    for (const Combo& c : kCombos) {
        CGuiHarness h;
        CVMDlg* main = h.start(c.scale, c.landscape);
        const QRect device = deviceRect(main);
        for (const auto& b : boxes) {
            // Names the failing case, for example "s2 landscape: Сохранить изменения?"; the text
            // is cut to 30 characters to keep the sixty-line message out of the trace.
            SCOPED_TRACE(QStringLiteral("s%1 %2: %3")
                             .arg(c.scale)
                             .arg(c.landscape ? "landscape" : "portrait")
                             .arg(b.text.left(30))
                             .toStdString());
            CDeviceMessageBox box(main->deviceScreen(), b.text, b.icon, b.buttons);
            box.show();
            QApplication::processEvents();
            EXPECT_TRUE(device.contains(box.geometry())) << box.geometry().width();
            // Almost as wide as the screen, whatever the text: the handheld's look.
            EXPECT_GE(box.width(), device.width() - 12 * c.scale);
            // The box's own coordinates. A button's geometry() is relative to its parent, so the
            // checks below hold while the buttons are direct children of the box.
            const QRect inner = box.rect();
            EXPECT_TRUE(inner.contains(box.textArea()));
            const auto buttons = box.findChildren<QPushButton*>();
            ASSERT_EQ(buttons.size(), b.count);
            for (QPushButton* button : buttons) {
                EXPECT_TRUE(inner.contains(button->geometry())) << button->text().toStdString();
                EXPECT_GE(button->height(), 24 * c.scale);
                // The button must be at least as wide as its label, or the caption would be
                // clipped.
                EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()));
                EXPECT_FALSE(button->geometry().intersects(box.textArea()));
            }
            // A text that fits is all shown; a longer one scrolls inside the box.
            auto* scroller = box.findChild<QScrollArea*>();
            ASSERT_TRUE(scroller);
            const bool scrolls = scroller->verticalScrollBar()->maximum() > 0;
            // Counts line breaks, not wrapped lines: the first two texts have none and must fit
            // without scrolling, however often the long path wraps; the third has 59 and must
            // scroll.
            EXPECT_EQ(scrolls, b.text.count(QLatin1Char('\n')) > 10);
            // Text wider than the viewport would be cut off at the side, so it has to wrap to the
            // viewport's width.
            EXPECT_LE(scroller->widget()->width(), scroller->viewport()->width());
            if (scrolls) {
                // Sent to the box itself, so the box has to pass the key on to its scroller.
                QTest::keyClick(&box, Qt::Key_PageDown);
                EXPECT_GT(scroller->verticalScrollBar()->value(), 0);
            }
            h.saveArtifact(QStringLiteral("message-box"));
        }
    }
}

TEST(DeviceMessageBox, KeysAnswerAndEscapeClosesWithTheCloseAnswer) {
    CGuiHarness h;
    CVMDlg* main = h.start();
    // The Return cases show that the first button starts with the focus. Escape gives No for
    // YesNo, Cancel for YesNoCancel and AnswerOk for a lone Ok.
    const struct {
        IMessageBox::Buttons buttons;
        QList<int> keys;
        IMessageBox::Answer answer;
    } cases[] = {
        {IMessageBox::YesNo, {Qt::Key_Return}, IMessageBox::Yes},
        {IMessageBox::YesNo, {Qt::Key_Right, Qt::Key_Return}, IMessageBox::No},
        {IMessageBox::YesNo, {Qt::Key_Escape}, IMessageBox::No},
        {IMessageBox::YesNoCancel,
         {Qt::Key_Right, Qt::Key_Right, Qt::Key_Space},
         IMessageBox::Cancel},
        {IMessageBox::YesNoCancel, {Qt::Key_Right, Qt::Key_Left, Qt::Key_Return}, IMessageBox::Yes},
        {IMessageBox::YesNoCancel, {Qt::Key_Escape}, IMessageBox::Cancel},
        {IMessageBox::Ok, {Qt::Key_Escape}, IMessageBox::AnswerOk},
    };
    for (const auto& c : cases) {
        CDeviceMessageBox box(main->deviceScreen(), QStringLiteral("Вопрос?"),
                              IMessageBox::Question, c.buttons);
        box.show();
        // focusWidget() is null while the application has no active window, and the keys would
        // then miss the buttons.
        QApplication::setActiveWindow(&box);
        QApplication::processEvents();
        for (int key : c.keys) {
            // Looked up again for each key because the arrows move the focus: Right, Right, Space
            // goes from Yes to No to Cancel and presses Cancel. Without a focused widget the box
            // gets the key.
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &box;
            QTest::keyClick(target, static_cast<Qt::Key>(key));
        }
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.answer(), c.answer) << c.keys.size();
    }
}
