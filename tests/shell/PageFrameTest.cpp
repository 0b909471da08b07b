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
