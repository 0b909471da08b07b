/*
 * Drives the city services page inside the running main window: its list, dial buttons, scroll
 * bar, keys, turning, and the notice shown in place of a list. The directory is filled first, then
 * the window is started and the page opened, and the tests act through clicks and keys and read
 * the result back from the page. A recording launcher collects the addresses that would be
 * dialled. The scroll offset, the slider and the button positions describe the same state, so
 * several tests check them together after one action.
 */
#include "GuiHarness.h"
#include "RecordingLauncher.h"
#include "app/VMDlg.h"
#include "cityinfo/CityInfoDlg.h"
#include "cityinfo/CityInfoIds.h"
#include "controls/GrButton.h"
#include "controls/GrButtonPhone.h"
#include "shell/CommandIds.h"
#include "start/StartDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Opens the page over sixty services, whose first four have fixed names and telephones that the
// tests refer to by index from 0.
class CityInfoPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString sql;
        // Collects the statements for one service. Names and numbers are put into the SQL as they
        // are, so they must not contain a single quote.
        const auto service = [&sql](int id, const QString& name, const QStringList& phones) {
            sql += QStringLiteral("insert into cityinfo_name_sprav values(%1, '%2');")
                       .arg(id)
                       .arg(name);
            for (const QString& p : phones)
                sql += QStringLiteral("insert into cityinfo_phone_sprav values(%1, '%2');")
                           .arg(id)
                           .arg(p);
        };
        service(1, "Пожарная охрана", {"01", "101", "112"});
        service(2, "Городская справочная служба больниц и поликлиник", {"5900088"});
        service(3, "Полиция", {"02"});
        service(4, "Справочная аэропорта", {"3373822", "3243787"});
        // Enough further services for the sheet to scroll.
        for (int i = 5; i <= 60; ++i)
            service(i, QStringLiteral("Служба %1").arg(i), {QStringLiteral("30000%1").arg(i)});
        // The rows are stored before the window starts, so the page finds them when it first
        // loads.
        h.city().main(sql);
        main = h.start();
        click(main, "startCityInfo");
        QApplication::processEvents();
    }

    static void click(QWidget* root, const char* name) {
        // The window of a page shown before goes only at a deferred delete.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Looks the button up by object name. A window still waiting for deletion could hold a
        // button of the same name, so the lookup must follow the flush above.
        auto* b = root->findChild<CGrButton*>(QString::fromLatin1(name));
        // A failed assertion in this helper ends the helper alone; the calling test goes on.
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    CCityInfoDlg* page() const { return main->cityInfoPage(); }
    QScrollBar* bar() const {
        return main->findChild<QScrollBar*>(QStringLiteral("cityInfoScroll"));
    }
    // Imitates dragging the handle: the position is set first and the move is then announced as a
    // slider action, the path a user's drag takes to the page.
    void scrollTo(int position) {
        bar()->setSliderPosition(position);
        bar()->triggerAction(QAbstractSlider::SliderMove);
    }

    CGuiHarness h;
    CVMDlg* main = nullptr;
};

TEST_F(CityInfoPageTest, ListsEveryServiceWithItsTelephones) {
    ASSERT_EQ(main->currentPage(), page());
    EXPECT_EQ(main->title(), "Общегородская информация");
    EXPECT_TRUE(main->okButtonShown());
    EXPECT_EQ(main->menuBarId(), CommandIds::kMenuCityInfo);
    // Four named services and the 56 numbered from 5 to 60.
    ASSERT_EQ(page()->entries().size(), 60);
    // A three-telephone one-line service and a three-line one-telephone
    // service are both three lines high.
    const CCIZapis& fire = page()->entries()[0];
    const CCIZapis& clinics = page()->entries()[1];
    EXPECT_EQ(fire.lines.size(), 1);
    EXPECT_EQ(clinics.lines.size(), 3);
    EXPECT_EQ(page()->sheet().entryHeight(fire), 58);
    EXPECT_EQ(page()->sheet().entryHeight(clinics), 58);
    // The dial buttons stand beside their lines.
    EXPECT_EQ(page()->dialButton(0, 2)->geometry(), QRect(205, 40, 14, 12));
    EXPECT_EQ(page()->dialButton(1, 0)->geometry(), QRect(205, 65, 14, 12));
    // The id adds the service's index and the telephone's, here 3 and 1. It is not a running count
    // of the buttons, which would give 6.
    EXPECT_EQ(page()->dialButton(3, 1)->id(), CityInfoIds::IDC_CITY_DIAL_BASE + 3 + 1);
    h.saveArtifact(QStringLiteral("cityinfo-portrait"));
}

TEST_F(CityInfoPageTest, DialButtonsCallServiceNumbersAsWrittenAndTheCitysWithItsCode) {
    // Nothing passes the launcher to the page; while this object exists, the addresses the page
    // opens are recorded in it.
    CRecordingLauncher launcher;
    const struct {
        const char* button;
        const char* shown;
        const char* dialled;
    } cases[] = {
        {"cityDial0_0", "01", "tel:01"},
        {"cityDial0_1", "101", "tel:101"},
        {"cityDial0_2", "112", "tel:112"},
        {"cityDial2_0", "02", "tel:02"},
        // the second telephone of the fourth service
        {"cityDial3_1", "3243787", "tel:(8812)3243787"},
    };
    for (const auto& c : cases) {
        auto* b = main->findChild<CGrButtonPhone*>(QString::fromLatin1(c.button));
        ASSERT_NE(b, nullptr) << c.button;
        // The name is "cityDial", the service's index, an underscore and the telephone's index.
        // Taking one character at 8 and one at 10 works for single-digit indices, so a case beyond
        // service 9 would need real parsing.
        const int entry = QString::fromLatin1(c.button).mid(8, 1).toInt();
        const int phone = QString::fromLatin1(c.button).mid(10, 1).toInt();
        EXPECT_EQ(page()->entries()[entry].phones[phone].number, c.shown);
        // The launcher keeps what it recorded for the earlier cases, so each click is measured
        // against the count before it.
        const qsizetype before = launcher.opened().size();
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_EQ(launcher.opened().size(), before + 1) << c.button;
        EXPECT_EQ(launcher.opened().last(), QUrl(QString::fromLatin1(c.dialled))) << c.button;
    }
}

TEST_F(CityInfoPageTest, ScrollBarMovesTheSheetByItsTable) {
    ASSERT_NE(bar(), nullptr);
    // The steps follow the same rules as the card's: 20 for a line, 268 for a page, and straight
    // to 0 when less than a step would remain. From 500 a page up would leave 232, so it ends at
    // 0; from 600 it ends at 332.
    const struct {
        int from;
        QAbstractSlider::SliderAction action;
        int to;
    } cases[] = {
        {30, QAbstractSlider::SliderSingleStepSub, 0},
        {50, QAbstractSlider::SliderSingleStepSub, 30},
        {0, QAbstractSlider::SliderSingleStepSub, 0},
        {40, QAbstractSlider::SliderSingleStepAdd, 60},
        {500, QAbstractSlider::SliderPageStepSub, 0},
        {600, QAbstractSlider::SliderPageStepSub, 332},
        {159, QAbstractSlider::SliderMove, 160},
    };
    for (const auto& c : cases) {
        scrollTo(c.from);
        // A drag to 159 lands on 160, so in that case scrollTo() has already done the move under
        // test and no further action is triggered.
        ASSERT_EQ(page()->scrollOffset(), c.from == 159 ? 160 : c.from);
        if (c.action != QAbstractSlider::SliderMove)
            bar()->triggerAction(c.action);
        EXPECT_EQ(page()->scrollOffset(), c.to) << c.from << " action " << c.action;
        EXPECT_EQ(bar()->sliderPosition(), c.to);
    }
    // The buttons move with the sheet.
    scrollTo(100);
    // The second service's button starts at 65, so an offset of 100 puts it above the visible area
    // at -35.
    EXPECT_EQ(page()->dialButton(1, 0)->geometry().top(), 65 - 100);
}

TEST_F(CityInfoPageTest, TurnReWrapsTheNamesAndSetsTheRangeAgain) {
    const int total = page()->sheet().totalHeight(page()->entries());
    // The last position is the sheet's height less the 268 visible pixels, plus 1.
    EXPECT_EQ(bar()->maximum(), total - 268 + 1);
    scrollTo(40);
    main->setLandscape(true);
    QApplication::processEvents();
    EXPECT_TRUE(page()->sheet().layout().landscape);
    // The name column is wider in landscape, so the three-line name takes fewer lines, which in
    // turn lowers the sheet and changes the scroll range.
    EXPECT_LT(page()->entries()[1].lines.size(), 3);
    const int turned = page()->sheet().totalHeight(page()->entries());
    EXPECT_LT(turned, total);
    // Turned, the page shows 188 pixels, and both the range and the page step must be worked out
    // from that height.
    EXPECT_EQ(bar()->maximum(), turned - 188 + 1);
    EXPECT_EQ(bar()->pageStep(), 188);
    EXPECT_EQ(bar()->geometry(), QRect(305, 0, 15, 188));
    // An offset that still lies within the new range is kept through the turn.
    EXPECT_EQ(page()->scrollOffset(), 40);
    EXPECT_EQ(page()->dialButton(0, 0)->geometry().left(), 280);
    h.saveArtifact(QStringLiteral("cityinfo-landscape"));
}

TEST_F(CityInfoPageTest, OffsetStaysAcrossShowsAndBackGoesToTheStartPage) {
    // An offset other than 0 is needed here, since a page that forgot its place would also show 0.
    scrollTo(100);
    main->back();
    EXPECT_EQ(main->currentPage(), main->startPage());
    click(main, "startCityInfo");
    EXPECT_EQ(main->currentPage(), page());
    EXPECT_EQ(page()->scrollOffset(), 100);
    EXPECT_EQ(bar()->sliderPosition(), 100);
}

// A key as the keyboard delivers it: to whatever holds the focus.
void press(QWidget* fallback, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    // Without a focused widget, as when the window is not active, the key goes to the page's
    // window, so the press is not lost.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
    QTest::keyClick(target, key, modifiers);
    QApplication::processEvents();
}

// The scrolling keys, from the page or from a dial button that has the focus:
// the scroll bar's own steps, Home and End the two ends.
TEST_F(CityInfoPageTest, ScrollingKeys) {
    // Focus is given to widgets of the active window, and the rows that start on a button depend
    // on it.
    main->activateWindow();
    QApplication::processEvents();
    const int last = bar()->maximum();
    const struct {
        int from;
        Qt::Key key;
        int to;
    } cases[] = {
        {0, Qt::Key_Down, 20},      {50, Qt::Key_Up, 30},           {30, Qt::Key_Up, 0},
        {0, Qt::Key_Up, 0},         {0, Qt::Key_PageDown, 268},     {600, Qt::Key_PageUp, 332},
        {500, Qt::Key_PageUp, 0},   {300, Qt::Key_Home, 0},         {0, Qt::Key_End, last},
        {last, Qt::Key_Down, last}, {last, Qt::Key_PageDown, last},
    };
    // The table is run twice, because a focused button receives the key first and must let the
    // scrolling keys through to the page.
    for (const bool onButton : {false, true}) {
        for (const auto& c : cases) {
            page()->window()->setFocus();
            if (onButton)
                page()->dialButton(0, 0)->setFocus();
            // The start position is set after the focus, so that a scroll caused by focusing
            // cannot disturb it.
            scrollTo(c.from);
            press(page()->window(), c.key);
            EXPECT_EQ(page()->scrollOffset(), c.to) << c.from << " key " << c.key;
            EXPECT_EQ(bar()->sliderPosition(), c.to);
            // The buttons move with the sheet.
            EXPECT_EQ(page()->dialButton(1, 0)->geometry().top(), 65 - c.to);
        }
    }
}

// Tab and Shift+Tab go round the dial buttons in the sheet's order, and the
// sheet scrolls to show the one they reach; Enter and Space dial it.
TEST_F(CityInfoPageTest, TabVisitsTheDialButtonsAndEnterDials) {
    CRecordingLauncher launcher;
    main->activateWindow();
    page()->window()->setFocus();
    QApplication::processEvents();
    // The steps form one walk, each starting where the one before ended; the first begins with no
    // button focused and reaches the first one. Shift+Tab is sent both as Tab with Shift and as
    // Backtab, and either must go back.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int entry;
        int phone;
    } steps[] = {
        {Qt::Key_Tab, {}, 0, 0},
        {Qt::Key_Tab, {}, 0, 1},
        {Qt::Key_Tab, {}, 0, 2},
        {Qt::Key_Tab, {}, 1, 0},
        {Qt::Key_Tab, Qt::ShiftModifier, 0, 2},
        {Qt::Key_Backtab, Qt::ShiftModifier, 0, 1},
        {Qt::Key_Tab, {}, 0, 2},
        {Qt::Key_Tab, {}, 1, 0},
        // Round from the first to the last, far below: the sheet follows.
        {Qt::Key_Backtab, Qt::ShiftModifier, 0, 2},
    };
    for (const auto& s : steps) {
        press(page()->window(), s.key, s.modifiers);
        EXPECT_EQ(page()->focusedDial(), page()->dialButton(s.entry, s.phone))
            << s.entry << "," << s.phone;
    }
    // The walk ended on the first service's third telephone, so three steps back pass its second
    // and first and then wrap round to the last service.
    for (int i = 0; i < 3; ++i)
        press(page()->window(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(page()->focusedDial(), page()->dialButton(59, 0));
    const QRect lastButton = page()->dialButton(59, 0)->geometry();
    EXPECT_GT(page()->scrollOffset(), 0);
    // The whole button has to be inside the 268 visible pixels, at whichever edge the sheet
    // stopped.
    EXPECT_GE(lastButton.top(), 0);
    EXPECT_LE(lastButton.bottom(), 268);
    // One step on from the last button wraps to the first, and the sheet returns to the top with
    // it.
    press(page()->window(), Qt::Key_Tab);
    EXPECT_EQ(page()->focusedDial(), page()->dialButton(0, 0));
    EXPECT_EQ(page()->scrollOffset(), 0);

    // Enter and Space dial the focused telephone through the launcher, once.
    const struct {
        int entry;
        int phone;
        Qt::Key key;
        const char* dialled;
    } dials[] = {
        {0, 1, Qt::Key_Return, "tel:101"},
        {3, 1, Qt::Key_Enter, "tel:(8812)3243787"},
        {2, 0, Qt::Key_Space, "tel:02"},
    };
    for (const auto& d : dials) {
        page()->dialButton(d.entry, d.phone)->setFocus();
        const qsizetype before = launcher.opened().size();
        press(page()->window(), d.key);
        // Exactly one more address is expected: a key handled by both the button and the page
        // would dial twice.
        ASSERT_EQ(launcher.opened().size(), before + 1) << d.dialled;
        EXPECT_EQ(launcher.opened().last(), QUrl(QString::fromLatin1(d.dialled)));
        // Enter must not act on the page as well, so it is still the one shown.
        EXPECT_EQ(main->currentPage(), page());
    }
    // With no button focused Enter dials nothing.
    page()->window()->setFocus();
    // The count is taken again because the dials above have added to it.
    const qsizetype before = launcher.opened().size();
    press(page()->window(), Qt::Key_Return);
    EXPECT_EQ(launcher.opened().size(), before);
}

} // namespace

TEST_F(CityInfoPageTest, WithoutADiallerTheNumberIsCopiedAndTheUserTold) {
    // A desktop that has no program for tel: addresses.
    class CNoDialler : public CRecordingLauncher {
    public:
        bool canOpen(const QString& scheme) override { return scheme != QLatin1String("tel"); }
    } launcher;
    // Emptied first, so that the text found later can only come from the click.
    QApplication::clipboard()->clear();
    auto* b = main->findChild<CGrButtonPhone*>(QStringLiteral("cityDial3_1"));
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(launcher.opened().isEmpty());
    // The copied text is the number with its code but without the tel: scheme, ready to paste or
    // read out.
    EXPECT_EQ(QApplication::clipboard()->text(), "(8812)3243787");
    ASSERT_EQ(h.boxes().asked().size(), 1);
    EXPECT_TRUE(h.boxes().asked()[0].text.contains(QStringLiteral("Номер скопирован")));
    EXPECT_TRUE(h.boxes().asked()[0].text.contains(QStringLiteral("(8812)3243787")));
}

TEST(CityInfoPage, ASheetThatFitsShowsNoScrollBarAndDoesNotScroll) {
    // Runs both scales upright and turned, since the visible height differs between them and the
    // two services must fit in each.
    for (const auto& [scale, landscape] : {std::pair{1, false}, {1, true}, {2, false}, {2, true}}) {
        SCOPED_TRACE(QStringLiteral("s%1 %2").arg(scale).arg(landscape).toStdString());
        // A new harness in each pass gives every combination its own directory and window.
        CGuiHarness h;
        h.city().main("insert into cityinfo_name_sprav values(1, 'Пожарная охрана');"
                      "insert into cityinfo_phone_sprav values(1, '01');"
                      "insert into cityinfo_name_sprav values(2, 'Полиция');"
                      "insert into cityinfo_phone_sprav values(2, '02');");
        CVMDlg* main = h.start(scale, landscape);
        main->showPage(PageIds::kCityInfo, main->startPage());
        QApplication::processEvents();
        auto* bar = main->findChild<QScrollBar*>(QStringLiteral("cityInfoScroll"));
        ASSERT_NE(bar, nullptr);
        EXPECT_FALSE(bar->isVisible());
        // One wheel notch downwards, sent straight to the page's window; with no range to scroll
        // in, the offset has to stay at 0.
        QWheelEvent wheel(QPointF(10, 10), main->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(main->cityInfoPage()->window(), &wheel);
        EXPECT_EQ(main->cityInfoPage()->scrollOffset(), 0);
    }
}

TEST(CityInfoPage, AnotherCountrysServicesAreDialledAsItsPeopleDialThem) {
    CGuiHarness h;
    // The table is created together with its single row, code 510 and country 1, before the window
    // starts, so the page dials by these instead of the 8812 expected elsewhere.
    h.city().main(QString::fromLatin1(CCityDialling::kTableSql) +
                  "insert into city_sprav values('510', '1');"
                  "insert into cityinfo_name_sprav values(1, 'Экстренные службы');"
                  "insert into cityinfo_phone_sprav values(1, '911');"
                  "insert into cityinfo_name_sprav values(2, 'Oakland Police Department');"
                  "insert into cityinfo_phone_sprav values(2, '2383455');");
    CVMDlg* main = h.start();
    main->showPage(PageIds::kCityInfo, main->startPage());
    QApplication::processEvents();
    CRecordingLauncher launcher;
    for (const char* name : {"cityDial0_0", "cityDial1_0"}) {
        auto* b = main->findChild<CGrButtonPhone*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The short number goes out bare, while the seven-digit one gets the country and city codes:
    // 2383455 becomes +1(510)2383455.
    EXPECT_EQ(launcher.opened(), (QList<QUrl>{QUrl("tel:911"), QUrl("tel:+1(510)2383455")}));
    EXPECT_TRUE(main->cityInfoPage()->notice().isEmpty());
}

TEST(CityInfoPage, APageWithNothingToShowSaysSo) {
    const struct {
        const char* what;
        const char* sql;
        const char* notice;
    } cases[] = {
        {"no services", "", "Нет сведений о городских службах"},
        // a list that cannot be read is not an empty list, nor shown in part
        {"telephones not read", "drop table cityinfo_phone_sprav;",
         "Сведения о городских службах не прочитаны: в базе данных нет таблицы "
         "cityinfo_phone_sprav."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGuiHarness h;
        // An empty statement marks the case with no services, for which nothing is stored at all.
        // The other case stores a complete service and then drops the telephone table, so the name
        // could be read but must not be listed.
        if (*c.sql)
            h.city().main("insert into cityinfo_name_sprav values(1, 'Полиция');"
                          "insert into cityinfo_phone_sprav values(1, '02');" +
                          QString::fromUtf8(c.sql));
        CVMDlg* main = h.start();
        main->showPage(PageIds::kCityInfo, main->startPage());
        QApplication::processEvents();
        CCityInfoDlg* page = main->cityInfoPage();
        EXPECT_EQ(page->notice(), QString::fromUtf8(c.notice));
        EXPECT_TRUE(page->entries().isEmpty());
        // Without entries there are no buttons either, and asking for the first gives null.
        EXPECT_EQ(page->dialButton(0, 0), nullptr);
        // The sentence is drawn where the entries would stand.
        const QImage sheet = page->window()->grab().toImage();
        // Looks for one dark pixel, with grey below 100, in the top left 120 by 20 pixels, and
        // stops at the first. This shows that something is written there, without tying the test
        // to a font.
        bool drawn = false;
        for (int y = 0; y < 20 && !drawn; ++y)
            for (int x = 0; x < 120 && !drawn; ++x)
                drawn = qGray(sheet.pixel(x, y)) < 100;
        EXPECT_TRUE(drawn);
        h.saveArtifact(QStringLiteral("cityinfo-notice"));
    }
}

// Tab down the sheet shows the whole service it reaches, its name's lines
// below the telephone included, not only the telephone's line.
TEST(CityInfoPage, TabShowsTheReachedServiceWhole) {
    CGuiHarness h;
    QString sql;
    // Each marker %1 in the statement is replaced by the same number, so service 3 gets the
    // telephone 03.
    for (int i = 1; i <= 10; ++i)
        sql += QStringLiteral("insert into cityinfo_name_sprav values(%1, 'Служба %1');"
                              "insert into cityinfo_phone_sprav values(%1, '0%1');")
                   .arg(i);
    // With ten one-line services 25 pixels apart above it, this one starts at 250 and, three lines
    // high, ends at 308, past the 268 visible. Showing it whole therefore takes a scroll.
    sql += QStringLiteral("insert into cityinfo_name_sprav values(11, 'Городская справочная служба "
                          "больниц и поликлиник');"
                          "insert into cityinfo_phone_sprav values(11, '5900088');");
    h.city().main(sql);
    CVMDlg* main = h.start();
    main->showPage(PageIds::kCityInfo, main->startPage());
    QApplication::processEvents();
    CCityInfoDlg* page = main->cityInfoPage();
    ASSERT_EQ(page->entries().size(), 11);
    // The check below means something only if the name runs lower than its single telephone.
    ASSERT_GE(page->entries()[10].lines.size(), 3);
    main->activateWindow();
    page->window()->setFocus();
    QApplication::processEvents();
    // The first Tab reaches service 0, so eleven presses end on index 10.
    for (int i = 0; i < 11; ++i)
        press(page->window(), Qt::Key_Tab);
    ASSERT_EQ(page->focusedDial(), page->dialButton(10, 0));
    // The tops are taken at the current offset, so they are positions in the visible area: the
    // entry must start at 0 or below and end within 268.
    const int top = page->sheet().entryTops(page->entries(), page->scrollOffset())[10];
    EXPECT_GE(top, 0);
    EXPECT_LE(top + page->sheet().entryHeight(page->entries()[10]), 268);
}
