#include "results/ListCtrlDlg.h"

#include "config/SizeW.h"
#include "listing/DbZapis.h"
#include "listing/Favourites.h"
#include "listing/ListModel.h"
#include "platform/AppFonts.h"
#include "platform/Display.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"
#include "results/DbGrid.h"
#include "results/DbGridMenu.h"
#include "results/ListIds.h"
#include "shell/CommandIds.h"
#include "shell/MenuStrip.h"
#include "shell/Navigator.h"
#include "shell/PageHost.h"
#include "text/DbTexts.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTimer>

using namespace ListIds;

CListCtrlDlg::CListCtrlDlg(IPageHost& host, INavigator& navigator, QObject* parent)
    : CPage(host, navigator, QStringLiteral("listPage"), parent) {
    connect(&host.listModel(), &CListModel::favouritesChanged, this,
            &CListCtrlDlg::refreshFavourites);
    // The release of an Enter that opened a list reaches the device screen
    // from whichever page window had the key: the list's own grid, or the
    // page that opened the list.
    if (QWidget* screen = host.deviceScreen())
        screen->installEventFilter(this);
}

CListModel& CListCtrlDlg::model() const {
    return host().listModel();
}

// --- opening a list --------------------------------------------------------------

void CListCtrlDlg::showList(const CListQuery& query, int ratingAvailable, GridMode gridMode,
                            CPage* returnPage, ListOpening opening) {
    CWaitCursor wait;
    m_swallowEnter = opening == ListOpening::SwallowEnter;
    m_query = named(query);
    CListState& state = model().state();
    state.m_ratingAvailable = ratingAvailable;
    state.m_gridMode = gridMode;
    m_returnSelected = 0;
    m_returnTop = 0;
    openRows(m_query);
    setReturnPage(returnPage);
    if (navigator().currentPage() == this && isShown()) {
        // Already on the screen: the grid is made again as a new show would.
        delete m_grid;
        setUpGrid();
        applyChrome();
        update();
    } else {
        navigator().switchPage(navigator().currentPage(), this);
    }
    m_history.append({returnPage, m_query, ratingAvailable, gridMode});
}

void CListCtrlDlg::requery() {
    openRows(m_query);
    refreshGrid();
}

void CListCtrlDlg::openRows(const CListQuery& query) {
    CListRows& rows = model().rows();
    noteRead(rows.open(host().db(), query, model().state().m_sortBits));
    // A place to come back to past the first rows needs the count now.
    if (m_readFailure.ok() && !rows.countKnown() &&
        qMax(m_returnSelected, m_returnTop) >= rows.size())
        noteRead(rows.countRows());
    countLater();
}

void CListCtrlDlg::noteRead(const CDbStatus& read) {
    m_readFailure = read;
}

// The count of a long list is read after the first screen is shown, and
// the count line and the scroll bar follow it.
void CListCtrlDlg::countLater() {
    const quint64 opening = ++m_opening;
    if (model().rows().countKnown())
        return;
    QTimer::singleShot(0, this, [this, opening] {
        if (opening != m_opening || model().rows().countKnown())
            return;
        if (const CDbStatus counted = model().rows().countRows(); !counted.ok())
            noteRead(counted);
        refreshGrid();
    });
}

void CListCtrlDlg::restoreFromHistory() {
    if (m_history.isEmpty())
        return;
    const CListCtrlDlgOldWindow& top = m_history.last();
    m_query = top.query;
    m_returnSelected = top.returnSelected;
    m_returnTop = top.returnTop;
    model().state().m_ratingAvailable = top.ratingAvailable;
    model().state().m_gridMode = top.gridMode;
    setReturnPage(top.returnPage);
    requery();
}

CDbGrid* CListCtrlDlg::grid() const {
    return m_grid.data();
}

bool CListCtrlDlg::ratingShown() const {
    return host().settings().m_showRateAlways != 0 && model().state().m_ratingAvailable == 1;
}

CListQuery CListCtrlDlg::named(const CListQuery& query) const {
    if (!query.title().isEmpty())
        return query;
    const QByteArray sql = query.nameStatement();
    if (sql.isEmpty())
        return query;
    // A name that cannot be read leaves the page's own caption: the list
    // itself, read from the same files, says what failed.
    const CDbValue<QString> name = host().db().readText(sql);
    QString text = name.valueOr(QString()).simplified();
    if (text.isEmpty())
        return query;
    // Names store "^" for an apostrophe.
    return query.withTitle(text.replace(QLatin1Char('^'), QLatin1Char('\'')));
}

QString CListCtrlDlg::title() const {
    return m_query.title().isEmpty() ? QStringLiteral("Список организаций") : m_query.title();
}

QString CListCtrlDlg::orderTitle() const {
    const SortKeys bits = model().state().m_sortBits;
    const ListKind kind = m_query.kind();
    QStringList keys;
    // The keys the statement orders by, as its tail adds them.
    if (bits.testFlag(SortKey::Rating) && CListQuery::ratingKeyAllowed(kind))
        keys << QStringLiteral("рейтингу ▼");
    if (CListQuery::placeKeysAllowed(kind)) {
        const bool address = bits.testFlag(SortKey::Address);
        const bool metro = bits.testFlag(SortKey::Metro);
        if (address && metro)
            keys << QStringLiteral("метро, адресу ▲");
        else if (address)
            keys << QStringLiteral("адресу ▲");
        else if (metro)
            keys << QStringLiteral("метро ▲");
    }
    return keys.isEmpty() ? QString() : QStringLiteral("По ") + keys.join(QStringLiteral(", "));
}

QString CListCtrlDlg::emptyFavouritesText() {
    // The button's name is kept on one line.
    return QStringLiteral("Список пуст. Добавьте организацию кнопкой «В\u00a0\"Избранное\"» на "
                          "её карточке.");
}

QString CListCtrlDlg::countText() const {
    if (!model().rows().countKnown())
        return {};
    const int count = m_grid ? m_grid->itemCount() : model().rows().size();
    return QStringLiteral("Количество записей: %1").arg(count);
}

// --- the page window -------------------------------------------------------------

void CListCtrlDlg::onCreate() {
    setUpGrid();
}

CPage::Chrome CListCtrlDlg::chrome() const {
    return {CommandIds::kMenuList, title(), true};
}

void CListCtrlDlg::onDestroy() {
    dropMenuItems();
    disconnect(m_menuHook);
    // The grid goes with the window.
    m_grid = nullptr;
}

// "Меню" of the list holds the list's own commands first: the sort items of
// the rows' menu on a list that can be sorted, "Очистить историю" on the
// history.
void CListCtrlDlg::addMenuItems(QMenu* popup) {
    dropMenuItems();
    QList<QAction*> items;
    const GridMode mode = model().state().m_gridMode;
    if (mode == GridMode::List && m_grid) {
        items = CDbGridMenu::sortActions(m_grid->sortChoice(), popup);
    } else if (mode == GridMode::History) {
        auto* clear = new QAction(QStringLiteral("Очистить историю"), popup);
        clear->setData(ID_CLEAR_HISTORY);
        items << clear;
    }
    if (items.isEmpty())
        return;
    auto* separator = new QAction(popup);
    separator->setSeparator(true);
    items << separator;
    QAction* before = popup->actions().value(0);
    for (QAction* a : items) {
        popup->insertAction(before, a);
        m_menuItems << a;
        if (!a->isSeparator())
            connect(a, &QAction::triggered, this,
                    [this, id = a->data().toInt()] { navigator().command(id); });
    }
}

void CListCtrlDlg::dropMenuItems() {
    for (const QPointer<QAction>& a : std::as_const(m_menuItems))
        delete a.data();
    m_menuItems.clear();
}

void CListCtrlDlg::setUpGrid() {
    if (!m_menuHook) {
        if (auto* strip =
                host().deviceScreen() ? host().deviceScreen()->findChild<CMenuStrip*>() : nullptr)
            m_menuHook = connect(strip, &CMenuStrip::opening, this, &CListCtrlDlg::addMenuItems);
    }
    m_landscape = CDisplay::isLandscape(window()->size());
    m_layout = CListLayout::make(host().scale(), m_landscape);
    m_grid = new CDbGrid(host().db(), model(), m_layout, window());
    connect(m_grid, &CDbGrid::openRequested, this, &CListCtrlDlg::openSelectedCard);
    connect(m_grid, &CDbGrid::command, this, [this](int id) { navigator().command(id); });
    connect(m_grid, &CDbGrid::rowsChanged, this, &CListCtrlDlg::refreshGrid, Qt::QueuedConnection);
    m_grid->setItemCount(model().rows().size());
    m_grid->setEmptyText(emptyText());
    setColumns();
    m_grid->setTopIndex(m_returnTop);
    // The row is selected before the grid takes the focus and before it is
    // shown, so no paint of the grid ever sees the focus without the row.
    const int count = m_grid->itemCount();
    m_grid->selectRow(m_returnSelected < count ? m_returnSelected : count - 1);
    // The page window hands its focus on, so the grid keeps it when shown.
    window()->setFocusProxy(m_grid);
    m_grid->setFocus();
    m_grid->show();
}

void CListCtrlDlg::setColumns() {
    if (!m_grid)
        return;
    m_grid->setOrderTitle(orderTitle());
    // Rows past what the list area shows whole bring the scroll bar, which
    // takes its width from the name column.
    const int bar = m_grid->itemCount() > m_layout.fullRows() ? m_layout.scrollBarWidth : 0;
    if (ratingShown())
        m_grid->setColumnWidths(m_layout.ratingColumnWidth, m_layout.nameWidthWithRating - bar,
                                true);
    else
        m_grid->setColumnWidths(m_layout.nameWidthWithoutRating - bar, 0, false);
}

// The rows changed under a grid that is shown: its count, columns and
// selection follow.
void CListCtrlDlg::refreshGrid() {
    if (!m_grid)
        return;
    m_grid->setItemCount(model().rows().size());
    m_grid->setEmptyText(emptyText());
    setColumns();
    update();
}

QString CListCtrlDlg::emptyText() const {
    // A list that fell back to its full statement may have failed there.
    const CDbStatus& failure = m_readFailure.ok() ? model().rows().pageFailure() : m_readFailure;
    if (!failure.ok())
        return CReadTexts::searchFailed(failure);
    return model().state().m_gridMode == GridMode::Favourites ? emptyFavouritesText() : QString();
}

void CListCtrlDlg::paint(QPainter& painter) {
    // A turn of the device is noticed here, at the next paint.
    const bool landscape = CDisplay::isLandscape(window()->size());
    if (landscape != m_landscape) {
        m_landscape = landscape;
        m_layout = CListLayout::make(host().scale(), landscape);
        if (m_grid) {
            m_grid->applyLayout(m_layout);
            setColumns();
        }
    }
    painter.setFont(CAppFonts::tahoma(m_layout.countFontPx, true));
    painter.setPen(Qt::black);
    painter.drawText(m_layout.countRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     countText());
}

// --- input and commands ------------------------------------------------------------

bool CListCtrlDlg::keyPress(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    if (m_swallowEnter)
        m_swallowEnter = false;
    else
        openSelectedCard();
    return true;
}

bool CListCtrlDlg::eventFilter(QObject* watched, QEvent* event) {
    if (m_swallowEnter && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat())
            m_swallowEnter = false;
    }
    return CPage::eventFilter(watched, event);
}

void CListCtrlDlg::openSelectedCard() {
    if (m_swallowEnter || !m_grid)
        return;
    CWaitCursor wait;
    const int row = m_grid->selectedRow();
    const CDbZapis* found = model().rows().at(row);
    if (!found)
        return;
    const CDbZapis z = *found;
    m_returnSelected = row;
    m_returnTop = m_grid->topIndex();
    // Each list keeps its own place: a list opened from the card pushes an
    // entry of its own, and coming back through it must not move this one.
    if (!m_history.isEmpty()) {
        m_history.last().returnSelected = m_returnSelected;
        m_history.last().returnTop = m_returnTop;
    }
    model().state().m_currentFilialId = z.filialId();
    navigator().openCard(z.filialId(), z.vip());
    // The card is on the screen now; it goes into the history, and a history
    // list shows the new order when the user comes back.
    CDatabase& db = host().db();
    const CDbStatus recorded =
        CFavourites::recordViewed(db, z.filialId(), VipRules::number(z.vip()));
    if (!recorded.ok()) {
        CMessageBox::show(navigator().page(PageIds::kCard)->window(),
                          CWriteTexts::historyNotRecorded(recorded), IMessageBox::Exclamation);
        return;
    }
    if (model().state().m_gridMode != GridMode::History)
        return;
    noteRead(model().refreshHistory(db));
    countLater();
}

bool CListCtrlDlg::onCommand(int id) {
    switch (id) {
    case ID_SORT_RATING:
        toggleSort(SortKey::Rating);
        return true;
    case ID_SORT_ADDRESS:
        toggleSort(SortKey::Address);
        return true;
    case ID_SORT_METRO:
        toggleSort(SortKey::Metro);
        return true;
    case ID_SORT_NAME:
        // Name is always the last key of the order.
        return true;
    case ID_GRID_ADD_FAVOURITE:
        if (m_grid) {
            const CDbStatus added = m_grid->addCurrentToFavourites();
            if (!added.ok())
                CMessageBox::show(window(), CWriteTexts::favouriteNotAdded(added),
                                  IMessageBox::Exclamation);
        }
        return true;
    case ID_GRID_REMOVE_FAVOURITE:
        removeFavourite();
        return true;
    case ID_CLEAR_HISTORY:
        clearViewedHistory();
        return true;
    default:
        return false;
    }
}

void CListCtrlDlg::toggleSort(SortKey key) {
    CWaitCursor wait;
    model().state().m_sortBits ^= key;
    requery();
}

void CListCtrlDlg::removeFavourite() {
    if (!m_grid)
        return;
    const CDbStatus removed = m_grid->removeCurrentFromFavourites();
    if (!removed.ok()) {
        // The row stays: it is still a favourite.
        CMessageBox::show(window(), CWriteTexts::favouriteNotRemoved(removed),
                          IMessageBox::Exclamation);
        return;
    }
    // Other lists keep showing the filial; only the favourites list loses it.
    if (model().state().m_gridMode != GridMode::Favourites)
        return;
    const int selected = m_grid->selectedRow();
    refreshFavourites();
    const int count = m_grid->itemCount();
    m_grid->selectRow(selected < count ? selected : count - 1);
    update();
}

// The stored favourites changed: a favourites list reads its rows again.
void CListCtrlDlg::refreshFavourites() {
    if (model().state().m_gridMode != GridMode::Favourites)
        return;
    noteRead(model().refreshFavourites(host().db()));
    countLater();
    refreshGrid();
}

// Asked first; the list follows only a clear that reached the disk.
void CListCtrlDlg::clearViewedHistory() {
    if (CMessageBox::show(window(), QStringLiteral("Очистить историю просмотренных?"),
                          IMessageBox::Question, IMessageBox::YesNo) != IMessageBox::Yes)
        return;
    CDatabase& db = host().db();
    CWaitCursor wait;
    if (const CDbStatus cleared = CFavourites::clearHistory(db); !cleared.ok()) {
        CMessageBox::show(window(),
                          QStringLiteral("Не удалось очистить историю: %1.").arg(cleared.cause()),
                          IMessageBox::Exclamation);
        return;
    }
    if (model().state().m_gridMode != GridMode::History)
        return;
    noteRead(model().refreshHistory(db));
    countLater();
    refreshGrid();
}

void CListCtrlDlg::onShowRateAlwaysChanged() {
    CListState& state = model().state();
    if (state.m_sortBits.testFlag(SortKey::Rating)) {
        state.m_sortBits.setFlag(SortKey::Rating, false);
        requery();
    }
    setColumns();
    update();
}

// --- leaving -------------------------------------------------------------------

void CListCtrlDlg::onBack() {
    CPage* target = returnPage();
    if (target)
        target->restoreOnReturn(PageIds::kList);
    if (!m_history.isEmpty())
        m_history.removeLast();
    navigator().switchPage(this, target ? target : navigator().page(PageIds::kStart));
}

// Back from a page opened over a list shows that list again.
void CListCtrlDlg::restoreOnReturn(int) {
    if (m_history.isEmpty())
        return;
    CWaitCursor wait;
    restoreFromHistory();
}

void CListCtrlDlg::clearHistory() {
    m_history.clear();
}
