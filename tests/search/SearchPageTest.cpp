/*
 * Drives the search page through the running main dialog and checks what a user would see or what
 * reaches the settings file. Most tests call start(), which fills the fixture city, launches the
 * dialog and opens the page; they then focus fields, tap check pictures, send key events or issue
 * menu commands. Results are read back from widgets found by object name, from the page's checks,
 * from recorded message boxes and from CSettingsStore. Restart tests stop and start the same
 * harness so that settings carry over, while tests that vary scale or orientation inside a loop
 * build a separate harness for each combination.
 */
#include "SearchPageSupport.h"
#include "config/SizeW.h"
#include "platform/AppFonts.h"
#include "platform/InputPanel.h"
#include "platform/SettingsStore.h"
#include "results/ListCtrlDlg.h"
#include "search/SearchComboBox.h"
#include "search/SearchEdit.h"
#include "search/ZVColorEdit.h"
#include "search/ZVComboBox.h"
#include "search/ZVKeyWordEdit.h"
#include "shell/CommandIds.h"
#include "start/StartDlg.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QtMath>
#include <gtest/gtest.h>

using namespace CommandIds;
using namespace SearchIds;

namespace {

// gtest builds a new fixture object for each test, so a test begins with its own harness. main and
// page stay null until a start, and have to be assigned again after every h.stop() and h.start()
// pair.
class SearchPageTest : public ::testing::Test {
protected:
    // Fills the city before the dialog starts, so the page finds its lists when it opens. Call it
    // once per test: a second call would run fillSearchPageCity again on the same city. That is
    // why the restart tests go through h.start() and openSearch() instead.
    CVMDlg* start(int scale = 1, bool landscape = false) {
        fillSearchPageCity(h.city());
        main = h.start(scale, landscape);
        page = openSearch(main);
        return main;
    }
    // Needs main to be set. The result is null when no child has both this object name and a type
    // that casts to T, so a base class such as QWidget or CTypeAheadCombo will do for T.
    template <typename T> T* f(const char* name) { return field<T>(main, name); }
    // Returns the texts in list order, so comparing with a QStringList checks the sorting as well
    // as the contents.
    QStringList entries(const char* name) {
        QStringList texts;
        auto* list = f<CTypeAheadCombo>(name);
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    }

    CGuiHarness h;
    CVMDlg* main = nullptr;
    CSearchDlg* page = nullptr;
};

// Text colours of a checked and an unchecked criterion.
const QColor kBlack(0, 0, 0);
const QColor kGrey(150, 150, 150);

} // namespace

TEST_F(SearchPageTest, FirstRunWithAnEmptyStore) {
    start();
    EXPECT_EQ(main->title(), "Поиск");
    EXPECT_TRUE(main->okButtonShown());
    EXPECT_EQ(main->menuBarId(), kMenuSearch);
    for (int c : page->checks())
        EXPECT_EQ(c, 0);
    EXPECT_TRUE(f<CSearchEdit>("searchName")->text().isEmpty());
    EXPECT_TRUE(f<CZVKeyWordEdit>("searchKeywords")->text().isEmpty());
    // Street ids of one digit are placeholders; streets keep their id order,
    // the other lists sort themselves.
    EXPECT_EQ(entries("searchStreet"), QStringList({"Садовая ул.", "Невский пр."}));
    // The fixture has four stations; the one whose name is a single blank is left out.
    EXPECT_EQ(entries("searchMetro"), QStringList({"Автово", "Адмиралтейская", "Гостиный двор"}));
    EXPECT_EQ(entries("searchRubric"), QStringList({"Банки", "Кафе"}));
    // With no rubric checked the list spans all rubrics, so each entry names its rubric after " :
    // ".
    EXPECT_EQ(entries("searchSubrubric"),
              QStringList({"Ипотека : Банки", "Кофейни : Кафе", "Пиццерии : Кафе"}));
    EXPECT_EQ(entries("searchBrand"), QStringList({"Сбер : Банки", "Шоколадница : Кафе"}));
    // Index -1 means that nothing is chosen, although the list has entries.
    EXPECT_EQ(f<CTypeAheadCombo>("searchMetro")->currentIndex(), -1);
    EXPECT_EQ(f<CSearchEdit>("searchName")->colour(), kGrey);
    h.saveArtifact("search_page_portrait");
}

TEST_F(SearchPageTest, CheckPictureTogglesTheCriterionAndTheFocus) {
    start();
    auto* house = f<CZVColorEdit>("searchHouse");
    tapCheck(page, kHouse);
    EXPECT_EQ(page->checks()[kHouse], 1);
    EXPECT_TRUE(house->hasFocus());
    EXPECT_EQ(house->colour(), kBlack);
    // The second tap undoes both effects of the first: the check goes back to 0 and the field
    // gives up the focus, which turns its text grey again.
    tapCheck(page, kHouse);
    EXPECT_EQ(page->checks()[kHouse], 0);
    EXPECT_FALSE(house->hasFocus());
    EXPECT_EQ(house->colour(), kGrey);
    // A tap beside every check picture does nothing.
    QTest::mouseClick(page->window(), Qt::LeftButton, {}, QPoint(5, 5));
    for (int c : page->checks())
        EXPECT_EQ(c, 0);
}

TEST_F(SearchPageTest, FocusingAFieldChecksIt) {
    start();
    const std::pair<int, const char*> fields[] = {
        {kName, "searchName"},        {kStreet, "searchStreet"}, {kPhone, "searchPhone"},
        {kMetro, "searchMetro"},      {kRubric, "searchRubric"}, {kBrand, "searchBrand"},
        {kKeywords, "searchKeywords"}};
    // Checks are not reset between rounds, so they add up: a field stays checked after the focus
    // has moved on to the next one.
    for (const auto& [criterion, name] : fields) {
        QWidget* w = f<QWidget>(name);
        // The form opens in the name field: each field here gains the focus.
        page->window()->setFocus();
        w->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(page->checks()[criterion], 1) << name;
    }
    // The focus is in the keyword field by now, yet the name is still black: the colour follows
    // the check, not the focus.
    EXPECT_EQ(f<CSearchEdit>("searchName")->colour(), kBlack);
    EXPECT_EQ(f<CTypeAheadCombo>("searchMetro")->colour(), kBlack);
    // House is not among the fields focused above, so its check must still be 0.
    EXPECT_EQ(page->checks()[kHouse], 0);
}

TEST_F(SearchPageTest, RubricCheckReloadsSubrubricsAndBrands) {
    start();
    auto* rubric = f<CSearchComboBox>("searchRubric");
    // The rubric is chosen while its criterion is unchecked; the tap that follows is what narrows
    // the two dependent lists.
    rubric->setCurrentIndex(rubric->findText("Кафе"));
    tapCheck(page, kRubric);
    EXPECT_EQ(page->checks()[kRubric], 1);
    EXPECT_TRUE(rubric->hasFocus());
    // Entries of a single checked rubric drop the " : Кафе" suffix that they carry in the list of
    // all rubrics.
    EXPECT_EQ(entries("searchSubrubric"), QStringList({"Кофейни", "Пиццерии"}));
    EXPECT_EQ(entries("searchBrand"), QStringList({"Шоколадница"}));

    // Choosing another rubric by typing reloads them for it.
    typeText(rubric, "Б");
    EXPECT_EQ(rubric->currentText(), "Банки");
    EXPECT_EQ(entries("searchSubrubric"), QStringList({"Ипотека"}));

    // Unchecking the rubric brings back the full lists with their suffixes, whatever rubric was
    // chosen last.
    tapCheck(page, kRubric);
    EXPECT_EQ(page->checks()[kRubric], 0);
    EXPECT_EQ(entries("searchSubrubric"),
              QStringList({"Ипотека : Банки", "Кофейни : Кафе", "Пиццерии : Кафе"}));
    EXPECT_EQ(rubric->colour(), kGrey);
}

TEST_F(SearchPageTest, ClearFieldsThenExitStoresEmptyTextsAndNoChoices) {
    start();
    f<CSearchEdit>("searchName")->setFocus();
    typeText(f<CSearchEdit>("searchName"), "Ромашка");
    f<CTypeAheadCombo>("searchMetro")->setCurrentIndex(1);
    // Saves the filled form first; without this the missing SearchParams key below would say
    // nothing about the clear command.
    page->saveOnExit();
    main->onCommand(ID_CLEAR_FIELDS);
    EXPECT_FALSE(CSettingsStore(h.env().settingsFile()).hasKey("SearchParams"));
    EXPECT_TRUE(f<CSearchEdit>("searchName")->text().isEmpty());
    // Clearing drops the choice but keeps the list: the three stations are still there.
    EXPECT_EQ(entries("searchMetro").size(), 3);
    main->onCommand(ID_EXIT);
    EXPECT_TRUE(main->hasEnded());
    h.stop();

    CSettingsStore store(h.env().settingsFile());
    for (const char* name :
         {"OrgName", "OrgHouse", "OrgKorpus", "OrgOffice", "OrgPhone", "OrgKeyWord"})
        EXPECT_EQ(store.readString("SearchParams", name), QString()) << name;
    // -1 is the same "nothing chosen" value that currentIndex() gives. It also shows that the
    // station picked above did not survive the clear command.
    for (const char* name : {"OrgStreet", "OrgMetro", "OrgRybrika", "OrgPodrybrika", "OrgBrend"})
        EXPECT_EQ(store.readNumber("SearchParams", name), -1) << name;
    // Focusing the name field had checked it, so a 0 here means that clearing the form resets the
    // checks too.
    EXPECT_EQ(store.readNumber("SearchChecks", "OrgNameCheck"), 0);
    EXPECT_EQ(store.readNumber("SearchChecks", "OrgKeywordCheck"), 0);
}

TEST_F(SearchPageTest, TheFormIsAsLeftAfterARestart) {
    start();
    // 150 Cyrillic letters, which take 300 bytes in UTF-8, so both a long and a non-Latin value
    // must survive the settings file.
    const QString longName(150, QChar(u'я'));
    f<CSearchEdit>("searchName")->setText(longName);
    f<CZVKeyWordEdit>("searchKeywords")->setText("кафе; бар");
    // Index 1 is Невский пр. in the street list, and index 2 below is Пиццерии : Кафе in the list
    // of all sub-rubrics.
    f<CTypeAheadCombo>("searchStreet")->setCurrentIndex(1);
    f<CTypeAheadCombo>("searchSubrubric")->setCurrentIndex(2);
    // The focus checks the phone criterion, which gives the last assertion a check that the
    // restart has to drop.
    f<CZVColorEdit>("searchPhone")->setFocus();
    main->onCommand(ID_EXIT);
    h.stop();

    // A run in between that never opens the search page; the values must come through it unchanged
    // into the third run.
    main = h.start();
    // Leaving before the form was ever shown keeps what is stored.
    main->minimiseAndEnd();
    h.stop();

    main = h.start();
    page = openSearch(main);
    EXPECT_EQ(f<CSearchEdit>("searchName")->text(), longName);
    EXPECT_EQ(f<CZVKeyWordEdit>("searchKeywords")->text(), "кафе; бар");
    EXPECT_EQ(f<CTypeAheadCombo>("searchStreet")->currentText(), "Невский пр.");
    EXPECT_EQ(f<CTypeAheadCombo>("searchSubrubric")->currentText(), "Пиццерии : Кафе");
    // Checks start cleared in every run.
    EXPECT_EQ(page->checks()[kPhone], 0);
}

// The sub-rubric and brand chosen from the lists of a checked rubric come
// back after a restart as the same entries, though the new run starts with
// every check cleared and so shows the lists of all rubrics.
TEST_F(SearchPageTest, RestartBringsBackTheChosenSubrubricAndBrand) {
    // One round: what is chosen before leaving, and the texts expected after the restart. An index
    // of -1 leaves the list without a choice, which reads back as an empty text.
    struct Case {
        bool rubricChecked;
        int subrubric; // index in the list shown when leaving
        int brand;
        const char* subrubricText;
        const char* brandText;
    };
    // The indexes differ between the two list forms. With Кафе checked, Пиццерии is entry 1; in
    // the full list entry 1 is Кофейни and Пиццерии is entry 2. Likewise brand 0 is Шоколадница in
    // the short list but Сбер in the full one. An index carried over unchanged would therefore
    // bring back the wrong entry.
    const Case cases[] = {
        {true, 1, 0, "Пиццерии : Кафе", "Шоколадница : Кафе"},
        {true, 0, -1, "Кофейни : Кафе", ""},
        {false, 0, 1, "Ипотека : Банки", "Шоколадница : Кафе"},
    };
    fillSearchPageCity(h.city());
    // The rounds share one settings file, so each starts from what the previous one stored. The
    // second round, for example, has to replace the stored brand Шоколадница with no choice.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rubric checked " << c.rubricChecked << ", sub-rubric "
                                        << c.subrubric << ", brand " << c.brand);
        main = h.start();
        page = openSearch(main);
        auto* rubric = f<CTypeAheadCombo>("searchRubric");
        rubric->setCurrentIndex(rubric->findText("Кафе"));
        if (c.rubricChecked) {
            tapCheck(page, kRubric);
            // An assertion that stops the test, because the indexes of this case mean the intended
            // entries only in the narrowed list.
            ASSERT_EQ(entries("searchSubrubric"), QStringList({"Кофейни", "Пиццерии"}));
        }
        f<CTypeAheadCombo>("searchSubrubric")->setCurrentIndex(c.subrubric);
        f<CTypeAheadCombo>("searchBrand")->setCurrentIndex(c.brand);
        main->onCommand(ID_EXIT);
        h.stop();

        main = h.start();
        page = openSearch(main);
        // The rubric is restored as a choice but not as a check, so the lists below are the full
        // ones and the expected texts carry the suffix.
        EXPECT_EQ(page->checks()[kRubric], 0);
        EXPECT_EQ(f<CTypeAheadCombo>("searchRubric")->currentText(), "Кафе");
        EXPECT_EQ(f<CTypeAheadCombo>("searchSubrubric")->currentText(),
                  QString::fromUtf8(c.subrubricText));
        EXPECT_EQ(f<CTypeAheadCombo>("searchBrand")->currentText(), QString::fromUtf8(c.brandText));
        // The page shown again in this run keeps the same entries.
        main->switchPage(page, main->startPage());
        page = openSearch(main);
        EXPECT_EQ(f<CTypeAheadCombo>("searchSubrubric")->currentText(),
                  QString::fromUtf8(c.subrubricText));
        // Leaving stores the form once more, and the next round opens with these values.
        main->onCommand(ID_EXIT);
        h.stop();
    }
}

// The upward shift is measured on the korpus check picture, whichever field has the focus, because
// the form moves as a whole.
TEST_F(SearchPageTest, PanelMovesTheFormExceptForTheNameAndTheRubricList) {
    struct Case {
        int scale;
        const char* field;
        int shift; // at scale 1
    };
    const Case cases[] = {{1, "searchName", 0},   {1, "searchRubric", 0}, {1, "searchPhone", 79},
                          {1, "searchHouse", 79}, {1, "searchMetro", 79}, {2, "searchPhone", 79},
                          {2, "searchName", 0}};
    for (const Case& c : cases) {
        // The scale is fixed when the dialog starts, so each case needs a harness of its own.
        CGuiHarness harness;
        fillSearchPageCity(harness.city());
        CVMDlg* m = harness.start(c.scale);
        // A device whose keyboard comes up for the focus.
        m->inputPanel()->setOpensOnFocus(true);
        CSearchDlg* p = openSearch(m);
        const int top = p->checkRect(kKorpus).top();
        QWidget* w = field<QWidget>(m, c.field);
        w->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(m->inputPanel()->isUp()) << c.field;
        // Shifts are given for scale 1 and grow with the scale: for the phone, 79 pixels at scale
        // 1 and 158 at scale 2.
        EXPECT_EQ(top - p->checkRect(kKorpus).top(), c.shift * c.scale) << c.field << c.scale;
        // The korpus field must move by the same amount as its check picture. layout() keeps the
        // unshifted position, so the shift is subtracted from it here.
        EXPECT_EQ(field<QWidget>(m, "searchKorpus")->y(),
                  p->layout().field[kKorpus].y() - c.shift * c.scale);
        // Taking the focus out of the fields lowers the keyboard, and the form has to return to
        // exactly where it was.
        p->window()->setFocus();
        QApplication::processEvents();
        EXPECT_FALSE(m->inputPanel()->isUp());
        EXPECT_EQ(p->checkRect(kKorpus).top(), top) << c.field;
    }
}

// Whatever field gets the focus, it stays inside the part of the form that
// the keyboard leaves visible, at both scales and orientations.
TEST_F(SearchPageTest, TheFocusedFieldStaysAboveTheKeyboard) {
    const char* const fields[] = {
        "searchStreet", "searchHouse",  "searchKorpus",    "searchOffice", "searchMetro",
        "searchPhone",  "searchRubric", "searchSubrubric", "searchBrand",  "searchKeywords"};
    for (const int scale : {1, 2}) {
        for (const bool landscape : {false, true}) {
            CGuiHarness harness;
            fillSearchPageCity(harness.city());
            CVMDlg* m = harness.start(scale, landscape);
            m->inputPanel()->setOpensOnFocus(true);
            CSearchDlg* p = openSearch(m);
            // The fields are visited in one running dialog, so each focus change starts from the
            // form position that the previous field left behind.
            for (const char* name : fields) {
                SCOPED_TRACE(testing::Message()
                             << name << " s" << scale << (landscape ? "l" : "p"));
                QWidget* w = field<QWidget>(m, name);
                w->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                ASSERT_TRUE(m->inputPanel()->isUp());
                // The keyboard's top edge is converted through global coordinates into those of
                // the page window, to be comparable with the field's own position.
                const int keyboardTop =
                    p->window()->mapFromGlobal(m->inputPanel()->mapToGlobal(QPoint(0, 0))).y();
                EXPECT_GE(w->y(), 0);
                // QRect::bottom() is the last row inside the rectangle, hence the -1: a field at y
                // 100 with height 20 has bottom 119 and just fits above a keyboard that starts at
                // 120.
                EXPECT_LE(w->geometry().bottom(), keyboardTop - 1);
            }
        }
    }
}

// The first tap on an unchecked list checks it, raises the keyboard, moves
// the form and opens the list below the control where it now is.
TEST_F(SearchPageTest, AListOpensOnTheFirstTap) {
    for (const bool landscape : {false, true}) {
        for (const char* name : {"searchMetro", "searchStreet", "searchBrand"}) {
            SCOPED_TRACE(testing::Message() << name << (landscape ? " landscape" : " portrait"));
            CGuiHarness harness;
            fillSearchPageCity(harness.city());
            CVMDlg* m = harness.start(1, landscape);
            m->inputPanel()->setOpensOnFocus(true);
            CSearchDlg* p = openSearch(m);
            auto* list = field<CTypeAheadCombo>(m, name);
            // Where the brand row lies beyond the first page, the form is turned one page on
            // before the tap, whichever of the three lists is being tested.
            if (p->checkRect(kBrand).top() > p->layout().page)
                field<QScrollBar>(m, "searchScrollBar")
                    ->triggerAction(QAbstractSlider::SliderPageStepAdd);
            QApplication::processEvents();
            // The arrow at the right end of the control.
            QTest::mouseClick(list, Qt::LeftButton, {},
                              QPoint(list->width() - 4, list->height() / 2));
            QApplication::processEvents();
            EXPECT_EQ(list->checkFlag().value(), 1);
            // Null when no list has opened, so it is asserted before its geometry is used.
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_TRUE(popup);
            // Both edges are read after the tap, when the form has already moved. The popup must
            // touch the control where it is now: its first row at the control's lower edge or, if
            // it opens upwards, its last row just above the control's top.
            const QPoint below = list->mapToGlobal(QPoint(0, list->height()));
            const QPoint above = list->mapToGlobal(QPoint(0, 0));
            EXPECT_TRUE(popup->geometry().top() == below.y() ||
                        popup->geometry().bottom() == above.y() - 1)
                << popup->geometry().top() << " " << below.y();
            // The active popup is looked up for the whole application, so this one is closed
            // before the next round looks for its own.
            popup->close();
        }
    }
}

// An open list shows whole rows, each as tall as its text needs.
TEST_F(SearchPageTest, ListRowsFitTheirText) {
    for (const int scale : {1, 2}) {
        for (const bool landscape : {false, true}) {
            CGuiHarness harness;
            fillSearchPageCity(harness.city());
            CVMDlg* m = harness.start(scale, landscape);
            openSearch(m);
            for (const char* name : {"searchStreet", "searchMetro", "searchSubrubric"}) {
                SCOPED_TRACE(testing::Message()
                             << name << " s" << scale << (landscape ? "l" : "p"));
                auto* list = field<CTypeAheadCombo>(m, name);
                list->showPopup();
                QAbstractItemView* view = list->view();
                ASSERT_TRUE(view->isVisible());
                // The first row stands for the others: the checks below take its height as the
                // height of each row.
                const int row = view->visualRect(view->model()->index(0, 0)).height();
                // The font's own metrics understate the Tahoma clone's cell.
                EXPECT_GE(row, qCeil(CAppFonts::cellHeight(list->font())) + 2 * scale);
                // No remainder means that the visible area ends on a row boundary and no row is
                // cut off.
                EXPECT_EQ(view->viewport()->height() % row, 0);
                // At least two rows are visible, or as many as the list has if there are fewer.
                EXPECT_GE(view->viewport()->height() / row, std::min(list->count(), 2));
                list->hidePopup();
            }
        }
    }
}

// Scroll positions count from 1, so the form is moved up by position - 1. A single step already
// turns a whole page: from 1 to 269, which moves the rubric field from y 323 to 55.
TEST_F(SearchPageTest, ScrollsByWholePages) {
    start();
    auto* bar = f<QScrollBar>("searchScrollBar");
    const int top = page->checkRect(kRubric).top();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(page->scrollPosition(), 269);
    EXPECT_EQ(page->checkRect(kRubric).top(), top - 268);
    EXPECT_EQ(f<QWidget>("searchRubric")->y(), 323 - 268);
    // A second step forward stays at 269, since that is the end of the range.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(page->scrollPosition(), 269);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(page->scrollPosition(), 1);
    EXPECT_EQ(page->checkRect(kRubric).top(), top);
}

TEST_F(SearchPageTest, LandscapeDoesNotDrawTheContactCaption) {
    // Counts the pixels darker than grey level 100. QRect's right() and bottom() still belong to
    // the rectangle, so both loops include them.
    auto inkIn = [](const QImage& img, const QRect& r) {
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                dark += qGray(img.pixel(x, y)) < 100;
        return dark;
    };
    start();
    // Inside the page area, which starts below the title strip.
    const QRect caption = QRect(62, 60, 48, 4).translated(0, 26);
    // In portrait the caption's place must contain ink. This shows that inkIn can find the caption
    // at all, without which the zero in landscape would mean little.
    EXPECT_GT(inkIn(h.grab(), QRect(20, 62, 150, 10).translated(0, 26)), 0);
    // Turns the dialog while it runs, so the open page has to lay itself out again.
    main->setLandscape(true);
    QApplication::processEvents();
    EXPECT_TRUE(page->layout().landscape);
    EXPECT_EQ(inkIn(h.grab(), caption), 0);
    EXPECT_EQ(f<QWidget>("searchStreet")->x(), 160);
    h.saveArtifact("search_page_landscape");
}

TEST_F(SearchPageTest, KeywordCompletionAsTyped) {
    start();
    auto* kw = f<CZVKeyWordEdit>("searchKeywords");
    kw->setFocus();
    // After "ба" the field proposes the rest of "банк", while the caret stays behind the two typed
    // letters. The next letter replaces the proposed rest, which is how "р" later gives "бар".
    typeText(kw, "б");
    typeText(kw, "а");
    EXPECT_EQ(kw->text(), "банк");
    EXPECT_EQ(kw->cursorPosition(), 2);
    typeText(kw, "н");
    EXPECT_EQ(kw->cursorPosition(), 3);
    // Removes the typed "н" together with the proposed "к", leaving "ба" and not "бан".
    QTest::keyClick(kw, Qt::Key_Backspace);
    EXPECT_EQ(kw->text(), "ба");
    EXPECT_EQ(kw->cursorPosition(), 2);
    typeText(kw, "р");
    EXPECT_EQ(kw->text(), "бар");

    kw->clear();
    // Completion works on the keyword under the caret only.
    typeText(kw, "бар; ба");
    EXPECT_EQ(kw->text(), "бар; банк");
    // Seven characters were typed, "бар; ба"; the proposed "нк" lies after the caret, and Delete
    // then removes it.
    EXPECT_EQ(kw->cursorPosition(), 7);
    QTest::keyClick(kw, Qt::Key_Delete);
    EXPECT_EQ(kw->text(), "бар; ба");

    // "%" and "*" are never typed in.
    typeText(kw, "%*");
    EXPECT_EQ(kw->text(), "бар; ба");

    // With m_useAutoSub at 0 nothing is proposed, so the text is exactly what was typed.
    main->settings().m_useAutoSub = 0;
    kw->clear();
    typeText(kw, "ба");
    EXPECT_EQ(kw->text(), "ба");
    kw->setCursorPosition(1);
    QTest::keyClick(kw, Qt::Key_Delete);
    EXPECT_EQ(kw->text(), "б");
    main->settings().m_useAutoSub = 1;
}

// The keyword field under the keys a user presses. Each step is a typed text
// or a key; the field starts as given, with its caret or selection.
TEST_F(SearchPageTest, KeywordFieldKeys) {
    enum Key { kNone, kBackspace, kDelete, kSelectAll };
    struct Step {
        const char* typed; // nullptr: press key
        Key key;
    };
    // One round: the starting text and caret or selection, the steps, then the expected text and
    // caret.
    struct Case {
        const char* name;
        const char* start;
        int selStart; // caret when selLength is 0
        int selLength;
        std::vector<Step> steps;
        const char* text;
        int caret;
    };
    // Positions count characters from 0. In "банкомат; кафе" the selection 4, 4 covers "омат"; in
    // "бар; кафе; банк" the selection 3, 6 covers "; кафе". Without a selection, Delete cuts
    // everything after the caret, later keywords included: "бар; кафе" with the caret at 2 becomes
    // "ба". In "кафе б" the space does not start a new keyword, so the "б" gets no proposal.
    const Case cases[] = {
        {"typing completes after the caret", "", 0, 0, {{"ба", kNone}}, "банк", 2},
        {"a later word is never proposed", "", 0, 0, {{"кафе б", kNone}}, "кафе б", 6},
        {"Backspace takes the letter and the proposal",
         "",
         0,
         0,
         {{"бан", kNone}, {nullptr, kBackspace}},
         "ба",
         2},
        {"Delete cuts after the caret", "бар; кафе", 2, 0, {{nullptr, kDelete}}, "ба", 2},
        {"select all then Backspace empties the field",
         "бар; кафе",
         0,
         0,
         {{nullptr, kSelectAll}, {nullptr, kBackspace}},
         "",
         0},
        {"select all then Delete empties the field",
         "бар; кафе",
         0,
         0,
         {{nullptr, kSelectAll}, {nullptr, kDelete}},
         "",
         0},
        {"Backspace removes just the selection",
         "банкомат; кафе",
         4,
         4,
         {{nullptr, kBackspace}},
         "банк; кафе",
         4},
        {"Delete removes just the selection",
         "бар; кафе; банк",
         3,
         6,
         {{nullptr, kDelete}},
         "бар; банк",
         3},
        {"typing after a deleted selection completes again",
         "банкомат",
         2,
         6,
         {{nullptr, kBackspace}, {"н", kNone}},
         "банк",
         3},
        {"a Backspace at the start changes nothing, the next letter completes",
         "",
         0,
         0,
         {{nullptr, kBackspace}, {"б", kNone}},
         "банк",
         1},
    };
    start();
    auto* kw = f<CZVKeyWordEdit>("searchKeywords");
    kw->setFocus();
    QApplication::processEvents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds share one field, so setText replaces whatever the previous round left in it.
        kw->setText(QString::fromUtf8(c.start));
        if (c.selLength > 0)
            kw->setSelection(c.selStart, c.selLength);
        else
            kw->setCursorPosition(c.selStart);
        for (const Step& step : c.steps) {
            if (step.typed)
                typeText(kw, QString::fromUtf8(step.typed));
            else if (step.key == kBackspace)
                QTest::keyClick(kw, Qt::Key_Backspace);
            else if (step.key == kDelete)
                QTest::keyClick(kw, Qt::Key_Delete);
            else
                QTest::keyClick(kw, Qt::Key_A, Qt::ControlModifier);
        }
        EXPECT_EQ(kw->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(kw->cursorPosition(), c.caret);
    }
}

// Escape in an open drop-down list closes the list and nothing more.
TEST_F(SearchPageTest, EscapeInAnOpenListClosesOnlyTheList) {
    start();
    // With no list open, Escape is the Back key.
    QTest::keyClick(page->window(), Qt::Key_Escape);
    // Sets the baseline: on the page itself the same key leads back to the start page. Staying on
    // the search page further down therefore means that the open list took the key.
    ASSERT_EQ(main->currentPage(), static_cast<CPage*>(main->startPage()));
    page = openSearch(main);
    for (const char* name :
         {"searchStreet", "searchMetro", "searchRubric", "searchSubrubric", "searchBrand"}) {
        SCOPED_TRACE(name);
        auto* list = f<CTypeAheadCombo>(name);
        // The list is opened from the form, as a tap on its arrow does.
        page->window()->setFocus();
        list->showPopup();
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_TRUE(popup);
        // The key goes to the focused widget, as a real key press would, and to the popup itself
        // if nothing has the focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : popup;
        QTest::keyClick(target, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(QApplication::activePopupWidget());
        EXPECT_EQ(main->currentPage(), static_cast<CPage*>(page));
    }
}

TEST_F(SearchPageTest, ListsSelectByTheTypedCharacters) {
    start();
    auto* metro = f<CZVComboBox>("searchMetro");
    metro->setFocus();
    // Typed letters build up a prefix and case does not matter: "а" finds Автово, "ад"
    // Адмиралтейская. "адж" fits no station, so the choice stays and the prefix starts over.
    typeText(metro, "а");
    EXPECT_EQ(metro->currentText(), "Автово");
    typeText(metro, "д");
    EXPECT_EQ(metro->currentText(), "Адмиралтейская");
    typeText(metro, "ж");
    EXPECT_EQ(metro->currentText(), "Адмиралтейская");
    EXPECT_TRUE(metro->typeAhead().prefix().isEmpty());

    // The street's edit part shows the chosen street with the typed part
    // highlighted; typing never writes into it.
    auto* street = f<CZVComboBox>("searchStreet");
    street->setFocus();
    // The highlight covers the matching part of the street's own spelling, so "нЕ" shows as "Не".
    // Backspace then shortens the typed prefix by one letter without changing the chosen street.
    typeText(street->lineEdit(), "нЕ");
    EXPECT_EQ(street->currentText(), "Невский пр.");
    EXPECT_EQ(street->lineEdit()->selectedText(), "Не");
    QTest::keyClick(street->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(street->lineEdit()->selectedText(), "Н");
    EXPECT_EQ(street->currentText(), "Невский пр.");
}

TEST_F(SearchPageTest, PhoneFieldTakesDigitsBracketsAndDotsOnly) {
    start();
    auto* phone = f<CZVColorEdit>("searchPhone");
    phone->setFocus();
    // The hyphen, the Latin "a" and the Cyrillic "б" are dropped one by one, and the characters
    // around them still get in.
    typeText(phone, "(812)3-4a5.б");
    EXPECT_EQ(phone->text(), "(812)345.");
    auto* house = f<CZVColorEdit>("searchHouse");
    // The house field is narrower than the phone field: it refuses the bracket as well as the
    // letter.
    typeText(house, "7а(");
    EXPECT_EQ(house->text(), "7");
}

TEST_F(SearchPageTest, FindWithoutChecksOrValuesExplains) {
    start();
    main->onCommand(ID_SEARCH_FIND);
    // Checks the office but leaves it empty, so the second search gets past the first message and
    // stops at the one about values.
    tapCheck(page, kOffice);
    main->onCommand(ID_SEARCH_FIND);
    EXPECT_EQ(h.boxes().texts(), QStringList({"Для поиска не отмечено ни одно поле",
                                              "Для поиска не заполнено ни одно поле"}));
    EXPECT_EQ(h.boxes().asked()[0].icon, IMessageBox::Exclamation);
    EXPECT_EQ(main->currentPage(), page);
    // Neither attempt got as far as a search, so nothing was added to the history.
    EXPECT_TRUE(page->history().isEmpty());
}

// A selection list that cannot be read is said once, not shown as a city
// without stations; the lists that can be read are filled as ever.
TEST_F(SearchPageTest, AListThatCannotBeReadIsSaid) {
    fillSearchPageCity(h.city());
    // h.start() is called directly because start() would open the page at once, and the table has
    // to be gone before the page reads its lists.
    main = h.start(1, false);
    ASSERT_TRUE(main->db().run("alter table metro_sprav rename to gone;").ok());
    page = openSearch(main);
    const QStringList said = h.boxes().texts();
    // Exactly one box is required, and the check stops the test here so that said[0] below is
    // never read from an empty list.
    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
    EXPECT_TRUE(said[0].startsWith("Списки для поиска не прочитаны: ")) << said[0].toStdString();
    EXPECT_TRUE(entries("searchMetro").isEmpty());
    EXPECT_EQ(entries("searchStreet"), QStringList({"Садовая ул.", "Невский пр."}));
    main->db().rollback();
}
