#include "GuiHarness.h"
#include "app/VMDlg.h"
#include "card/InfoDlg.h"
#include "controls/GrButton.h"
#include "data/Database.h"
#include "listing/DbZapis.h"
#include "listing/Favourites.h"
#include "listing/ListModel.h"
#include "listing/ListState.h"
#include "listing/QueryBuilder.h"
#include "results/DbGrid.h"
#include "results/DbGridHeader.h"
#include "results/ListCtrlDlg.h"
#include "results/ListIds.h"
#include "results/ListLayout.h"
#include "search/SearchDlg.h"
#include "shell/CommandIds.h"
#include "shell/MenuStrip.h"
#include "shell/TitleStrip.h"
#include "start/StartDlg.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace ListIds;

namespace {

// Filials 1..n named "Фирма 01".. in name order, whose address order runs
// the other way; filial 2 is the only vip (1).
class ListPageTest : public ::testing::Test {
protected:
    void TearDown() override { h.stop(); }

    void city(int n) {
        for (int id = 1; id <= n; ++id)
            h.city().filial({.id = id,
                             .orgId = 1000 + id,
                             .name = QStringLiteral("Фирма %1").arg(id, 2, 10, QLatin1Char('0')),
                             .workTime = "9-18|9-18|31",
                             .orgVip = id == 2 ? 1 : 0,
                             .addrSeq = n - id});
        h.city().rubric(10, QStringLiteral("Аптеки"));
        for (int id = 1; id <= n; ++id)
            h.city().inRubric(10, id, id % 3, id == 2 ? 1 : 0);
        h.city().keyword(31, QStringLiteral("линзы")).filialKeyword(1, 31);
    }
    CVMDlg* start(int scale = 1, bool landscape = false) {
        main = h.start(scale, landscape);
        return main;
    }
    // Every filial: a search whose only criterion, the keywords, holds no
    // piece.
    CListQuery filials() const {
        CSearchCriteria c;
        c.m_keywords = {true, QStringLiteral(" ; ")};
        return CListQuery::search(CQueryBuilder(main->db()).build(c));
    }
    CListCtrlDlg* list() const { return main->listPage(); }
    CDbGrid* grid() const { return list()->grid(); }
    CInfoDlg* card() const { return main->cardPage(); }
    static void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    void show(const CListQuery& q, int rating = 0, GridMode mode = GridMode::List) {
        list()->showList(q, rating, mode, main->startPage());
        settle();
    }
    // The favourites (or history) list as the start page shows it, after
    // storing the filials given.
    void showOwnList(GridMode mode, const QList<int>& filials) {
        const bool favourites = mode == GridMode::Favourites;
        for (int f : filials)
            favourites ? (void)CFavourites::addFromGrid(main->db(), f, 0)
                       : (void)CFavourites::recordViewed(main->db(), f, 0);
        show(favourites ? CListQuery::favourites() : CListQuery::history(), 0, mode);
    }
    // "Поиск" from the list, then the search page's Back.
    void searchAndBack() {
        main->onCommand(CommandIds::ID_OPEN_SEARCH);
        settle();
        ASSERT_EQ(main->currentPage(), static_cast<CPage*>(main->searchPage()));
        main->back();
        settle();
        ASSERT_EQ(main->currentPage(), static_cast<CPage*>(list()));
    }
    QList<int> shown() const {
        QList<int> out;
        for (const CDbZapis& z : main->listModel().rows().fullRows())
            out << z.filialId();
        return out;
    }
    void tapRow(int row) {
        ASSERT_NE(grid(), nullptr);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->rowRect(row).center());
        settle();
    }
    QMenu* holdRow(int row) {
        // The right button is the desktop's tap and hold.
        QTest::mousePress(grid()->viewport(), Qt::RightButton, {}, grid()->rowRect(row).center());
        QTest::mouseRelease(grid()->viewport(), Qt::RightButton, {}, grid()->rowRect(row).center());
        return grid()->contextMenu();
    }
    static QStringList texts(QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions())
            out << a->text();
        return out;
    }
    static QAction* action(QMenu* menu, int id) {
        for (QAction* a : menu->actions())
            if (a->data().toInt() == id)
                return a;
        return nullptr;
    }
    void choose(QMenu* menu, int id) {
        QAction* a = action(menu, id);
        ASSERT_NE(a, nullptr) << id;
        a->trigger();
        menu->close();
        settle();
    }

    CGuiHarness h;
    CVMDlg* main = nullptr;
};

TEST_F(ListPageTest, FavouritesAndHistoryFromTheStartPageReadZeroWhenEmpty) {
    city(3);
    start();
    // Each list says what it is, and an empty favourites list how to fill it.
    const struct {
        int button;
        QString title;
        QString empty;
    } lists[] = {{3, "Избранное", CListCtrlDlg::emptyFavouritesText()},
                 {4, "Последние просмотренные", QString()}};
    for (const auto& [index, title, empty] : lists) {
        CGrButton* b = main->startPage()->button(index);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        settle();
        ASSERT_EQ(main->currentPage(), static_cast<CPage*>(list()));
        EXPECT_EQ(list()->countText(), "Количество записей: 0");
        EXPECT_EQ(grid()->itemCount(), 0);
        EXPECT_EQ(main->title(), title);
        EXPECT_EQ(grid()->emptyText(), empty);
        EXPECT_EQ(list()->history().size(), 1);
        main->back();
        settle();
        EXPECT_EQ(main->currentPage(), static_cast<CPage*>(main->startPage()));
        EXPECT_TRUE(list()->history().isEmpty());
    }
}

// A tap opens the card and records the filial; back on the list the same
// row is selected and the same row is on top.
TEST_F(ListPageTest, CardAndBackKeepSelectionAndTopRow) {
    city(12);
    start();
    show(filials());
    ASSERT_EQ(grid()->itemCount(), 12);
    EXPECT_EQ(list()->countText(), "Количество записей: 12");
    EXPECT_TRUE(grid()->verticalScrollBar()->isVisible());
    grid()->setTopIndex(3);
    const int row = 5;
    const int filial = main->listModel().rows().fullRows()[row].filialId();
    tapRow(row);
    ASSERT_EQ(main->currentPage(), static_cast<CPage*>(card()));
    EXPECT_EQ(card()->filialId(), filial);
    EXPECT_EQ(card()->returnPage(), static_cast<CPage*>(list()));
    EXPECT_EQ(main->listModel().state().m_currentFilialId, filial);
    EXPECT_EQ(main->db().readInt("select filial_id from l.last_sprav where seq = 1;").valueOr(-1),
              filial);

    main->back();
    settle();
    ASSERT_EQ(main->currentPage(), static_cast<CPage*>(list()));
    EXPECT_EQ(grid()->topIndex(), 3);
    EXPECT_EQ(grid()->selectedRow(), row);
    EXPECT_TRUE(grid()->hasFocus());
}

TEST_F(ListPageTest, HistoryListShowsTheOpenedFilialFirstOnReturn) {
    city(4);
    start();
    for (int f : {1, 2, 3})
        CFavourites::recordViewed(main->db(), f, 0);
    show(CListQuery::history(), 0, GridMode::History);
    ASSERT_EQ(shown(), (QList<int>{3, 2, 1}));
    tapRow(2);
    ASSERT_EQ(card()->filialId(), 1);
    EXPECT_EQ(shown(), (QList<int>{1, 3, 2}));
    main->back();
    settle();
    EXPECT_EQ(list()->countText(), "Количество записей: 3");
    EXPECT_EQ(main->db().readInt("select count(*) from l.last_sprav;").valueOr(-1), 3);
}

TEST_F(ListPageTest, RemovingTheLastFavouriteSelectsTheNewLastRow) {
    city(4);
    start();
    for (int f : {1, 2, 3})
        CFavourites::addFromGrid(main->db(), f, 0);
    show(CListQuery::favourites(), 0, GridMode::Favourites);
    ASSERT_EQ(shown(), (QList<int>{3, 2, 1}));
    tapRow(2);
    main->back();
    settle();
    ASSERT_EQ(grid()->selectedRow(), 2);

    QMenu* menu = holdRow(2);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "gridMenu299");
    EXPECT_EQ(texts(menu), QStringList{"Удалить из \"Избранного\""});
    choose(menu, ID_GRID_REMOVE_FAVOURITE);
    EXPECT_EQ(shown(), (QList<int>{3, 2}));
    EXPECT_EQ(grid()->itemCount(), 2);
    EXPECT_EQ(grid()->selectedRow(), 1);
    EXPECT_EQ(list()->countText(), "Количество записей: 2");
    EXPECT_FALSE(CFavourites::isFavourite(main->db(), 1).value());
}

// A card opened from the favourites list that takes its filial out of the
// favourites: the list's rows follow at once, and Back shows the list without
// it.
TEST_F(ListPageTest, FavouritesListFollowsARemovalOnTheCard) {
    city(4);
    start();
    showOwnList(GridMode::Favourites, {1, 2, 3});
    tapRow(0);
    ASSERT_EQ(main->currentPage(), static_cast<CPage*>(card()));
    ASSERT_EQ(card()->filialId(), 3);
    main->onCommand(CommandIds::ID_REMOVE_FAVOURITE);
    EXPECT_FALSE(CFavourites::isFavourite(main->db(), 3).value());
    EXPECT_EQ(shown(), (QList<int>{2, 1}));
    main->back();
    settle();
    ASSERT_EQ(main->currentPage(), static_cast<CPage*>(list()));
    EXPECT_EQ(grid()->itemCount(), 2);
    EXPECT_EQ(list()->countText(), "Количество записей: 2");
}

// "Поиск" and the search page's Back bring the favourites list back as the
// favourites list: its own menu, and a removal takes the row away.
TEST_F(ListPageTest, FavouritesStayFavouritesAfterTheSearchPagesBack) {
    city(4);
    start();
    showOwnList(GridMode::Favourites, {1, 2, 3});
    searchAndBack();
    EXPECT_EQ(main->listModel().state().m_gridMode, GridMode::Favourites);
    QMenu* menu = holdRow(0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "gridMenu299");
    choose(menu, ID_GRID_REMOVE_FAVOURITE);
    EXPECT_EQ(shown(), (QList<int>{2, 1}));
    EXPECT_EQ(list()->countText(), "Количество записей: 2");
    EXPECT_FALSE(CFavourites::isFavourite(main->db(), 3).value());

    // The history list likewise keeps its mode, so a card opened from it
    // still moves its filial to the top.
    showOwnList(GridMode::History, {1, 2});
    searchAndBack();
    EXPECT_EQ(main->listModel().state().m_gridMode, GridMode::History);
    ASSERT_EQ(shown(), (QList<int>{2, 1}));
    tapRow(1);
    EXPECT_EQ(shown(), (QList<int>{1, 2}));
}

// Another program holds local.db: the grid's favourites and the history
// say that nothing was written.
TEST_F(ListPageTest, FavouritesAndHistoryThatCannotBeWrittenSaySo) {
    city(3);
    start();
    sqlite3_busy_timeout(main->db().handle(), 20);
    show(filials());
    sqlite3* other = nullptr;
    sqlite3_open(h.env().file("local.db").toUtf8().constData(), &other);
    sqlite3_exec(other, "begin; select count(*) from mem_sprav;", nullptr, nullptr, nullptr);
    QMenu* menu = holdRow(1);
    ASSERT_NE(menu, nullptr);
    choose(menu, ID_GRID_ADD_FAVOURITE);
    EXPECT_EQ(h.boxes().texts().value(0),
              "Не удалось добавить в \"Избранное\": база данных занята другой программой.");
    EXPECT_FALSE(
        CFavourites::isFavourite(main->db(), main->listModel().rows().fullRows()[1].filialId())
            .value());
    tapRow(0);
    EXPECT_EQ(main->currentPage(), static_cast<CPage*>(card()));
    EXPECT_EQ(h.boxes().texts().value(1),
              "Не удалось записать карточку в список просмотренных: база данных занята другой "
              "программой.");
    EXPECT_EQ(main->db().readInt("select count(*) from l.last_sprav;").valueOr(-1), 0);
    sqlite3_close(other);
    // The session goes on: the next write reaches the disk.
    EXPECT_TRUE(CFavourites::addFromGrid(main->db(), 1, 0).ok());
}

// On a search list the menu offers the four orders and, for a favourite,
// removal; the rating order is greyed where the list carries no ratings.
// A list that cannot be read says so in place of its rows, and a list read
// afterwards shows its rows again.
TEST_F(ListPageTest, AFailedSearchSaysWhyInsteadOfAnEmptyList) {
    city(5);
    start();
    show(filials());
    ASSERT_EQ(grid()->itemCount(), 5);
    EXPECT_TRUE(grid()->emptyText().isEmpty());

    ASSERT_TRUE(main->db().run(QByteArray("alter table org_name_sprav rename to gone;")).ok());
    show(filials());
    EXPECT_EQ(grid()->itemCount(), 0);
    EXPECT_EQ(grid()->emptyText(),
              QStringLiteral("Поиск не выполнен: в базе данных нет таблицы org_name_sprav."));
    grid()->viewport()->grab();

    ASSERT_TRUE(main->db().run(QByteArray("alter table gone rename to org_name_sprav;")).ok());
    show(filials());
    EXPECT_EQ(grid()->itemCount(), 5);
    EXPECT_TRUE(grid()->emptyText().isEmpty());
}

// A long list shows its first rows at once; its count, read on the next turn
// of the event loop, then fills the count line and the scroll range.
TEST_F(ListPageTest, ALongListShowsItsRowsBeforeItsCount) {
    city(75);
    start();
    for (const CListQuery& q : {CListQuery::rubric(10), filials()}) {
        list()->showList(q, 1, GridMode::List, main->startPage());
        ASSERT_TRUE(grid());
        const bool streamed = main->listModel().rows().streamed();
        EXPECT_EQ(grid()->itemCount(), streamed ? 75 : CListRows::kPageRows);
        EXPECT_EQ(list()->countText(),
                  streamed ? QStringLiteral("Количество записей: 75") : QString());
        settle();
        EXPECT_EQ(grid()->itemCount(), 75);
        EXPECT_EQ(list()->countText(), QStringLiteral("Количество записей: 75"));
        EXPECT_EQ(grid()->verticalScrollBar()->maximum(), 75 - list()->layout().fullRows());
    }
}

// A rubric whose list table is missing is a failed list; a rubric id the
// directory does not know lists nothing without a word.
TEST_F(ListPageTest, AMissingRubricTableIsAFailedListNotAnEmptyOne) {
    city(5);
    start();
    ASSERT_TRUE(main->db().run(QByteArray("drop table st.rubrika10;")).ok());
    const struct {
        int rubric;
        QString says;
    } cases[] = {
        {10, QStringLiteral("Поиск не выполнен: в базе данных нет таблицы st.rubrika10.")},
        {77, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rubric);
        show(CListQuery::rubric(c.rubric), 1);
        EXPECT_EQ(grid()->itemCount(), 0);
        EXPECT_EQ(grid()->emptyText(), c.says);
    }
}

TEST_F(ListPageTest, ContextMenuOfASearchList) {
    city(4);
    h.city().metro(7, QStringLiteral("Пушкинская"));
    start();
    show(filials());
    ASSERT_EQ(main->listModel().rows().fullRows()[0].filialId(), 2); // the vip first
    CFavourites::addFromGrid(main->db(), 3, 0);
    main->listModel().state().m_sortBits |= SortKey::Metro;

    QMenu* menu = holdRow(1); // filial 1: not a favourite
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "gridMenu232");
    EXPECT_EQ(texts(menu),
              (QStringList{"Сортировать по названию", "По рейтингу (только в рубриках)",
                           "Сортировать по адресу", "Сортировать по станциям метро",
                           "Добавить в \"Избранное\""}));
    EXPECT_TRUE(action(menu, ID_SORT_NAME)->isChecked());
    EXPECT_FALSE(action(menu, ID_SORT_RATING)->isEnabled());
    EXPECT_FALSE(action(menu, ID_SORT_ADDRESS)->isChecked());
    EXPECT_TRUE(action(menu, ID_SORT_METRO)->isChecked());
    EXPECT_EQ(grid()->currentFilialId(), 1);
    choose(menu, ID_GRID_ADD_FAVOURITE);
    EXPECT_TRUE(CFavourites::isFavourite(main->db(), 1).value());
    EXPECT_EQ(grid()->itemCount(), 4);

    menu = holdRow(2); // filial 3, a favourite
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(texts(menu).last(), "Удалить из \"Избранного\"");
    choose(menu, ID_GRID_REMOVE_FAVOURITE);
    EXPECT_FALSE(CFavourites::isFavourite(main->db(), 3).value());
    EXPECT_EQ(shown(), (QList<int>{2, 1, 3, 4})); // a search list keeps the row

    // Below the last row no menu opens.
    QTest::mouseClick(grid()->viewport(), Qt::RightButton, {},
                      grid()->rowRect(3).center() + QPoint(0, grid()->listLayout().rowPitch));
    EXPECT_EQ(grid()->contextMenu(), nullptr);
}

TEST_F(ListPageTest, SortChoiceCarriesOverToTheNextList) {
    city(5);
    start();
    show(CListQuery::rubric(10), 1);
    list()->onCommand(ID_SORT_ADDRESS);
    EXPECT_EQ(main->listModel().state().m_sortBits, SortKey::Name | SortKey::Address);
    EXPECT_TRUE(list()
                    ->query()
                    .statement(main->listModel().state().m_sortBits)
                    .endsWith(",  a.addr_seq, a.rowid;"));

    // The next list, of another kind, opens in address order too.
    show(filials());
    EXPECT_EQ(shown(), (QList<int>{2, 5, 4, 3, 1}));
    list()->onCommand(ID_SORT_NAME); // nothing to do: name is always the last key
    EXPECT_EQ(shown(), (QList<int>{2, 5, 4, 3, 1}));
    list()->onCommand(ID_SORT_ADDRESS);
    EXPECT_EQ(shown(), (QList<int>{2, 1, 3, 4, 5}));
}

TEST_F(ListPageTest, RatingColumnFollowsTheSetting) {
    city(9);
    start();
    main->settings().m_showRateAlways = 1;
    show(CListQuery::rubric(10), 1);
    const CListLayout& l = list()->layout();
    ASSERT_EQ(grid()->columnCount(), 2);
    h.saveArtifact(QStringLiteral("list_rating"));
    EXPECT_EQ(grid()->columnWidth(0), l.ratingColumnWidth);
    EXPECT_EQ(grid()->columnWidth(1), l.nameWidthWithRating - l.scrollBarWidth); // 9 rows

    // Switching the rating off drops the rating order and the rating column.
    list()->onCommand(ID_SORT_RATING);
    ASSERT_TRUE(main->listModel().state().m_sortBits.testFlag(SortKey::Rating));
    main->settings().m_showRateAlways = 0;
    list()->onShowRateAlwaysChanged();
    EXPECT_FALSE(main->listModel().state().m_sortBits.testFlag(SortKey::Rating));
    EXPECT_EQ(grid()->columnCount(), 1);
    EXPECT_EQ(grid()->columnWidth(0), l.nameWidthWithoutRating - l.scrollBarWidth);

    // A favourites list never shows ratings.
    main->settings().m_showRateAlways = 1;
    show(CListQuery::favourites(), 0, GridMode::Favourites);
    EXPECT_EQ(grid()->columnCount(), 1);
    EXPECT_EQ(grid()->columnWidth(0), l.nameWidthWithoutRating);
}

TEST_F(ListPageTest, BackFromAKeywordListReturnsToItsCard) {
    city(3);
    start();
    show(filials());
    tapRow(2);
    const int filial = card()->filialId();
    ASSERT_EQ(main->currentPage(), static_cast<CPage*>(card()));
    list()->showList(CListQuery::keyword(31), 0, GridMode::List, card());
    settle();
    ASSERT_EQ(main->currentPage(), static_cast<CPage*>(list()));
    EXPECT_EQ(shown(), QList<int>{1});
    EXPECT_EQ(list()->history().size(), 2);
    main->back();
    settle();
    EXPECT_EQ(main->currentPage(), static_cast<CPage*>(card()));
    EXPECT_EQ(card()->filialId(), filial);
    EXPECT_EQ(list()->history().size(), 1);

    // The card's own Back brings back the list under the keyword list.
    main->back();
    settle();
    EXPECT_EQ(main->currentPage(), static_cast<CPage*>(list()));
    EXPECT_EQ(shown().size(), 3);
    EXPECT_EQ(main->listModel().rows().fullRows().size(), 3);
    EXPECT_EQ(list()->returnPage(), static_cast<CPage*>(main->startPage()));
}

// Each list keeps its own place: list A, a card from row 3, a keyword list B
// from that card, a card from B's row 1, then Back three times brings back A
// with row 3 selected and A's top row.
TEST_F(ListPageTest, BackThroughTwoListsRestoresEachListsOwnPlace) {
    city(12);
    h.city().filialKeyword(2, 31).filialKeyword(3, 31);
    start();
    show(filials());
    grid()->setTopIndex(2);
    tapRow(3);
    ASSERT_EQ(main->currentPage(), static_cast<CPage*>(card()));
    list()->showList(CListQuery::keyword(31), 0, GridMode::List, card());
    settle();
    ASSERT_EQ(grid()->itemCount(), 3);
    tapRow(1);
    ASSERT_EQ(main->currentPage(), static_cast<CPage*>(card()));

    main->back(); // card -> list B
    settle();
    ASSERT_EQ(main->currentPage(), static_cast<CPage*>(list()));
    EXPECT_EQ(grid()->itemCount(), 3);
    EXPECT_EQ(grid()->selectedRow(), 1);
    main->back(); // list B -> the card it was opened from
    settle();
    ASSERT_EQ(main->currentPage(), static_cast<CPage*>(card()));
    main->back(); // card -> list A
    settle();
    ASSERT_EQ(main->currentPage(), static_cast<CPage*>(list()));
    EXPECT_EQ(grid()->itemCount(), 12);
    EXPECT_EQ(grid()->selectedRow(), 3);
    EXPECT_EQ(grid()->topIndex(), 2);
}

// A list opened by a tap shows its selected row highlighted, whether the
// platform made the window active before the first paint of the grid, after
// it, or not at all.
TEST_F(ListPageTest, AListOpenedByATapShowsItsSelectedRow) {
    enum Activation { kActiveBefore, kActiveAfter, kNever };
    struct Case {
        int button;
        Activation activation;
    };
    const Case cases[] = {{3, kActiveBefore}, {3, kActiveAfter}, {3, kNever},
                          {4, kActiveBefore}, {4, kActiveAfter}, {4, kNever}};
    city(3);
    for (int f : {1, 2, 3})
        h.city().local(QStringLiteral("insert into mem_sprav (filial_id, seq, vip) values "
                                      "(%1, %1, 0);")
                           .arg(f));
    start();
    for (int f : {1, 2, 3})
        CFavourites::recordViewed(main->db(), f, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " activation " << c.activation);
        ASSERT_EQ(main->currentPage(), static_cast<CPage*>(main->startPage()));
        if (c.activation == kActiveBefore) {
            main->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        } else {
            QApplication::setActiveWindow(nullptr);
        }
        CGrButton* b = main->startPage()->button(c.button);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        settle();
        ASSERT_EQ(main->currentPage(), static_cast<CPage*>(list()));
        const QImage first = grid()->viewport()->grab().toImage();
        if (c.activation == kActiveAfter) {
            main->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(main));
            settle();
        }
        const QImage shown = grid()->viewport()->grab().toImage();
        ASSERT_EQ(grid()->selectedRow(), 0);
        const QRect row = grid()->rowRect(0);
        const QPoint probe(row.left() + row.width() / 2, row.top() + 2);
        EXPECT_EQ(QColor(first.pixel(probe)), ListColors::kHighlight);
        EXPECT_EQ(QColor(shown.pixel(probe)), ListColors::kHighlight);
        main->back();
        settle();
    }
}

TEST_F(ListPageTest, EnterOpensTheCardUnlessSuppressed) {
    city(3);
    start();
    list()->showList(filials(), 0, GridMode::List, main->startPage(), ListOpening::SwallowEnter);
    settle();
    ASSERT_TRUE(list()->swallowingEnter());
    QTest::keyPress(grid(), Qt::Key_Return);
    settle();
    EXPECT_EQ(main->currentPage(), static_cast<CPage*>(list()));
    EXPECT_FALSE(list()->swallowingEnter());
    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(grid()->selectedRow(), 1);
    QTest::keyClick(grid(), Qt::Key_Return);
    settle();
    EXPECT_EQ(main->currentPage(), static_cast<CPage*>(card()));
    EXPECT_EQ(card()->filialId(), main->listModel().rows().fullRows()[1].filialId());
}

// While the Enter that opened the list is held, a tap opens nothing either;
// its release, wherever on the device screen it lands, ends that, and a list
// opened by a tap swallows nothing.
TEST_F(ListPageTest, HeldEnterKeepsTheListUntilReleased) {
    city(3);
    start();
    list()->showList(filials(), 0, GridMode::List, main->startPage(), ListOpening::SwallowEnter);
    settle();
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->rowRect(1).center());
    settle();
    EXPECT_EQ(main->currentPage(), static_cast<CPage*>(list()));
    QTest::keyRelease(main->titleStrip(), Qt::Key_Return);
    EXPECT_FALSE(list()->swallowingEnter());
    show(filials());
    EXPECT_FALSE(list()->swallowingEnter());
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->rowRect(1).center());
    settle();
    EXPECT_EQ(main->currentPage(), static_cast<CPage*>(card()));
}

// The grid and the count at both scales and orientations, and the move at a
// turn of the device.
TEST_F(ListPageTest, LayoutAtBothScalesAndATurn) {
    struct Case {
        int scale;
        bool landscape;
        QRect grid;
        QRect count;
    };
    const Case cases[] = {
        {1, false, QRect(0, 0, 240, 247), QRect(10, 250, 230, 15)},
        {1, true, QRect(0, 0, 320, 170), QRect(10, 171, 230, 15)},
        {2, false, QRect(0, 0, 480, 494), QRect(20, 500, 460, 30)},
        {2, true, QRect(0, 0, 640, 340), QRect(20, 342, 460, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale * 10 + c.landscape);
        CGuiHarness g;
        g.city().streetPrefix(1, "ул.").street(2, "Садовая", 1).metro(3, "Гостиный двор");
        const char* names[] = {"Аптека \"Ромашка\" на Садовой улице", "Оптика", "Булочная"};
        for (int id = 1; id <= 3; ++id)
            g.city().filial({.id = id,
                             .name = names[id - 1],
                             .streetId = 2,
                             .metroId = id == 1 ? std::optional<int>(3) : std::nullopt,
                             .house = "12",
                             .workTime = id == 1 ? "|10:00-22:00|31" : "|9-18|127",
                             .orgVip = id % 3});
        g.city().local("insert into mem_sprav values (1, 3, 1), (2, 2, 2), (3, 1, 0);");
        CVMDlg* m = g.start(c.scale, c.landscape);
        m->listPage()->showList(CListQuery::favourites(), 0, GridMode::Favourites, m->startPage());
        settle();
        CDbGrid* gr = m->listPage()->grid();
        ASSERT_NE(gr, nullptr);
        EXPECT_EQ(gr->geometry(), c.grid);
        EXPECT_EQ(m->listPage()->layout().countRect, c.count);
        EXPECT_EQ(gr->header()->height(), c.scale == 2 ? 39 : 19);
        EXPECT_EQ(gr->columnWidth(0), (c.landscape ? 318 : 238) * c.scale);
        g.saveArtifact(
            QStringLiteral("list_%1_%2").arg(c.scale).arg(c.landscape ? "land" : "port"));

        m->setLandscape(!c.landscape);
        g.grab(); // the next paint notices the turn
        const CListLayout turned = CListLayout::make(c.scale, !c.landscape);
        EXPECT_EQ(gr->geometry(), turned.gridRect);
        EXPECT_EQ(gr->columnWidth(0), turned.nameWidthWithoutRating);
        g.stop();
    }
}

// The keys of the list page: the Menu key and Shift+F10 open the menu of
// the highlighted row, starting on its first item; a tap and hold first
// highlights the row it acts on.
TEST_F(ListPageTest, MenuKeysOpenTheHighlightedRowsMenu) {
    city(6);
    start();
    show(filials());
    main->activateWindow();
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;
    } cases[] = {{"Menu", Qt::Key_Menu, Qt::NoModifier, 2},
                 {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        grid()->selectRow(c.row, true);
        QTest::keyClick(grid(), c.key, c.modifiers);
        QMenu* menu = grid()->contextMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->objectName(), "gridMenu232");
        EXPECT_EQ(menu->activeAction(), menu->actions().value(0));
        // On the device screen, texts and all.
        EXPECT_TRUE(QRect(main->mapToGlobal(QPoint(0, 0)), main->size()).contains(menu->geometry()))
            << menu->geometry().x() << "," << menu->geometry().y() << " "
            << menu->geometry().width() << "x" << menu->geometry().height();
        EXPECT_EQ(grid()->selectedRow(), c.row);
        EXPECT_EQ(grid()->currentFilialId(), main->listModel().rows().fullRows()[c.row].filialId());
        menu->close();
        settle();
    }
    grid()->selectRow(0);
    QMenu* menu = holdRow(3);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(grid()->selectedRow(), 3);
    menu->close();
    settle();
}

// "Меню" of a list holds the sort items of the rows' menu, with the same
// texts and greying, and a sort chosen there sorts the list; the header
// says the order after each sort and stays inside its column on the
// narrowest screen.
TEST_F(ListPageTest, MenuHoldsTheSortsAndTheHeaderSaysTheOrder) {
    city(5);
    start(1, false);
    // Ratings shown: the name column is at its narrowest.
    main->settings().m_showRateAlways = 1;
    show(CListQuery::rubric(10), 1);
    // "Меню" first: the row's menu below takes the window's activation.
    main->activateWindow();
    QStringList menuTexts;
    QList<bool> menuEnabled;
    QAction* active = nullptr;
    bool menuInside = false;
    QTimer::singleShot(50, [&] {
        QMenu* popup = main->menuStrip()->popup();
        for (QAction* a : popup->actions()) {
            menuTexts << (a->isSeparator() ? QStringLiteral("-") : a->text());
            menuEnabled << a->isEnabled();
        }
        active = popup->activeAction();
        menuInside =
            QRect(main->mapToGlobal(QPoint(0, 0)), main->size()).contains(popup->geometry());
        if (QAction* address = action(popup, ID_SORT_ADDRESS))
            address->trigger();
        popup->close();
    });
    QTest::keyClick(grid(), Qt::Key_F10);
    settle();
    // The sort items as the rows' menu has them.
    QMenu* rowMenu = holdRow(0);
    ASSERT_NE(rowMenu, nullptr);
    QStringList sorts;
    QList<bool> enabled;
    for (QAction* a : rowMenu->actions().mid(0, 4)) {
        sorts << a->text();
        enabled << a->isEnabled();
    }
    rowMenu->close();
    settle();
    // No station in this city: the metro order is greyed and says why.
    EXPECT_EQ(sorts.value(3), "По метро (нет станций)");
    EXPECT_EQ(enabled, (QList<bool>{true, true, true, false}));

    EXPECT_EQ(menuTexts.mid(0, 4), sorts);
    EXPECT_EQ(menuEnabled.mid(0, 4), enabled);
    EXPECT_EQ(menuTexts.mid(4),
              (QStringList{"-", "На главную", "Настройки", "Помощь", "О программе", "Выход"}));
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->text(), sorts.value(0));
    EXPECT_TRUE(menuInside);
    EXPECT_EQ(main->listModel().state().m_sortBits, SortKey::Name | SortKey::Address);

    // Each sort toggles its key; the header follows the statement's keys.
    const struct {
        int command;
        QString header;
    } steps[] = {{0, "По адресу ▲"},
                 {ID_SORT_METRO, "По метро, адресу ▲"},
                 {ID_SORT_RATING, "По рейтингу ▼, метро, адресу ▲"},
                 {ID_SORT_ADDRESS, "По рейтингу ▼, метро ▲"},
                 {ID_SORT_METRO, "По рейтингу ▼"},
                 {ID_SORT_RATING, "Название организации"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.header.toStdString());
        if (step.command)
            list()->onCommand(step.command);
        EXPECT_EQ(grid()->nameHeaderText(), step.header);
        EXPECT_EQ(list()->orderTitle().isEmpty(), step.header == "Название организации");
    }
    // A list that keeps its own order says no order, whatever the bits.
    list()->onCommand(ID_SORT_ADDRESS);
    show(CListQuery::favourites(), 0, GridMode::Favourites);
    EXPECT_EQ(grid()->nameHeaderText(), "Название организации");
}

// The title strip names the list: what its opener calls it, or the rubric,
// brand or keyword it was opened for.
TEST_F(ListPageTest, TitleStripNamesTheList) {
    city(3);
    h.city().subrubric(11, 10, QStringLiteral("Круглосуточные")).inSubrubric(11, 1);
    h.city().rubric(12, QStringLiteral("Магазин ^Ёлка^"));
    start();
    CSearchCriteria byName;
    byName.m_name = {true, QStringLiteral("  Фирма   0 ")};
    CSearchCriteria byPlace;
    byPlace.m_name = {false, QStringLiteral("не отмечено")};
    byPlace.m_street = {true, QStringLiteral("Невский"), -1};
    byPlace.m_house = {true, QStringLiteral("12")};
    CSearchCriteria byRubric;
    byRubric.m_rubric = {true, 10};
    // A rubric chosen that the directory does not name.
    CSearchCriteria byNothingNamed;
    byNothingNamed.m_rubric = {true, 98};
    const struct {
        CListQuery query;
        GridMode mode;
        QString title;
    } cases[] = {
        {CListQuery::rubric(10), GridMode::List, "Аптеки"},
        {CListQuery::subrubric(11), GridMode::List, "Круглосуточные"},
        {CListQuery::rubric(12), GridMode::List, "Магазин 'Ёлка'"},
        {CListQuery::keyword(31), GridMode::List, "линзы"},
        {CListQuery::favourites(), GridMode::Favourites, "Избранное"},
        {CListQuery::history(), GridMode::History, "Последние просмотренные"},
        {CListQuery::search(CQueryBuilder(main->db()).build(byName)), GridMode::List,
         "Поиск: Фирма 0"},
        {CListQuery::search(CQueryBuilder(main->db()).build(byPlace)), GridMode::List,
         "Поиск: Невский, 12"},
        {CListQuery::search(CQueryBuilder(main->db()).build(byRubric)), GridMode::List,
         "Поиск: Аптеки"},
        {CListQuery::search(CQueryBuilder(main->db()).build(byNothingNamed)), GridMode::List,
         "Поиск"},
        // A rubric the directory does not know keeps the page's caption.
        {CListQuery::rubric(99), GridMode::List, "Список организаций"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        show(c.query, 0, c.mode);
        EXPECT_EQ(main->title(), c.title);
    }
    // Back from a card names the list again.
    show(CListQuery::subrubric(11));
    tapRow(0);
    ASSERT_EQ(main->currentPage(), static_cast<CPage*>(card()));
    main->back();
    settle();
    ASSERT_EQ(main->currentPage(), static_cast<CPage*>(list()));
    EXPECT_EQ(main->title(), "Круглосуточные");
}

// The history says when each filial was viewed, and "Меню" clears it after
// asking; a refused write says so and keeps the history.
TEST_F(ListPageTest, HistoryIsClearedFromItsMenuAndSaysWhenViewed) {
    city(3);
    start();
    ASSERT_TRUE(CFavourites::recordViewed(main->db(), 1, 0, 1700000000).ok());
    ASSERT_TRUE(CFavourites::recordViewed(main->db(), 3, 0, 1700000600).ok());
    show(CListQuery::history(), 0, GridMode::History);
    ASSERT_EQ(shown(), (QList<int>{3, 1}));
    ASSERT_NE(main->listModel().rows().texts(0), nullptr);
    EXPECT_EQ(main->listModel().rows().texts(0)->m_viewedAt, 1700000600);
    EXPECT_EQ(main->listModel().rows().texts(1)->m_viewedAt, 1700000000);

    QStringList menuTexts;
    QTimer::singleShot(50, [&] {
        QMenu* popup = main->menuStrip()->popup();
        for (QAction* a : popup->actions())
            menuTexts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        popup->close();
    });
    main->activateWindow();
    QTest::keyClick(grid(), Qt::Key_F10);
    settle();
    EXPECT_EQ(menuTexts.mid(0, 3), (QStringList{"Очистить историю", "-", "На главную"}));

    const auto rowsStored = [&] {
        return main->db().readInt("select count(*) from l.last_sprav;").valueOr(-1);
    };
    // No: nothing is cleared.
    h.boxes().script({IMessageBox::No});
    list()->onCommand(ID_CLEAR_HISTORY);
    ASSERT_EQ(h.boxes().asked().size(), 1);
    EXPECT_EQ(h.boxes().asked()[0].text, "Очистить историю просмотренных?");
    EXPECT_EQ(h.boxes().asked()[0].icon, IMessageBox::Question);
    EXPECT_EQ(h.boxes().asked()[0].buttons, IMessageBox::YesNo);
    EXPECT_EQ(rowsStored(), 2);
    // A local.db that takes no write: said, and the history stays.
    ASSERT_TRUE(main->db().run("pragma query_only = 1;").ok());
    h.boxes().script({IMessageBox::Yes});
    list()->onCommand(ID_CLEAR_HISTORY);
    ASSERT_TRUE(main->db().run("pragma query_only = 0;").ok());
    ASSERT_EQ(h.boxes().asked().size(), 3);
    EXPECT_TRUE(h.boxes().asked()[2].text.startsWith("Не удалось очистить историю: "))
        << h.boxes().asked()[2].text.toStdString();
    EXPECT_EQ(h.boxes().asked()[2].icon, IMessageBox::Exclamation);
    EXPECT_EQ(rowsStored(), 2);
    EXPECT_EQ(grid()->itemCount(), 2);
    // Yes: cleared on disk and on the screen.
    h.boxes().script({IMessageBox::Yes});
    list()->onCommand(ID_CLEAR_HISTORY);
    EXPECT_EQ(h.boxes().asked().size(), 4);
    EXPECT_EQ(rowsStored(), 0);
    EXPECT_EQ(grid()->itemCount(), 0);
    EXPECT_EQ(list()->countText(), "Количество записей: 0");
}

} // namespace
