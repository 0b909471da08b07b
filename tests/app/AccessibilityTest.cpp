// The program as a screen reader meets it: the real main window offscreen,
// walked through Qt's accessibility interfaces page by page.
#include "GuiHarness.h"
#include "QStringPrinter.h"
#include "app/VMDlg.h"
#include "card/InfoDlg.h"
#include "cityinfo/CityInfoDlg.h"
#include "controls/GrButton.h"
#include "data/Database.h"
#include "listing/DbZapis.h"
#include "listing/ListModel.h"
#include "listing/QueryBuilder.h"
#include "listing/RowTexts.h"
#include "results/DbGrid.h"
#include "results/ListCtrlDlg.h"
#include "rubricator/RubrDlg.h"
#include "search/SearchDlg.h"
#include "shell/CommandIds.h"
#include "shell/TitleStrip.h"
#include "start/StartDlg.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A copy of what one accessible element reported when it was walked, so the checks hold no
// interface pointer; where serves only the failure messages.
struct Element {
    QAccessible::Role role;
    QString name;
    QString where;
    QAccessible::State state;
};

// What a user can press, type into, move or choose in.
bool interactive(const Element& e) {
    static const QList<QAccessible::Role> acting = {
        QAccessible::PushButton,  QAccessible::ButtonMenu,   QAccessible::CheckBox,
        QAccessible::RadioButton, QAccessible::Link,         QAccessible::ListItem,
        QAccessible::TreeItem,    QAccessible::EditableText, QAccessible::ComboBox,
        QAccessible::Slider,      QAccessible::SpinBox,      QAccessible::List,
        QAccessible::Tree};
    // A role outside the list still counts when the element can take the focus, so a custom widget
    // that the keyboard reaches must have a name too.
    return acting.contains(e.role) || e.state.focusable;
}

QString whereOf(const QAccessibleInterface* iface, const QString& parent, int index) {
    // An object name replaces the path so far; an element without one gets its parent's path and
    // its index. Child 2 of "grid" becomes "grid/2", and child 0 of that "grid/2/0".
    if (iface->object() && !iface->object()->objectName().isEmpty())
        return iface->object()->objectName();
    return parent + QLatin1Char('/') + QString::number(index);
}

// Every element shown below the root, depth first.
void walk(QAccessibleInterface* iface, const QString& where, QList<Element>& out) {
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* kid = iface->child(i);
        // An invisible element is left out with everything below it, so the controls of hidden
        // pages are not checked. Rows that are merely offscreen stay in, since only the invisible
        // state is tested.
        if (!kid || !kid->isValid() || kid->state().invisible)
            continue;
        const QString at = whereOf(kid, where, i);
        out.append({kid->role(), kid->text(QAccessible::Name), at, kid->state()});
        walk(kid, at, out);
    }
}

// The root itself is not in the result, and it must have an accessible interface, since walk()
// uses it at once. The list is a snapshot: take a new one after a page change.
QList<Element> elementsOf(QWidget* root) {
    QList<Element> out;
    walk(QAccessible::queryAccessibleInterface(root), root->objectName(), out);
    return out;
}

void settle() {
    // processEvents() by itself can leave objects given to deleteLater() alive when no event loop
    // is running, as in a test body, so their deletion is sent explicitly first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// The updates sent to assistive technology while it listens.
class ReaderEvents {
public:
    // Takes the place of the installed handler until destruction; record() does not pass events on
    // to it. The event list is static because the handler is a plain function without an object,
    // so only one recorder may live at a time, and each starts by emptying the list.
    ReaderEvents() {
        QAccessible::setActive(true);
        s_events.clear();
        m_previous = QAccessible::installUpdateHandler(&ReaderEvents::record);
    }
    ~ReaderEvents() { QAccessible::installUpdateHandler(m_previous); }
    ReaderEvents(const ReaderEvents&) = delete;
    ReaderEvents& operator=(const ReaderEvents&) = delete;

    // The names of the elements that got the focus, in their order.
    static QStringList focusNames() {
        QStringList names;
        for (const auto& [type, name] : s_events)
            if (type == QAccessible::Focus)
                names << name;
        return names;
    }

private:
    static void record(QAccessibleEvent* event) {
        // The name is read here, while the event is being delivered, and kept as text, because
        // later the element may be gone or renamed. An event without an interface is kept with an
        // empty name.
        QAccessibleInterface* iface = event->accessibleInterface();
        s_events.append({event->type(), iface ? iface->text(QAccessible::Name) : QString()});
    }
    static inline QList<std::pair<QAccessible::Event, QString>> s_events;
    QAccessible::UpdateHandler m_previous = nullptr;
};

constexpr int kFirms = 14; // more than a screen of the list

// Down to the fourth row, then End, past the screen's rows.
const struct {
    Qt::Key key;
    // The highlight expected after the key, counted from 0. The moves build on each other and
    // start from row 0, so their order matters; End must land on 13, the last of 14 rows.
    int row;
} kMoves[] = {{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 3}, {Qt::Key_End, kFirms - 1}};

class AccessibilityTest : public ::testing::Test {
public:
    void SetUp() override {
        CFixtureCity& c = h.city();
        c.streetPrefix(1, "ул.").street(2, "Садовая", 1).metro(3, "Гостиный двор");
        // Names, houses and address order all follow the id, so row i is expected to show firm i +
        // 1: row 3 reads "Фирма 04, Садовая ул., 4". The two digits keep this order in a text sort
        // as well, where "Фирма 10" would otherwise come before "Фирма 2".
        for (int id = 1; id <= kFirms; ++id)
            c.filial({.id = id,
                      .name = QStringLiteral("Фирма %1").arg(id, 2, 10, QLatin1Char('0')),
                      .streetId = 2,
                      .house = QString::number(id),
                      .workTime = "9-18|9-18|31",
                      .site = id == 1 ? QStringLiteral("www.romashka.ru") : QString(),
                      .mail = id == 1 ? QStringLiteral("info@romashka.ru") : QString(),
                      .addrSeq = id});
        // Firm 1 alone gets the phone, site, mail and keyword; the card tests open it because it
        // shows every kind of button and link they look for.
        c.phone(1, 812, "3094455");
        c.rubric(10, "Аптеки").rubric(20, "Оптика");
        // The 6 is the rating that the card of firm 1 must show; the rating test adds one to it.
        // Changing it means changing the expected names in both tests.
        for (int id = 1; id <= kFirms; ++id)
            c.inRubric(10, id, id == 1 ? 6 : 0);
        c.subrubric(21, 20, "Очки").inSubrubric(21, 2);
        c.keyword(31, "линзы").filialKeyword(1, 31);
        h.city().main(QStringLiteral("insert into cityinfo_name_sprav values(1, 'Полиция');"
                                     "insert into cityinfo_phone_sprav values(1, '02');"));
        // Started last, so that the window opens on a city that already holds all its rows.
        main = h.start();
    }
    void TearDown() override { h.stop(); }

    void open(CPage* page) {
        // Must come before the switch, while currentPage() is still the page being left;
        // afterwards the page would be its own return page and "Назад" would lead nowhere.
        page->setReturnPage(main->currentPage());
        main->switchPage(main->currentPage(), page);
        settle();
    }
    void showAll() {
        CSearchCriteria c;
        // The keyword condition is switched on but holds only a separator and no word. The search
        // is expected to give all the firms, which the row test confirms by asserting kFirms rows.
        c.m_keywords = {true, QStringLiteral(" ; ")};
        main->listPage()->showList(CListQuery::search(CQueryBuilder(main->db()).build(c)), 0,
                                   GridMode::List, main->startPage());
        settle();
    }
    void openCard(int filialId) {
        main->cardPage()->openFilial(filialId, VipRules::fromNumber(0));
        settle();
    }
    QAccessibleInterface* childNamed(QWidget* widget, const QString& name) const {
        // Looks at direct children only, not deeper as walk() does, and does not skip invisible
        // ones. The first match wins; null means no such child or no interface for the widget, so
        // callers assert the result before using it.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        for (int i = 0; iface && i < iface->childCount(); ++i)
            if (iface->child(i)->text(QAccessible::Name) == name)
                return iface->child(i);
        return nullptr;
    }

    // A member of the fixture, and so new for each test: a rating changed or a page opened in one
    // test does not reach the next.
    CGuiHarness h;
    CVMDlg* main = nullptr;
};

TEST_F(AccessibilityTest, EveryPageNamesWhatCanBeUsedAndSaysWhatItDoes) {
    using Open = std::function<void(AccessibilityTest*)>;
    // The rows run in order in a single window, each page opened from the one before it. The start
    // row opens nothing, because it checks the window as the harness leaves it.
    const struct {
        const char* page;
        Open open;
        // Elements the page must show by role and name.
        QList<std::pair<QAccessible::Role, QString>> expected;
    } pages[] = {
        {"start",
         [](AccessibilityTest*) {},
         {{QAccessible::TitleBar, "Zorvik"},
          {QAccessible::StaticText, "Zorvik"},
          {QAccessible::PushButton, "Общегородская информация"}}},
        {"rubricator",
         [](AccessibilityTest* t) { t->open(t->main->rubricatorPage()); },
         {{QAccessible::PushButton, "Назад"},
          {QAccessible::ButtonMenu, "Меню"},
          {QAccessible::PushButton, "Экранная клавиатура"},
          {QAccessible::Tree, "Рубрики"},
          {QAccessible::PushButton, "Переход к выбранной категории"},
          {QAccessible::TreeItem, "Оптика"}}},
        {"search",
         [](AccessibilityTest* t) { t->open(t->main->searchPage()); },
         {{QAccessible::EditableText, "Название организации"},
          {QAccessible::ComboBox, "Улица"},
          {QAccessible::CheckBox, "Улица"},
          {QAccessible::EditableText, "Ключевые слова"}}},
        {"list",
         [](AccessibilityTest* t) { t->showAll(); },
         {{QAccessible::List, "Список"},
          {QAccessible::ListItem, "Фирма 01, Садовая ул., 1"},
          {QAccessible::PushButton, "Назад"}}},
        {"card",
         [](AccessibilityTest* t) { t->openCard(1); },
         {{QAccessible::Heading, "Фирма 01"},
          {QAccessible::PushButton, "Позвонить (812)3094455"},
          {QAccessible::Link, "Открыть сайт"},
          {QAccessible::Link, "Написать письмо"},
          {QAccessible::Link, "Аптеки"},
          {QAccessible::Link, "линзы"},
          {QAccessible::PushButton, "Оценка 6 из 10, больше"},
          {QAccessible::PushButton, "Оценка 6 из 10, меньше"},
          {QAccessible::PushButton, "Назад"}}},
        {"city",
         [](AccessibilityTest* t) { t->open(t->main->cityInfoPage()); },
         {{QAccessible::PushButton, "Позвонить Полиция"}}},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        p.open(this);
        const QList<Element> all = elementsOf(main);
        // Covers all interactive elements on the page, not just the expected ones, so a control
        // added later without a name fails here. EXPECT lets one run report every nameless element
        // of every page.
        for (const Element& e : all) {
            if (interactive(e)) {
                EXPECT_FALSE(e.name.isEmpty()) << e.where.toStdString() << " role " << e.role;
            }
        }
        for (const auto& expected : p.expected) {
            const auto& [role, name] = expected;
            // Role and name must both match, since one name can serve two elements: the search
            // page has "Улица" as a combo box and as a check box. The lambda uses expected.first
            // and expected.second because C++17 does not let it capture the structured bindings.
            const bool found = std::any_of(all.begin(), all.end(), [&](const Element& e) {
                return e.role == expected.first && e.name == expected.second;
            });
            EXPECT_TRUE(found) << "role " << role << " \"" << name.toStdString() << "\"";
        }
    }
}

TEST_F(AccessibilityTest, ListRowsAreTheGridsRowsAndTheReaderFollowsTheHighlight) {
    showAll();
    CDbGrid* grid = main->listPage()->grid();
    ASSERT_NE(grid, nullptr);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(grid);
    ASSERT_EQ(list->role(), QAccessible::List);
    // Each row read on its own, as the card reads its filial.
    QStringList expected;
    // Built from the model and the database without the accessibility layer, so the two sides can
    // disagree. A text that cannot be read becomes "?" and shows up as a mismatch in the
    // comparison below.
    for (CDbZapis z : main->listModel().rows().fullRows())
        expected << CRowTexts::name(main->db(), z.filialId()).valueOr(QStringLiteral("?")) +
                        QStringLiteral(", ") +
                        CRowTexts::address(main->db(), z).valueOr(QStringLiteral("?")).trimmed();
    // Without this, an empty list would equal an empty expectation and the test would pass on
    // nothing; it also makes the row numbers of kMoves valid.
    ASSERT_EQ(expected.size(), kFirms);
    QStringList rows;
    // The list may have children that are not rows, so only list items are gathered. Rows below
    // the visible part must be among them, or the comparison with all 14 fails.
    for (int i = 0; i < list->childCount(); ++i)
        if (list->child(i)->role() == QAccessible::ListItem)
            rows << list->child(i)->text(QAccessible::Name);
    EXPECT_EQ(rows, expected);

    // Down to the fourth row, then End, past the screen's rows: the
    // highlighted row is the one selected and focused, and on the screen.
    grid->setFocus();
    for (const auto& m : kMoves) {
        SCOPED_TRACE(m.row);
        QTest::keyClick(grid, m.key);
        ASSERT_EQ(grid->selectedRow(), m.row);
        QAccessibleInterface* focus = list->focusChild();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->text(QAccessible::Name), expected.value(m.row));
        for (int i = 0; i < kFirms; ++i) {
            // All rows are checked, not just the highlighted one, so a row that keeps its old
            // state after the highlight leaves it fails: after End, rows 0 to 12 must be neither
            // selected nor focused.
            QAccessibleInterface* row = CAccessibleParts::partInterface(grid, i);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->state().selected, i == m.row) << i;
            EXPECT_EQ(row->state().focused, i == m.row) << i;
        }
        EXPECT_FALSE(focus->state().offscreen);
        // The element's rectangle is in screen coordinates, so its centre is mapped back into the
        // grid. For row 13 this holds only if End has scrolled the list, which checks the reported
        // offscreen state against the geometry.
        EXPECT_TRUE(grid->rect().contains(grid->mapFromGlobal(focus->rect().center())));
    }
}

// Qt hands updates to assistive technology only while a bridge to it is
// active: on a display with the AT-SPI bus (test_accessibility_atspi), not
// offscreen.
TEST_F(AccessibilityTest, TheReaderIsSentToEachRowTheHighlightMovesTo) {
    // Asked before the wait below, so an offscreen run skips at once instead of spending the five
    // seconds.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "no accessibility bridge offscreen";
    // The bridge finds the AT-SPI bus through the session bus after start.
    if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000))
        GTEST_SKIP() << "no accessibility bridge on "
                     << QGuiApplication::platformName().toStdString();
    // Lives to the end of the test, so the focus names of the list and then of the card collect in
    // one sequence, and the checks look at its last entry.
    ReaderEvents reader;
    showAll();
    CDbGrid* grid = main->listPage()->grid();
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    for (const auto& m : kMoves) {
        SCOPED_TRACE(m.row);
        QTest::keyClick(grid, m.key);
        ASSERT_EQ(grid->selectedRow(), m.row);
        // Only the latest focus counts, so a key may cause more than one event. With no focus
        // event yet the index is -1, for which value() gives an empty string, and the comparison
        // fails without reading out of range.
        EXPECT_EQ(ReaderEvents::focusNames().value(ReaderEvents::focusNames().size() - 1),
                  QStringLiteral("Фирма %1, Садовая ул., %2")
                      .arg(m.row + 1, 2, 10, QLatin1Char('0'))
                      .arg(m.row + 1));
    }
    // The reader's Tab through the card's drawn links lands on each; the
    // keys reach the window the display made active.
    openCard(1);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    const QStringList links = {QStringLiteral("Открыть сайт"), QStringLiteral("Написать письмо")};
    // Focus is not reset between the links, so the second search goes on from the first link.
    // Eight Tabs are the limit for each, so a link that is never reached ends in a failed check,
    // not an endless loop. Each key goes to whichever widget has the focus by then.
    for (const QString& link : links) {
        for (int tabs = 0; tabs < 8 && ReaderEvents::focusNames().value(
                                           ReaderEvents::focusNames().size() - 1) != link;
             ++tabs)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(ReaderEvents::focusNames().value(ReaderEvents::focusNames().size() - 1), link);
    }
}

TEST_F(AccessibilityTest, ThePartsDoWhatATapDoes) {
    // "Назад" pressed by the reader leaves the rubricator for the start page.
    open(main->rubricatorPage());
    // "Назад" is a child of the title strip, not of the page, and childNamed() does not search
    // deeper.
    QAccessibleInterface* back = childNamed(main->titleStrip(), QStringLiteral("Назад"));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->actionInterface(), nullptr);
    back->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_EQ(main->currentPage(), static_cast<CPage*>(main->startPage()));

    // A row pressed opens its card; the card's rubric link opens its list.
    showAll();
    // Row 0 is firm 1, since the rows follow the ids, hence the filial id expected on the card.
    QAccessibleInterface* row = CAccessibleParts::partInterface(main->listPage()->grid(), 0);
    ASSERT_NE(row, nullptr);
    row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    ASSERT_EQ(main->currentPage(), static_cast<CPage*>(main->cardPage()));
    EXPECT_EQ(main->cardPage()->filialId(), 1);
    // Looked up only once the card is open, because the rubric links depend on the firm it shows.
    QAccessibleInterface* rubric = childNamed(main->cardPage()->window(), QStringLiteral("Аптеки"));
    ASSERT_NE(rubric, nullptr);
    EXPECT_EQ(rubric->role(), QAccessible::Link);
    rubric->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_EQ(main->currentPage(), static_cast<CPage*>(main->listPage()));
}

TEST_F(AccessibilityTest, TheCardsRatingButtonsSayTheRatingAsItMoves) {
    openCard(1);
    // Found by its object name, because the accessible name contains the rating and is the very
    // thing the click changes.
    auto* plus = main->findChild<CGrButton*>(QStringLiteral("cardRatingPlus0"));
    ASSERT_NE(plus, nullptr);
    QTest::mouseClick(plus, Qt::LeftButton);
    settle();
    // Paints the card at once, so that the check does not depend on when the display would deliver
    // the next paint.
    main->cardPage()->window()->repaint();
    // The rating starts at the fixture's 6, and one click makes it 7.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(plus)->text(QAccessible::Name),
              QStringLiteral("Оценка 7 из 10, больше"));
}

} // namespace
