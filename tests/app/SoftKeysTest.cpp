#include "GuiHarness.h"
#include "app/VMDlg.h"
#include "card/InfoDlg.h"
#include "data/Vip.h"
#include "search/SearchDlg.h"
#include "shell/CommandIds.h"
#include "shell/MenuBars.h"
#include "shell/MenuStrip.h"
#include "shell/Page.h"
#include "start/HelpDlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace CommandIds;

// The soft keys by the keyboard, on every page of the real main window.

namespace {

constexpr int kFilial = 1;

CVMDlg* startCity(CGuiHarness& h) {
    h.city().filial({.id = kFilial, .name = "Ромашка"});
    CVMDlg* main = h.start();
    main->activateWindow();
    (void)QTest::qWaitForWindowActive(main);
    return main;
}

void show(CVMDlg* main, CPage* page) {
    page->setReturnPage(main->currentPage());
    main->switchPage(main->currentPage(), page);
    QApplication::processEvents();
}

// The key goes where a user's key goes: to the focused widget.
void press(const QKeySequence& key) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_TRUE(target);
    QTest::keyClick(target, key[0].key(), key[0].keyboardModifiers());
    QApplication::processEvents();
}

struct PageCase {
    const char* name;
    // Shows the page; returns it.
    std::function<CPage*(CVMDlg*)> open;
    // The right soft key's command, 0 where the page has none.
    int command;
    // What the press did, looked at afterwards.
    std::function<void(CVMDlg*)> effect;
};

const PageCase kPages[] = {
    {"start", [](CVMDlg* m) { return m->page(PageIds::kStart); }, 0,
     [](CVMDlg* m) { EXPECT_EQ(m->currentPage(), m->page(PageIds::kStart)); }},
    {"rubricator",
     [](CVMDlg* m) {
         show(m, m->page(PageIds::kRubricator));
         return m->page(PageIds::kRubricator);
     },
     ID_OPEN_SEARCH,
     [](CVMDlg* m) {
         EXPECT_EQ(m->currentPage(), m->page(PageIds::kSearch));
         EXPECT_EQ(m->page(PageIds::kSearch)->returnPage(), m->page(PageIds::kRubricator));
     }},
    {"search with a name typed",
     [](CVMDlg* m) {
         show(m, m->page(PageIds::kSearch));
         auto* name = m->findChild<QLineEdit*>(QStringLiteral("searchName"));
         for (const QChar ch : QStringLiteral("Ромашка")) {
             QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
             QApplication::sendEvent(name, &typed);
         }
         return m->page(PageIds::kSearch);
     },
     ID_SEARCH_FIND, [](CVMDlg* m) { EXPECT_EQ(m->currentPage(), m->page(PageIds::kList)); }},
    {"list",
     [](CVMDlg* m) {
         show(m, m->page(PageIds::kList));
         return m->page(PageIds::kList);
     },
     ID_OPEN_SEARCH, [](CVMDlg* m) { EXPECT_EQ(m->currentPage(), m->page(PageIds::kSearch)); }},
    {"card",
     [](CVMDlg* m) {
         m->openCard(kFilial, VipRules::fromNumber(0));
         QApplication::processEvents();
         return m->page(PageIds::kCard);
     },
     ID_ADD_FAVOURITE,
     [](CVMDlg* m) {
         // Now a favourite: the soft key offers the removal.
         EXPECT_EQ(m->currentPage(), m->page(PageIds::kCard));
         EXPECT_EQ(m->menuBarId(), kMenuCardFavourite);
     }},
    {"city page",
     [](CVMDlg* m) {
         show(m, m->page(PageIds::kCityInfo));
         return m->page(PageIds::kCityInfo);
     },
     0, [](CVMDlg* m) { EXPECT_EQ(m->currentPage(), m->page(PageIds::kCityInfo)); }},
};

} // namespace

// F2 and Ctrl+Return press the right soft key, whatever it says on the
// page, from wherever the focus is on it; a page without one does nothing.
TEST(SoftKeys, F2AndCtrlReturnPressTheRightSoftKeyOnEveryPage) {
    const QKeySequence keys[] = {QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_Return),
                                 QKeySequence(Qt::CTRL | Qt::Key_Enter)};
    for (const QKeySequence& key : keys) {
        for (const PageCase& c : kPages) {
            SCOPED_TRACE(testing::Message() << c.name << " " << key.toString().toStdString());
            CGuiHarness h;
            CVMDlg* main = startCity(h);
            CPage* page = c.open(main);
            ASSERT_EQ(main->currentPage(), page);
            const CMenuBarDef* bar = main->menuStrip()->menuBar();
            ASSERT_TRUE(bar);
            EXPECT_EQ(bar->command.id, c.command);
            QList<int> pressed;
            QObject::connect(main->menuStrip(), &CMenuStrip::command,
                             [&pressed](int id) { pressed << id; });
            press(key);
            EXPECT_EQ(pressed, c.command ? QList<int>{c.command} : QList<int>{});
            c.effect(main);
            EXPECT_FALSE(QApplication::activeModalWidget());
            EXPECT_FALSE(main->hasEnded());
        }
    }
}

// F1 opens the help from every page; on the help page itself it opens no
// second one, and Escape brings back the page it came from.
TEST(SoftKeys, F1OpensTheHelpFromEveryPage) {
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.name);
        CGuiHarness h;
        CVMDlg* main = startCity(h);
        CPage* page = c.open(main);
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* help = qobject_cast<CHelpDlg*>(QApplication::activeModalWidget());
            ASSERT_TRUE(help);
            shown = true;
            QTest::keyClick(help, Qt::Key_F1);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::activeModalWidget(), help);
            EXPECT_EQ(main->findChildren<CHelpDlg*>().size(), 1);
            QTest::keyClick(help, Qt::Key_Escape);
        });
        press(QKeySequence(Qt::Key_F1));
        EXPECT_TRUE(shown);
        EXPECT_FALSE(QApplication::activeModalWidget());
        EXPECT_EQ(main->currentPage(), page);
    }
}
