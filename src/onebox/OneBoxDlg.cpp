/*
 * Runs a search page with one text box and one list under it. Typed text is kept in m_text and
 * searched at the next turn of the event loop; the outcome fills the list, or the recent searches
 * do when the text has no words. Each list entry carries a role number that tells a result row
 * from a note or a recent search. Activating an entry goes through activate() to act(), which
 * searches again, clears the recent searches or opens the row on another page. The widgets and the
 * query exist only between onCreate() and onDestroy(), while m_text outlives them.
 */
#include "onebox/OneBoxDlg.h"

#include "data/Vip.h"
#include "listing/ListQuery.h"
#include "listing/QueryBuilder.h"
#include "listing/SearchCriteria.h"
#include "onebox/OneBoxLayout.h"
#include "platform/AppFonts.h"
#include "shell/CommandIds.h"
#include "shell/Navigator.h"
#include "shell/PageHost.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

namespace {

// What an entry of the list is besides a result row.
constexpr int kRecentEntry = -2;
constexpr int kClearEntry = -3;
constexpr int kNoteEntry = -1;
// Holds one of the negative codes above, or for a result its index in m_result.rows, which is why
// the codes must stay below zero.
constexpr int kRowRole = Qt::UserRole;
// Set only on recent entries: the text to search again.
constexpr int kTextRole = Qt::UserRole + 1;

QString kindLabel(OneBoxKind kind) {
    switch (kind) {
    case OneBoxKind::Rubric:
        return QStringLiteral("Рубрика");
    case OneBoxKind::Subrubric:
        return QStringLiteral("Подрубрика");
    case OneBoxKind::Brand:
        return QStringLiteral("Бренд");
    case OneBoxKind::Filial:
        return QStringLiteral("Организация");
    case OneBoxKind::Street:
        return QStringLiteral("Улица");
    case OneBoxKind::Keyword:
        return QStringLiteral("Ключевое слово");
    case OneBoxKind::Phone:
        return QStringLiteral("Телефон");
    }
    // Reached only by a value outside the enumeration; the row then has an empty label.
    return {};
}

// Two lines: the name, then what the row is and where.
QString rowText(const COneBoxRow& row) {
    QString name = row.name;
    if (!row.house.isEmpty())
        name += QStringLiteral(", дом ") + row.house;
    QString second = kindLabel(row.kind);
    if (!row.phone.isEmpty())
        second += QStringLiteral(" ") + row.phone;
    if (!row.address.isEmpty())
        second += QStringLiteral(": ") + row.address;
    return name + QLatin1Char('\n') + second;
}

// Giving the list to the item's constructor appends the item and makes the list its owner, so
// clear() deletes it. Plain notes are enabled but not selectable.
QListWidgetItem* note(QListWidget* list, const QString& text, int role) {
    auto* item = new QListWidgetItem(text, list);
    item->setData(kRowRole, role);
    if (role == kNoteEntry)
        item->setFlags(Qt::ItemIsEnabled);
    return item;
}

} // namespace

COneBoxDlg::COneBoxDlg(IPageHost& host, INavigator& navigator, QObject* parent)
    : CPage(host, navigator, QStringLiteral("oneBoxPage"), parent) {}

COneBoxDlg::~COneBoxDlg() = default;

void COneBoxDlg::open(CPage* returnPage, const QString& text) {
    // Stored before showPage(), because onCreate() fills the box from m_text and searches for it.
    m_text = text;
    if (isShown() && m_box)
        m_box->setText(text);
    navigator().showPage(PageIds::kOneBox, returnPage);
    // setText() does not emit textEdited, so the search has to be asked for here.
    if (isShown())
        edited(text);
}

CPage::Chrome COneBoxDlg::chrome() const {
    return {CommandIds::kMenuCityInfo, QStringLiteral("Поиск"), true};
}

QWidget* COneBoxDlg::initialFocus() const {
    return m_box;
}

void COneBoxDlg::onCreate() {
    const COneBoxLayout l = COneBoxLayout::make(host().scale(), window()->size());
    m_query = std::make_unique<COneBoxQuery>(host().db());
    m_box = new QLineEdit(window());
    m_box->setObjectName(QStringLiteral("oneBox"));
    m_box->setGeometry(l.box);
    m_box->setFont(CAppFonts::tahoma(l.fontHeight));
    m_box->setPlaceholderText(QStringLiteral("Рубрика, название, улица, телефон"));
    m_box->setText(m_text);
    m_box->show();
    m_rows = new QListWidget(window());
    m_rows->setObjectName(QStringLiteral("oneBoxRows"));
    m_rows->setGeometry(l.rows);
    m_rows->setFont(CAppFonts::tahoma(l.fontHeight));
    m_rows->setWordWrap(true);
    m_rows->setTextElideMode(Qt::ElideRight);
    // The two lines of a row belong together; rows are told apart by shade.
    m_rows->setAlternatingRowColors(true);
    m_rows->show();
    connect(m_box, &QLineEdit::textEdited, this, &COneBoxDlg::edited);
    connect(m_box, &QLineEdit::returnPressed, this, [this] {
        if (m_rows->count() > 0)
            activate(m_rows->currentItem() ? m_rows->currentItem() : m_rows->item(0));
    });
    connect(m_rows, &QListWidget::itemActivated, this, &COneBoxDlg::activate);
    connect(m_rows, &QListWidget::itemClicked, this, &COneBoxDlg::activate);
    // The first search runs at once. Clearing the flag also lets edits made from now on queue
    // their own search.
    m_searchAsked = false;
    search();
}

// The pointers are nulled because queued timer calls belong to the page, not to its widgets, and
// may still arrive; search() and activate() test them.
void COneBoxDlg::onDestroy() {
    m_box = nullptr;
    m_rows = nullptr;
    m_query.reset();
}

// Joins edits into one search. If two letters arrive before the timer fires, the second only
// replaces m_text, and the single search that follows reads the newest text.
void COneBoxDlg::edited(const QString& text) {
    m_text = text;
    if (m_searchAsked)
        return;
    m_searchAsked = true;
    QTimer::singleShot(0, this, [this] {
        // A search made directly in the meantime has cleared the flag and already used the current
        // m_text, so this one is dropped.
        if (m_searchAsked)
            search();
    });
}

void COneBoxDlg::search() {
    m_searchAsked = false;
    if (!m_rows || !m_query)
        return;
    if (COneBoxQuery::words(m_text).isEmpty()) {
        showRecent();
        return;
    }
    ++m_searches;
    // Kept as a member because act() later finds the chosen row in it by index.
    m_result = m_query->run(m_text, kRows);
    showResult(m_result);
}

void COneBoxDlg::showRecent() {
    m_rows->clear();
    // Dropped along with the old rows, so no index can lead to a result that is no longer listed.
    m_result = {};
    QStringList recent;
    if (const CDbStatus s = COneBoxRecent::read(host().db(), recent); !s.ok()) {
        note(m_rows, QStringLiteral("Не удалось прочитать последние поиски: ") + s.cause(),
             kNoteEntry);
        return;
    }
    for (const QString& r : recent)
        note(m_rows, r, kRecentEntry)->setData(kTextRole, r);
    if (!recent.isEmpty())
        note(m_rows, QStringLiteral("Очистить последние поиски"), kClearEntry);
}

void COneBoxDlg::showResult(const COneBoxResult& result) {
    m_rows->clear();
    if (!result.status.ok()) {
        note(m_rows, QStringLiteral("Не удалось прочитать справочник: ") + result.status.cause(),
             kNoteEntry);
        return;
    }
    if (result.fallback == OneBoxFallback::Layout)
        note(m_rows, QStringLiteral("Показано для «%1» (другая раскладка)").arg(result.searched),
             kNoteEntry);
    else if (result.fallback == OneBoxFallback::Typo)
        note(m_rows, QStringLiteral("Показано для «%1»").arg(result.searched), kNoteEntry);
    // The role is the index in result.rows, not the place in the list: under a fallback note, the
    // second list entry has role 0.
    for (int i = 0; i < result.rows.size(); ++i)
        note(m_rows, rowText(result.rows[i]), i);
    if (result.rows.isEmpty())
        note(m_rows, QStringLiteral("Ничего не найдено"), kNoteEntry);
    // Makes the first real result current, so that Return opens it and not the note above it. With
    // no results nothing is chosen, and Return falls to the note, which act() ignores.
    for (int i = 0; i < m_rows->count(); ++i) {
        if (m_rows->item(i)->data(kRowRole).toInt() >= 0) {
            m_rows->setCurrentRow(i);
            break;
        }
    }
}

void COneBoxDlg::activate(QListWidgetItem* item) {
    // The entry is acted on at the next turn of the event loop, never inside
    // the list's own signal (acting may clear the list), and once even when
    // a tap is both a click and an activation.
    if (!item || m_activationAsked)
        return;
    m_activationAsked = true;
    // Role and text are copied out now, since the item may be deleted before the timer fires.
    const int role = item->data(kRowRole).toInt();
    const QString text = item->data(kTextRole).toString();
    QTimer::singleShot(0, this, [this, role, text] {
        m_activationAsked = false;
        // The page may have been destroyed while the call was waiting.
        if (m_rows)
            act(role, text);
    });
}

void COneBoxDlg::act(int role, const QString& text) {
    if (role == kRecentEntry) {
        m_text = text;
        m_box->setText(m_text);
        // Called directly because setting the box's text from code emits no textEdited. The list
        // then shows the results for the recent text.
        search();
    } else if (role == kClearEntry) {
        if (const CDbStatus s = COneBoxRecent::clear(host().db()); !s.ok()) {
            m_rows->clear();
            note(m_rows, QStringLiteral("Не удалось очистить последние поиски: ") + s.cause(),
                 kNoteEntry);
            return;
        }
        // Notes have role -1 and match no branch. The upper bound rejects an index that the
        // current m_result does not have.
        showRecent();
    } else if (role >= 0 && role < m_result.rows.size()) {
        // Comes before openRow(), which navigates away: a failed save writes to m_box, and that is
        // null once onDestroy() has run.
        remember();
        openRow(m_result.rows[role]);
    }
}

void COneBoxDlg::remember() {
    // A text that is not kept is said so, but the row still opens.
    if (const CDbStatus s = COneBoxRecent::add(host().db(), m_text); !s.ok())
        m_box->setToolTip(QStringLiteral("Поиск не сохранён: ") + s.cause());
}

void COneBoxDlg::openRow(const COneBoxRow& row) {
    INavigator& nav = navigator();
    switch (row.kind) {
    case OneBoxKind::Filial:
    // A phone row opens the same card as an organisation, by the row's id.
    case OneBoxKind::Phone:
        nav.openCard(row.id, VipRules::fromNumber(row.vip));
        // openCard() is not given a return page, unlike showList(), so it is set on the card
        // afterwards, if there is one.
        if (CPage* card = nav.page(PageIds::kCard))
            card->setReturnPage(this);
        return;
    case OneBoxKind::Rubric:
        nav.showList(CListQuery::rubric(row.id), 1, GridMode::List, this);
        return;
    case OneBoxKind::Subrubric:
    case OneBoxKind::Brand:
        nav.showList(CListQuery::subrubric(row.id), 1, GridMode::List, this);
        return;
    case OneBoxKind::Keyword:
        nav.showList(CListQuery::keyword(row.id), 0, GridMode::List, this);
        return;
    case OneBoxKind::Street: {
        CSearchCriteria c;
        c.m_street = {true, row.name, row.id};
        // The first value says whether the house counts: a row with house 5 gives {true, 5}, one
        // without a house gives false and an empty text.
        c.m_house = {!row.house.isEmpty(), row.house};
        nav.showList(CListQuery::search(CQueryBuilder(host().db()).build(c)), 0, GridMode::List,
                     this);
        return;
    }
    }
}

// Returning true marks the key as handled; every key not taken here goes to CPage.
bool COneBoxDlg::keyPress(QKeyEvent* event) {
    // Down from the box goes to the rows, Up from the first row back.
    if (event->key() == Qt::Key_Down && m_box && m_box->hasFocus() && m_rows) {
        m_rows->setFocus();
        return true;
    }
    return CPage::keyPress(event);
}
