/*
 * Drives the real main window through page switches, commands, keys and resizes, and checks which
 * page is current and whether the program has ended. Each test takes its CVMDlg from a
 * CGuiHarness. Going back depends on the return page, which is set before a page is switched to,
 * either by the local open() or by the command itself. The help dialog and the popup menu are
 * looked at from a timer armed before they open, since they hold up the call that opens them.
 */
#include "GuiHarness.h"
#include "app/VMDlg.h"
#include "card/InfoDlg.h"
#include "cityinfo/CityInfoDlg.h"
#include "results/ListCtrlDlg.h"
#include "rubricator/RubrDlg.h"
#include "search/SearchDlg.h"
#include "shell/CommandIds.h"
#include "shell/MenuStrip.h"
#include "shell/Page.h"
#include "shell/TitleStrip.h"
#include "start/HelpDlg.h"
#include "start/StartDlg.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

using namespace CommandIds;

namespace {
// The return page is read before the switch. Afterwards currentPage() would be the new page, which
// would then return to itself.
void open(CVMDlg* main, CPage* page) {
    page->setReturnPage(main->currentPage());
    main->switchPage(main->currentPage(), page);
    QApplication::processEvents();
}

// A separator would show up as an empty text, so the lists compared below also state that the
// popup has none.
QStringList popupTexts(CVMDlg* main) {
    QStringList texts;
    for (QAction* a : main->menuStrip()->popup()->actions())
        texts << a->text();
    return texts;
}
} // namespace

TEST(Navigation, BackOnStartEndsTheProgram) {
    CGuiHarness h;
    CVMDlg* main = h.start();
    EXPECT_FALSE(main->okButtonShown());
    EXPECT_EQ(main->title(), "Zorvik");
    // Calling back() directly on the start page ends the program. The back keys pressed there do
    // not, as a later test checks.
    main->back();
    EXPECT_TRUE(main->hasEnded());
}

TEST(Navigation, BackFromRubricatorReturnsToStart) {
    CGuiHarness h;
    CVMDlg* main = h.start();
    open(main, main->rubricatorPage());
    EXPECT_EQ(main->currentPage(), main->rubricatorPage());
    EXPECT_TRUE(main->okButtonShown());
    // The title strip's ok button, pressed with the pen.
    QTest::mouseClick(main->titleStrip(), Qt::LeftButton, {},
                      main->titleStrip()->okRect().center());
    EXPECT_EQ(main->currentPage(), main->startPage());
    EXPECT_FALSE(main->rubricatorPage()->isShown());
    EXPECT_FALSE(main->hasEnded());
}

TEST(Navigation, SearchFromListAndBackReturnsToList) {
    CGuiHarness h;
    CVMDlg* main = h.start();
    open(main, main->listPage());
    // The command sets the return page itself; open() is not used for the search page here.
    main->onCommand(ID_OPEN_SEARCH);
    EXPECT_EQ(main->currentPage(), main->searchPage());
    EXPECT_EQ(main->searchPage()->returnPage(), main->listPage());
    main->back();
    EXPECT_EQ(main->currentPage(), main->listPage());
    // "Поиск" does nothing on the start page.
    main->onCommand(ID_HOME);
    EXPECT_EQ(main->currentPage(), main->startPage());
    main->onCommand(ID_OPEN_SEARCH);
    EXPECT_EQ(main->currentPage(), main->startPage());
}

TEST(Navigation, SwitchingToTheShownPageKeepsItsWindow) {
    CGuiHarness h;
    CVMDlg* main = h.start();
    // A page's window() is the widget it is given while shown, and null while it is not.
    QWidget* before = main->startPage()->window();
    ASSERT_NE(before, nullptr);
    main->switchPage(main->startPage(), main->startPage());
    EXPECT_EQ(main->startPage()->window(), before);
    // Another page gets a new window each time it is shown.
    open(main, main->cityInfoPage());
    // Kept only to compare addresses. It is not dereferenced later, as the widget may be gone by
    // then.
    QWidget* first = main->cityInfoPage()->window();
    main->back();
    EXPECT_EQ(main->cityInfoPage()->window(), nullptr);
    open(main, main->cityInfoPage());
    EXPECT_NE(main->cityInfoPage()->window(), nullptr);
    EXPECT_NE(main->cityInfoPage()->window(), first);
    // processEvents() leaves deferred deletions waiting when no event loop is running, so they are
    // sent by hand. Otherwise the old city page window could still be counted below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The window of a page that is not shown is gone, not merely hidden.
    EXPECT_EQ(main->findChildren<QWidget*>(QStringLiteral("cityInfoPage")).size(), 1);
    EXPECT_EQ(main->findChildren<QWidget*>(QStringLiteral("startPage")).size(), 0);
}

TEST(Navigation, EveryPageHasItsTitleOkButtonAndMenu) {
    CGuiHarness h;
    CVMDlg* main = h.start();
    struct Case {
        CPage* page;
        const char* title;
        bool ok;
        int menu;
    };
    // The start page comes last so that it is reached by a switch: its title, hidden ok button and
    // menu must come back, not merely be left over from the launch.
    const Case cases[] = {
        {main->searchPage(), "Поиск", true, kMenuSearch},
        {main->listPage(), "Список организаций", true, kMenuList},
        {main->cardPage(), "Информация", true, kMenuCard},
        {main->cityInfoPage(), "Общегородская информация", true, kMenuCityInfo},
        {main->startPage(), "Zorvik", false, kMenuStart},
    };
    for (const Case& c : cases) {
        // Switched without setting a return page, which is enough because this test never goes
        // back.
        main->switchPage(main->currentPage(), c.page);
        EXPECT_EQ(main->title(), QString::fromUtf8(c.title));
        EXPECT_EQ(main->okButtonShown(), c.ok) << c.title;
        EXPECT_EQ(main->menuBarId(), c.menu) << c.title;
    }
    main->switchPage(main->currentPage(), main->searchPage());
    EXPECT_EQ(popupTexts(main), QStringList({"На главную", "Очистить поля", "Настройки", "Помощь",
                                             "О программе", "Выход"}));
    EXPECT_EQ(main->menuStrip()->menuBar()->command.text, "Найти");
    main->switchPage(main->currentPage(), main->startPage());
    EXPECT_EQ(popupTexts(main), QStringList({"Настройки", "Помощь", "О программе", "Выход"}));
    // Id 0 means the start page has no command on its menu bar, unlike the search page with
    // "Найти".
    EXPECT_EQ(main->menuStrip()->menuBar()->command.id, 0);
}

TEST(Navigation, HelpShowsItsPageInsideTheDeviceExitEnds) {
    for (const auto& [scale, landscape] : {std::pair{1, false}, {1, true}, {2, false}, {2, true}}) {
        SCOPED_TRACE(
            QStringLiteral("scale %1 landscape %2").arg(scale).arg(landscape).toStdString());
        CGuiHarness h;
        CVMDlg* main = h.start(scale, landscape);
        open(main, main->listPage());
        for (int id : {ID_HELP_SEARCH, ID_HELP_LIST, ID_HELP_CARD, ID_HELP_START}) {
            bool shown = false;
            // onCommand() does not return while the help is open, so the checks are queued first
            // and run inside the dialog's own event loop.
            QTimer::singleShot(0, [&] {
                auto* help = qobject_cast<CHelpDlg*>(QApplication::activeModalWidget());
                // A failed ASSERT leaves only the lambda. The flag then stays false, and the check
                // after onCommand() reports it too.
                ASSERT_TRUE(help);
                shown = true;
                EXPECT_EQ(help->windowTitle(), "Помощь");
                // The dialog is a window of its own with a geometry in screen coordinates, so the
                // device area is mapped to the same ones.
                const QRect device(main->deviceScreen()->mapToGlobal(QPoint(0, 0)),
                                   main->deviceScreen()->size());
                EXPECT_EQ(help->geometry(), device);
                const QString text = help->text()->toPlainText();
                for (const char* topic : {"Клавиши", "Поиск", "Обновление", "local.db"})
                    EXPECT_TRUE(text.contains(QString::fromUtf8(topic))) << topic;
                // The whole width is readable: no line runs past the right edge.
                EXPECT_FALSE(help->text()->horizontalScrollBar()->isVisible());
                // Closes the dialog; without it onCommand() would not return and the loop would
                // stop here.
                QTest::keyClick(help, Qt::Key_Escape);
            });
            main->onCommand(id);
            EXPECT_TRUE(shown);
        }
        // The find command belongs to the search page; given on the list it must change nothing.
        main->onCommand(ID_SEARCH_FIND);
        EXPECT_EQ(main->currentPage(), main->listPage());
        EXPECT_FALSE(main->hasEnded());
        main->onCommand(ID_EXIT);
        EXPECT_TRUE(main->hasEnded());
    }
}

TEST(Navigation, EscapeIsBackAndClosingTheWindowEnds) {
    CGuiHarness h;
    CVMDlg* main = h.start();
    main->activateWindow();
    open(main, main->rubricatorPage());
    // The key goes to the page's window, not to the main one, so the test also covers its way from
    // there to the going back.
    QTest::keyClick(main->rubricatorPage()->window(), Qt::Key_Escape);
    EXPECT_EQ(main->currentPage(), main->startPage());
    main->close();
    EXPECT_TRUE(main->hasEnded());
}

TEST(Navigation, BackKeysOnTheStartPageDoNothingExitStillEnds) {
    CGuiHarness h;
    CVMDlg* main = h.start();
    main->activateWindow();
    open(main, main->searchPage());
    // Escape pressed once too often from the search form: back to the start
    // page, and there the program stays.
    QTest::keyClick(main->searchPage()->window(), Qt::Key_Escape);
    ASSERT_EQ(main->currentPage(), main->startPage());
    QTest::keyClick(main->startPage()->window(), Qt::Key_Escape);
    // Alt+Left is the other back key and must be just as harmless here as Escape.
    QTest::keyClick(main->startPage()->window(), Qt::Key_Left, Qt::AltModifier);
    // Lets anything the keys have queued run, so that a late end of the program would be seen by
    // the next check.
    QApplication::processEvents();
    EXPECT_FALSE(main->hasEnded());
    EXPECT_EQ(main->currentPage(), main->startPage());
    main->onCommand(ID_EXIT);
    EXPECT_TRUE(main->hasEnded());
}

TEST(Navigation, MenuOpenedByF10StartsOnItsFirstItem) {
    CGuiHarness h;
    CVMDlg* main = h.start();
    main->activateWindow();
    QAction* active = nullptr;
    // The popup must be open when this fires, and it has to be closed from here for the key press
    // below to return. If the timer has not fired by then, active is still null and the ASSERT
    // stops the test.
    QTimer::singleShot(50, [&] {
        QMenu* popup = main->menuStrip()->popup();
        active = popup->activeAction();
        popup->close();
    });
    QTest::keyClick(main->startPage()->window(), Qt::Key_F10);
    ASSERT_TRUE(active);
    EXPECT_EQ(active->text(), "Настройки");
}

TEST(Navigation, ResizingWiderThanHighTurnsTheDevice) {
    for (int scale : {1, 2}) {
        CGuiHarness h;
        CVMDlg* main = h.start(scale);
        EXPECT_EQ(main->size(), QSize(240 * scale, 320 * scale));
        // Upright, the heights add up to the device: 26 for the title, 268 for the page and 26 for
        // the menu make 320, all times the scale.
        EXPECT_EQ(main->pageArea()->geometry(), QRect(0, 26 * scale, 240 * scale, 268 * scale));
        // Wider than high, and 10 units larger each way than the turned device of 320 by 240. The
        // surplus must not go to the page: at scale 2 the window is 660 by 500, yet the page area
        // stays 640 by 376.
        main->resize(330 * scale, 250 * scale);
        QApplication::processEvents();
        EXPECT_TRUE(main->isLandscape());
        EXPECT_EQ(main->pageArea()->geometry(), QRect(0, 26 * scale, 320 * scale, 188 * scale));
        EXPECT_EQ(main->startPage()->window()->size(), QSize(320 * scale, 188 * scale));
        // The strip starts where the page ends, 26 + 188 = 214, and ends at 240. At scale 2 that
        // is 428 and 480.
        EXPECT_EQ(main->menuStrip()->geometry(), QRect(0, 214 * scale, 320 * scale, 26 * scale));
        main->resize(240 * scale, 320 * scale);
        QApplication::processEvents();
        EXPECT_FALSE(main->isLandscape());
        h.saveArtifact(QStringLiteral("start_scale%1").arg(scale));
    }
}
