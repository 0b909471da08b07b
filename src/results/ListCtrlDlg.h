#pragma once

#include "listing/ListQuery.h"
#include "results/ListCtrlDlgOldWindow.h"
#include "results/ListLayout.h"
#include "shell/Navigator.h"
#include "shell/Page.h"

#include <QList>
#include <QPointer>

class CDbGrid;
class QAction;
class QMenu;
class CListModel;

// The list page: every list of filials is shown here through Show list. It
// owns the list's statement and appends the order tail of the sort bits,
// shows the rows in the result grid with their count, opens a row's card,
// keeps the favourites commands of the grid's menu, and remembers where each
// list was opened from and where the user was in it.
class CListCtrlDlg : public CPage {
    Q_OBJECT
public:
    CListCtrlDlg(IPageHost& host, INavigator& navigator, QObject* parent);

    // Show list: makes the query the list shown, with its rating flag and
    // grid mode, runs it into the list's rows and switches to this page,
    // which Back leaves for returnPage. A list opened by an Enter still held
    // down swallows that Enter: no card opens until the key is released.
    void showList(const CListQuery& query, int ratingAvailable, GridMode gridMode,
                  CPage* returnPage, ListOpening opening = ListOpening::Plain);
    // Runs the list again with the order tail of the current sort bits.
    void requery();
    // The list on top of the list history becomes the list shown again, with
    // its return page and the grid mode it was shown with.
    void restoreFromHistory();

    // The settings dialog flipped ShowRateAlways while this page was shown:
    // the rating order goes and the columns are made again.
    void onShowRateAlwaysChanged();

    // The grid's tap, double tap and the Enter key: the selected row's card.
    void openSelectedCard();
    // The Enter that opened the list is still held down.
    bool swallowingEnter() const { return m_swallowEnter; }

    const CListQuery& query() const { return m_query; }
    const QList<CListCtrlDlgOldWindow>& history() const { return m_history; }
    CDbGrid* grid() const;
    const CListLayout& layout() const { return m_layout; }
    bool ratingShown() const;
    int returnSelected() const { return m_returnSelected; }
    int returnTop() const { return m_returnTop; }
    // Empty until the list's count is known.
    QString countText() const;
    // What the title strip calls the list: its opener's name for it, the
    // rubric, brand or keyword it was opened for, or the page's caption.
    QString title() const;
    // The order the list is in, as the header says it over the name column;
    // empty in name order and on lists that keep their own order.
    QString orderTitle() const;
    // An empty favourites list says how to fill it.
    static QString emptyFavouritesText();

    void paint(QPainter& painter) override;
    bool keyPress(QKeyEvent* event) override;
    bool onCommand(int id) override;
    void onBack() override;
    void restoreOnReturn(int fromPageId) override;
    void clearHistory() override;

protected:
    void onCreate() override;
    Chrome chrome() const override;
    void onDestroy() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CListModel& model() const;
    void refreshFavourites();
    void setUpGrid();
    void setColumns();
    void refreshGrid();
    void toggleSort(SortKey key);
    void removeFavourite();
    QString emptyText() const;
    CListQuery named(const CListQuery& query) const;
    void addMenuItems(QMenu* popup);
    void dropMenuItems();
    void clearViewedHistory();
    // Reads the first rows of the list; the count follows on a later turn of
    // the event loop unless the place to return to lies past those rows.
    void openRows(const CListQuery& query);
    void countLater();
    void noteRead(const CDbStatus& read);

    CListQuery m_query;
    // Which opening of the rows a pending count belongs to.
    quint64 m_opening = 0;
    // Why the list shown could not be read; ok when it was.
    CDbStatus m_readFailure;
    int m_returnSelected = 0;
    int m_returnTop = 0;
    bool m_landscape = false;
    CListLayout m_layout;
    QList<CListCtrlDlgOldWindow> m_history;
    QPointer<CDbGrid> m_grid;
    bool m_swallowEnter = false;
    // The page's own items in the strip's "Меню" while it is open, and the
    // strip's call for them while the page is shown.
    QList<QPointer<QAction>> m_menuItems;
    QMetaObject::Connection m_menuHook;
};
