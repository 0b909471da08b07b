#include "GuiHarness.h"
#include "app/VMDlg.h"
#include "controls/GrButton.h"
#include "listing/DbZapis.h"
#include "listing/ListModel.h"
#include "listing/ListState.h"
#include "platform/Display.h"
#include "results/ListCtrlDlg.h"
#include "search/SearchDlg.h"
#include "shell/CommandIds.h"
#include "start/StartDlg.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The accent of the entry buttons' border: the same in every state, and
// never part of the background pictures.
const QRgb kBorder = qRgb(0, 104, 180);

// Button i of the start page inside the page area, at scale s.
QRect expectedButton(int i, int s, bool landscape) {
    return landscape
               ? QRect(QPoint(50 * s, (30 * i + 7) * s), QPoint(240 * s - 1, (30 * i + 32) * s - 1))
               : QRect(QPoint(25 * s, (40 * i + 30) * s),
                       QPoint(215 * s - 1, (40 * i + 55) * s - 1));
}

// Probes the grabbed device screen: the button's border lies on each edge of
// its rectangle and the pixels just outside are not border.
void expectButtonsAt(const QImage& screen, int s, bool landscape) {
    const int top = CDisplay::kStripHeight * s; // the page area starts below the title strip
    for (int i = 0; i < CStartDlg::kButtonCount; ++i) {
        SCOPED_TRACE(testing::Message() << "button " << i);
        const QRect r = expectedButton(i, s, landscape).translated(0, top);
        const int midY = r.center().y();
        const int edgeX = r.left() + 20 * s;
        EXPECT_EQ(screen.pixel(r.left(), midY), kBorder);
        EXPECT_EQ(screen.pixel(r.right(), midY), kBorder);
        EXPECT_EQ(screen.pixel(edgeX, r.top()), kBorder);
        EXPECT_EQ(screen.pixel(edgeX, r.bottom()), kBorder);
        EXPECT_NE(screen.pixel(r.left() - 1, midY), kBorder);
        EXPECT_NE(screen.pixel(r.right() + 1, midY), kBorder);
        EXPECT_NE(screen.pixel(edgeX, r.top() - 1), kBorder);
        EXPECT_NE(screen.pixel(edgeX, r.bottom() + 1), kBorder);
    }
}

} // namespace

TEST(StartPage, ButtonsAtTheirRectangles) {
    for (const int s : {1, 2}) {
        for (const bool landscape : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "scale " << s << (landscape ? " landscape" : " portrait"));
            CGuiHarness h;
            CVMDlg* main = h.start(s, landscape);
            CStartDlg* start = main->startPage();
            for (int i = 0; i < CStartDlg::kButtonCount; ++i)
                EXPECT_EQ(start->button(i)->geometry(), expectedButton(i, s, landscape));
            expectButtonsAt(h.grab(), s, landscape);
            EXPECT_EQ(start->isLandscapeLayout(), landscape);
            EXPECT_EQ(start->layout().backgroundId, landscape ? 234 : 228);
            h.saveArtifact(
                QStringLiteral("start_s%1_%2").arg(s).arg(landscape ? "landscape" : "portrait"));
        }
    }
}

TEST(StartPage, CaptionsAndHints) {
    CGuiHarness h;
    CVMDlg* main = h.start();
    const QStringList captions = {"Рубрикатор", "Общегородская информация", "Поиск", "Избранное",
                                  "Последние просмотренные"};
    const QStringList hints = {
        "Переход к окну \"Рубрикатор\"", "Переход к окну \"Общегородская информация\"",
        "Переход к окну \"Поиск\"", "Переход к списку организаций,\nдобавленных в \"Избранное\"",
        "Переход к списку последних\nпросмотренных организаций"};
    for (int i = 0; i < CStartDlg::kButtonCount; ++i) {
        CGrButton* b = main->startPage()->button(i);
        EXPECT_EQ(b->id(), CommandIds::ID_START_RUBRICATOR + i);
        EXPECT_EQ(b->text(), captions[i]);
        EXPECT_EQ(b->toolTip(), hints[i]);
        // The caption fits its button, clear of the accent tab at the left.
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width() - 16);
    }
}

// Turning the device moves the buttons at the next paint, whether the
// program is told or the window is made wider than high.
TEST(StartPage, TurningMovesTheButtons) {
    for (const bool byResize : {false, true}) {
        SCOPED_TRACE(byResize ? "resize" : "setLandscape");
        CGuiHarness h;
        CVMDlg* main = h.start(1, false);
        if (byResize)
            main->resize(400, 300);
        else
            main->setLandscape(true);
        const QImage screen = h.grab();
        EXPECT_TRUE(main->startPage()->isLandscapeLayout());
        expectButtonsAt(screen, 1, true);
        EXPECT_EQ(main->startPage()->layout().backgroundId, 234);
    }
}

TEST(StartPage, DownDownEnterOpensSearchAndBackKeepsTheHighlight) {
    CGuiHarness h;
    CVMDlg* main = h.start();
    CStartDlg* start = main->startPage();
    QWidget* page = start->window();
    QTest::keyClick(page, Qt::Key_Down);
    QTest::keyClick(page, Qt::Key_Down);
    QTest::keyClick(page, Qt::Key_Return);
    EXPECT_EQ(main->currentPage(), main->searchPage());
    EXPECT_EQ(main->searchPage()->returnPage(), start);

    main->back();
    ASSERT_EQ(main->currentPage(), start);
    EXPECT_EQ(start->highlightedId(), CommandIds::ID_START_SEARCH);
    for (int i = 0; i < CStartDlg::kButtonCount; ++i)
        EXPECT_EQ(start->button(i)->hasFocusLook(), i == 2) << i;
    // The focused picture has the doubled border.
    const int top = CDisplay::kStripHeight;
    const QImage screen = h.grab();
    const QRect highlighted = expectedButton(2, 1, false).translated(0, top);
    const QRect other = expectedButton(1, 1, false).translated(0, top);
    EXPECT_EQ(screen.pixel(highlighted.left() + 1, highlighted.center().y()), kBorder);
    EXPECT_NE(screen.pixel(other.left() + 1, other.center().y()), kBorder);
}

TEST(StartPage, UpOnFirstAndDownOnLastDoNothing) {
    CGuiHarness h;
    CVMDlg* main = h.start();
    CStartDlg* start = main->startPage();
    QTest::keyClick(start->window(), Qt::Key_Up);
    EXPECT_EQ(start->highlightedId(), CommandIds::ID_START_RUBRICATOR);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(start->window(), Qt::Key_Down);
    EXPECT_EQ(start->highlightedId(), CommandIds::ID_START_HISTORY);
    EXPECT_EQ(main->currentPage(), start);
}

// A tap on a button opens its page; the tapped button becomes the one the
// navigator highlights.
TEST(StartPage, TapOpensThePage) {
    struct Case {
        int index;
        const char* page;
    };
    for (const Case& c : {Case{0, "rubricatorPage"}, Case{1, "cityInfoPage"}, Case{2, "searchPage"},
                          Case{3, "listPage"}, Case{4, "listPage"}}) {
        SCOPED_TRACE(c.index);
        CGuiHarness h;
        CVMDlg* main = h.start();
        CStartDlg* start = main->startPage();
        CGrButton* b = start->button(c.index);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        ASSERT_TRUE(main->currentPage());
        EXPECT_EQ(main->currentPage()->objectName(), c.page);
        EXPECT_EQ(main->currentPage()->returnPage(), start);
        EXPECT_EQ(start->highlightedId(), CommandIds::ID_START_RUBRICATOR + c.index);
    }
}

TEST(StartPage, ListsGoThroughTheListOpener) {
    CGuiHarness h;
    CVMDlg* main = h.start();
    CStartDlg* start = main->startPage();
    QList<GridMode> modes;
    start->setListOpener([&](CPage* returnPage, GridMode mode) {
        EXPECT_EQ(returnPage, start);
        modes << mode;
    });
    start->onCommand(CommandIds::ID_START_FAVOURITES);
    start->onCommand(CommandIds::ID_START_HISTORY);
    EXPECT_EQ(modes, (QList<GridMode>{GridMode::Favourites, GridMode::History}));
}

// A tap that gives another button the focus takes the highlight away from the
// navigator's button, even when the pen then slides off and makes no click.
TEST(StartPage, TapTakesTheHighlightFromTheNavigatorsButton) {
    CGuiHarness h;
    CVMDlg* main = h.start();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    CStartDlg* start = main->startPage();
    QTest::keyClick(start->window(), Qt::Key_Down);
    ASSERT_TRUE(start->button(1)->hasFocusLook());

    CGrButton* tapped = start->button(3);
    QTest::mousePress(tapped, Qt::LeftButton, {}, tapped->rect().center());
    QTest::mouseMove(tapped, QPoint(-10, -10));
    QTest::mouseRelease(tapped, Qt::LeftButton, {}, QPoint(-10, -10));
    EXPECT_EQ(main->currentPage(), start);
    EXPECT_FALSE(start->button(1)->hasFocusLook());
    EXPECT_TRUE(tapped->hasFocusLook());
    // The button that took the focus is the navigator's entry now, so Enter
    // opens what the highlight shows.
    EXPECT_EQ(start->highlightedId(), CommandIds::ID_START_FAVOURITES);
}

// The keys a user presses on the start page: the button that Tab gives the
// focus becomes the navigator's entry, and Enter and Space open the same page.
TEST(StartPage, TabEnterAndSpaceAgree) {
    struct Case {
        std::vector<Qt::Key> keys;
        const char* page;
    };
    const Case cases[] = {
        {{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, "searchPage"},
        {{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space}, "searchPage"},
        {{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, "cityInfoPage"},
        {{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Up, Qt::Key_Return}, "cityInfoPage"},
        {{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Up, Qt::Key_Space}, "cityInfoPage"},
        {{Qt::Key_Down, Qt::Key_Space}, "cityInfoPage"},
        {{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return},
         "listPage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "case ending on " << c.page << " after " << c.keys.size() << " keys");
        CGuiHarness h;
        CVMDlg* main = h.start();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        CStartDlg* start = main->startPage();
        for (const Qt::Key key : c.keys) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_TRUE(target);
            QTest::keyClick(target, key);
            QApplication::processEvents();
        }
        ASSERT_TRUE(main->currentPage());
        EXPECT_EQ(main->currentPage()->objectName(), c.page);
        EXPECT_EQ(main->currentPage()->returnPage(), start);
    }
}

// "Избранное" and "Последние просмотренные" load their rows, newest first,
// before the list page is shown.
TEST(StartPage, FavouritesAndHistoryOpenTheirLists) {
    struct Case {
        int index;
        GridMode gridMode;
        QList<int> filials;
    };
    for (const Case& c : {Case{3, GridMode::Favourites, {7, 5}}, Case{4, GridMode::History, {}}}) {
        SCOPED_TRACE(c.index);
        CGuiHarness h;
        CFixtureCity::Filial f;
        f.name = QStringLiteral("Аптека");
        for (int id : {5, 7}) {
            f.id = id;
            h.city().filial(f);
        }
        h.city().local(
            QStringLiteral("insert into mem_sprav (filial_id, seq, vip) values (5, 1, 0), "
                           "(7, 2, 0);"));
        CVMDlg* main = h.start();
        CStartDlg* start = main->startPage();
        CGrButton* b = start->button(c.index);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        ASSERT_EQ(main->currentPage(), static_cast<CPage*>(main->listPage()));
        EXPECT_EQ(main->listPage()->returnPage(), start);
        EXPECT_EQ(main->listModel().state().m_gridMode, c.gridMode);
        EXPECT_EQ(main->listModel().state().m_ratingAvailable, 0);
        QList<int> shown;
        for (const CDbZapis& row : main->listModel().rows().fullRows())
            shown << row.filialId();
        EXPECT_EQ(shown, c.filials);
    }
}
