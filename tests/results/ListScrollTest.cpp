// A search list of a directory with list ranks is read a page at a time: the
// keys and the scroll bar must land on the rows the full statement has at
// those places, after a sort change too, and a directory without the ranks
// shows the same list through the full statement.

#include "GuiHarness.h"
#include "app/VMDlg.h"
#include "data/Database.h"
#include "data/ListOrder.h"
#include "listing/DbZapis.h"
#include "listing/ListModel.h"
#include "listing/ListQuery.h"
#include "listing/ListRows.h"
#include "listing/ListState.h"
#include "listing/QueryBuilder.h"
#include "results/DbGrid.h"
#include "results/ListCtrlDlg.h"
#include "results/ListIds.h"
#include "start/StartDlg.h"

#include <QApplication>
#include <QScrollBar>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

using namespace ListIds;

namespace {

constexpr int kFilials = 600;

class ListScrollTest : public ::testing::Test {
protected:
    void TearDown() override { h.stop(); }

    // Every third filial is a "Фирма", the others "Контора"; names, address
    // and metro orders are each a different shuffle of the ids, and a few
    // organisations are vip.
    void city(bool ranks) { fill(h.city(), ranks); }
    static void fill(CFixtureCity& c, bool ranks) {
        c.main("begin;");
        c.st("begin;");
        c.rubric(10, QStringLiteral("Аптеки"));
        for (int id = 1; id <= kFilials; ++id) {
            const QString word = id % 3 ? QStringLiteral("Контора") : QStringLiteral("Фирма");
            c.filial({.id = id,
                      .name = QStringLiteral("%1 %2").arg(word).arg((id * 37) % 97, 2, 10,
                                                                    QLatin1Char('0')),
                      .workTime = "9-18|9-18|31",
                      .orgVip = id % 29 == 0 ? 1 : (id % 31 == 0 ? 2 : 0),
                      .addrSeq = (id * 11) % kFilials,
                      .metroSeq = (id * 7) % kFilials,
                      .addrMetroSeq = (id * 13) % kFilials});
            c.inRubric(10, id, id % 5, 0);
        }
        c.main("commit;");
        c.st("commit;");
        if (ranks)
            c.main(QString::fromUtf8(CListOrder::rebuildSql()));
    }
    void start() { main = h.start(1, false); }
    CListCtrlDlg* list() const { return main->listPage(); }
    CDbGrid* grid() const { return list()->grid(); }
    static void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    CListQuery search(const QString& name) {
        CSearchCriteria c;
        c.m_name = {true, name};
        const CSearchQuery q = CQueryBuilder(main->db()).build(c);
        return CListQuery::search(q);
    }
    void show(const CListQuery& q, int rating = 0) {
        list()->showList(q, rating, GridMode::List, main->startPage());
        settle();
    }
    // The full statement's ids for the list shown, in its order.
    QList<int> full() const {
        CDbZapisArray rows;
        list()->query().requery(main->db(), main->listModel().state().m_sortBits, rows);
        QList<int> ids;
        for (const CDbZapis& z : rows)
            ids << z.filialId();
        return ids;
    }
    // The rows the grid shows now, from its top row, and the selected one.
    void expectScreen(const QList<int>& ids, const char* where) {
        SCOPED_TRACE(where);
        grid()->viewport()->repaint();
        const int top = grid()->topIndex();
        for (int i = top; i < qMin(top + 10, int(ids.size())); ++i) {
            const CDbZapis* z = main->listModel().rows().at(i);
            ASSERT_NE(z, nullptr) << i;
            EXPECT_EQ(z->filialId(), ids[i]) << i;
        }
        const int selected = grid()->selectedRow();
        ASSERT_GE(selected, 0);
        EXPECT_EQ(main->listModel().rows().at(selected)->filialId(), ids[selected]);
    }
    void key(Qt::Key k) {
        QTest::keyClick(grid(), k);
        settle();
    }
    void walk(const QList<int>& ids) {
        key(Qt::Key_End);
        EXPECT_EQ(grid()->selectedRow(), ids.size() - 1);
        expectScreen(ids, "end");
        key(Qt::Key_PageUp);
        key(Qt::Key_PageUp);
        expectScreen(ids, "two pages up from the end");
        key(Qt::Key_Home);
        EXPECT_EQ(grid()->selectedRow(), 0);
        expectScreen(ids, "home");
        key(Qt::Key_PageDown);
        expectScreen(ids, "a page down");
        grid()->verticalScrollBar()->setValue(grid()->verticalScrollBar()->maximum() / 2);
        settle();
        EXPECT_GT(grid()->topIndex(), 30);
        expectScreen(ids, "the bar dragged to the middle");
        key(Qt::Key_Down);
        expectScreen(ids, "a row down from the middle");
    }

    CGuiHarness h;
    CVMDlg* main = nullptr;
};

TEST_F(ListScrollTest, KeysAndBarLandOnTheFullStatementsRowsInEveryOrder) {
    city(true);
    start();
    show(search(QStringLiteral("Фирма")));
    ASSERT_TRUE(main->listModel().rows().streamed());
    QList<int> ids = full();
    ASSERT_EQ(ids.size(), kFilials / 3);
    EXPECT_EQ(grid()->itemCount(), kFilials / 3);
    EXPECT_EQ(list()->countText(), QStringLiteral("Количество записей: 200"));
    walk(ids);

    for (const int id : {ID_SORT_ADDRESS, ID_SORT_METRO, ID_SORT_ADDRESS}) {
        list()->onCommand(id);
        settle();
        ASSERT_TRUE(main->listModel().rows().streamed());
        const QList<int> sorted = full();
        EXPECT_NE(sorted, ids);
        ids = sorted;
        walk(ids);
    }
}

TEST_F(ListScrollTest, ARatingChangedWhileShownReordersTheRubricList) {
    city(true);
    start();
    main->settings().m_showRateAlways = 1;
    main->listModel().state().m_sortBits = SortKey::Name | SortKey::Rating;
    show(CListQuery::rubric(10), 1);
    EXPECT_FALSE(main->listModel().rows().streamed());
    key(Qt::Key_End);
    const int last = main->listModel().rows().at(kFilials - 1)->filialId();
    ASSERT_TRUE(
        main->db()
            .run(CDatabase::format("update st.rubrika10 set rate = 9 where filial_id = %d;", last))
            .ok());
    ASSERT_TRUE(main->db().commit().ok());
    list()->requery();
    settle();
    EXPECT_EQ(main->listModel().rows().at(0)->filialId(), last);
    const QList<int> ids = full();
    walk(ids);
}

// Ranks that lie are not believed: the check made when the directory opens
// sends the list down the full statement, and ranks that pass it but come
// short when a page is read (a filial without its organisation) make the
// list read again the full way, its count following. Either way the list
// holds the full statement's rows.
TEST_F(ListScrollTest, RanksThatLieGiveTheFullStatementsRows) {
    const struct {
        const char* what;
        const char* sql;
        bool streamed;
    } cases[] = {
        {"a row of list_order deleted", "delete from list_order where filial_id = 3;", false},
        {"a rank absent", "update list_order set name_rank = null where filial_id = 3;", false},
        {"a rank negative", "update list_order set name_rank = -name_rank where filial_id = 3;",
         false},
        {"a rank index narrowed to part of the rows",
         "drop index idx_list_order_name_rank; create unique index idx_list_order_name_rank on "
         "list_order(name_rank) where filial_id <> 3;",
         false},
        {"list_order_info claims every name is listed",
         "insert into filial_name_sprav(rowid, filial_name) values (9999, 'Фирма сирота'); "
         "update list_order_info set names_listed = 1;",
         true},
        {"a filial's organisation gone, its rank kept",
         "delete from org_name_sprav where org_id = (select org_id from filial_sprav where "
         "filial_id = 6);",
         false},
    };
    h.stop();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGuiHarness g;
        fill(g.city(), true);
        g.city().main(QString::fromUtf8(c.sql));
        main = g.start(1, false);
        show(search(QStringLiteral("Фирма")));
        const QList<int> ids = full();
        // Every row read, as scrolling through the list would.
        for (int i = 0; i < int(ids.size()); ++i) {
            const CDbZapis* z = main->listModel().rows().at(i);
            ASSERT_NE(z, nullptr) << i;
            EXPECT_EQ(z->filialId(), ids[i]) << i;
        }
        EXPECT_EQ(main->listModel().rows().streamed(), c.streamed);
        grid()->viewport()->repaint();
        settle();
        EXPECT_EQ(grid()->itemCount(), ids.size());
        EXPECT_EQ(list()->countText(), QStringLiteral("Количество записей: %1").arg(ids.size()));
        EXPECT_TRUE(grid()->emptyText().isEmpty());
        g.stop();
        main = nullptr;
    }
}

TEST_F(ListScrollTest, ADirectoryWithoutRanksShowsTheSameListWhole) {
    city(false);
    start();
    show(search(QStringLiteral("Фирма")));
    EXPECT_FALSE(main->listModel().rows().streamed());
    const QList<int> ids = full();
    EXPECT_EQ(grid()->itemCount(), kFilials / 3);
    walk(ids);
}

} // namespace
