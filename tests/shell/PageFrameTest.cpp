#include "GuiHarness.h"
#include "app/VMDlg.h"
#include "controls/GrButton.h"
#include "shell/CommandIds.h"
#include "shell/Navigator.h"
#include "shell/PageWindow.h"
#include "shell/TitleStrip.h"
#include "start/StartDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace CommandIds;

// The frame a page lives in, seen from a running main window.
class PageFrameTest : public ::testing::Test {
protected:
    void SetUp() override { main = h.start(); }
    CGuiHarness h;
    CVMDlg* main = nullptr;
};

// A page shown by id gets its return page, and its declared chrome is on the
// strips once it is on the screen.
TEST_F(PageFrameTest, ShowPageByIdAppliesTheChrome) {
    CPage* start = main->currentPage();
    EXPECT_FALSE(main->okButtonShown());
    EXPECT_EQ(main->menuBarId(), kMenuStart);
    main->showPage(PageIds::kRubricator, start);
    QApplication::processEvents();
    ASSERT_EQ(main->currentPage(), main->page(PageIds::kRubricator));
    EXPECT_EQ(main->currentPage()->returnPage(), start);
    EXPECT_TRUE(main->okButtonShown());
    EXPECT_EQ(main->menuBarId(), kMenuList);
    main->back();
    QApplication::processEvents();
    EXPECT_EQ(main->currentPage(), start);
    EXPECT_EQ(main->title(), QStringLiteral("Zorvik"));
}

// A control anywhere on a page's window finds its page; a button on it
// sends its command to that page.
TEST_F(PageFrameTest, ControlsReachTheirPage) {
    CStartDlg* start = main->startPage();
    auto* inner = new QWidget(start->window());
    auto* edit = new QLineEdit(inner);
    EXPECT_EQ(CPageWindow::pageOf(edit), start);
    EXPECT_EQ(CPageWindow::pageOf(main->titleStrip()), nullptr);

    CGrButton* rubricator = start->button(0);
    ASSERT_NE(rubricator, nullptr);
    QTest::mouseClick(rubricator, Qt::LeftButton, {}, rubricator->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(main->currentPage(), main->page(PageIds::kRubricator));
}

// A button's click is its command signal; the page window it sits on passes
// it to the page, even for a button clicked before it was ever shown. A
// button inside another widget of the page is that widget's affair.
TEST_F(PageFrameTest, AButtonsCommandReachesThePageOfTheWindowItSitsOn) {
    CStartDlg* start = main->startPage();
    const int id = start->button(0)->id();
    const struct {
        const char* name;
        bool onThePageWindow;
        bool reaches;
    } cases[] = {
        {"a button never shown, on the page window", true, true},
        {"a button inside another widget", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        main->switchPage(main->currentPage(), start);
        QWidget* parent = c.onThePageWindow ? start->window() : new QWidget(start->window());
        auto* button = new CGrButton(QStringLiteral("x"), QRect(0, 0, 10, 10), parent, id);
        button->hide();
        QList<int> heard;
        QObject::connect(button, &CGrButton::command, [&](int sent) { heard << sent; });
        QTest::keyClick(button, Qt::Key_Space);
        QApplication::processEvents();
        EXPECT_EQ(heard, QList<int>{id});
        EXPECT_EQ(main->currentPage() == main->page(PageIds::kRubricator), c.reaches);
    }
}
