/*
 * Drives the search page inside a running main window and checks what a user would see: lists,
 * check marks, colours, focus, scrolling, typed text and message boxes. The fixture fills the test
 * city, starts the program and opens the page; the tests then act through widgets found by object
 * name or through menu commands. Some tests stop the harness and read the settings file or start
 * again, to see what was stored. The page must be opened before its fields can be looked up.
 */
#include "SearchPageSupport.h"
#include "core/SizeW.h"
#include "platform/InputPanel.h"
#include "platform/SettingsStore.h"
#include "results/ListCtrlDlg.h"
#include "search/SearchComboBox.h"
#include "search/SearchEdit.h"
#include "search/ZVColorEdit.h"
#include "search/ZVComboBox.h"
#include "search/ZVKeyWordEdit.h"
#include "shell/CommandIds.h"

#include <QScrollBar>
#include <gtest/gtest.h>

using namespace CommandIds;
using namespace SearchIds;

namespace {

// Holds one harness for each test. Nothing runs until a test calls start(), so a test may also
// build harnesses of its own.
class SearchPageTest : public ::testing::Test {
protected:
    CVMDlg* start(int scale = 1, bool landscape = false) {
        // The city is filled before the program starts, so the lists the page loads already find
        // their entries.
        fillSearchPageCity(h.city());
        main = h.start(scale, landscape);
        page = openSearch(main);
        return main;
    }
    template <typename T> T* f(const char* name) { return field<T>(main, name); }
    // Returns the texts of a list in their shown order, so a comparison checks the sorting as well
    // as the content.
    QStringList entries(const char* name) {
        QStringList texts;
        auto* list = f<CTypeAheadCombo>(name);
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    }

    CGuiHarness h;
    // Both pointers are set by start(). A test that stops the harness and starts it again has to
    // set them anew before it uses f().
    CVMDlg* main = nullptr;
    CSearchDlg* page = nullptr;
};

// Black is the text colour of a checked criterion, grey that of an unchecked one.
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
    EXPECT_EQ(entries("searchMetro"), QStringList({"Автово", "Адмиралтейская", "Гостиный двор"}));
    EXPECT_EQ(entries("searchRubric"), QStringList({"Банки", "Кафе"}));
    // While no rubric is checked, each entry carries its rubric after a colon, which tells apart
    // entries from different rubrics.
    EXPECT_EQ(entries("searchSubrubric"),
              QStringList({"Ипотека : Банки", "Кофейни : Кафе", "Пиццерии : Кафе"}));
    EXPECT_EQ(entries("searchBrand"), QStringList({"Сбер : Банки", "Шоколадница : Кафе"}));
    // -1 means that nothing is chosen, although the list has entries.
    EXPECT_EQ(f<CTypeAheadCombo>("searchMetro")->currentIndex(), -1);
    EXPECT_EQ(f<CSearchEdit>("searchName")->colour(), kGrey);
    h.saveArtifact("search_page_portrait");
}

TEST_F(SearchPageTest, CheckPictureTogglesTheCriterionAndTheFocus) {
    start();
    auto* house = f<CZVColorEdit>("searchHouse");
    // The first tap checks the criterion and moves the focus into its field; the second undoes
    // both.
    tapCheck(page, kHouse);
    EXPECT_EQ(page->checks()[kHouse], 1);
    EXPECT_TRUE(house->hasFocus());
    EXPECT_EQ(house->colour(), kBlack);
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
    // Each round moves the focus on, and the earlier fields must stay checked: the name, focused
    // first, is still black after the loop.
    for (const auto& [criterion, name] : fields) {
        QWidget* w = f<QWidget>(name);
        w->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(page->checks()[criterion], 1) << name;
    }
    EXPECT_EQ(f<CSearchEdit>("searchName")->colour(), kBlack);
    EXPECT_EQ(f<CTypeAheadCombo>("searchMetro")->colour(), kBlack);
    // The house was not in the table, so its check shows that focusing the other fields does not
    // spill over to it.
    EXPECT_EQ(page->checks()[kHouse], 0);
}

TEST_F(SearchPageTest, RubricCheckReloadsSubrubricsAndBrands) {
    start();
    auto* rubric = f<CSearchComboBox>("searchRubric");
    // The rubric is chosen before it is checked, so the tap has a choice to filter the two
    // dependent lists by.
    rubric->setCurrentIndex(rubric->findText("Кафе"));
    tapCheck(page, kRubric);
    EXPECT_EQ(page->checks()[kRubric], 1);
    EXPECT_TRUE(rubric->hasFocus());
    // With the rubric fixed, the entries lose their suffix: "Кофейни : Кафе" becomes "Кофейни".
    EXPECT_EQ(entries("searchSubrubric"), QStringList({"Кофейни", "Пиццерии"}));
    EXPECT_EQ(entries("searchBrand"), QStringList({"Шоколадница"}));

    // Choosing another rubric by typing reloads them for it.
    typeText(rubric, "Б");
    EXPECT_EQ(rubric->currentText(), "Банки");
    EXPECT_EQ(entries("searchSubrubric"), QStringList({"Ипотека"}));

    tapCheck(page, kRubric);
    EXPECT_EQ(page->checks()[kRubric], 0);
    // Without the check the filter is gone: entries of both rubrics are back, with their suffixes.
    EXPECT_EQ(entries("searchSubrubric"),
              QStringList({"Ипотека : Банки", "Кофейни : Кафе", "Пиццерии : Кафе"}));
    EXPECT_EQ(rubric->colour(), kGrey);
}

TEST_F(SearchPageTest, ClearFieldsThenExitStoresEmptyTextsAndNoChoices) {
    start();
    f<CSearchEdit>("searchName")->setFocus();
    typeText(f<CSearchEdit>("searchName"), "Ромашка");
    f<CTypeAheadCombo>("searchMetro")->setCurrentIndex(1);
    // Saving first puts the section into the store, so that the clear command has something to
    // remove.
    page->saveOnExit();
    main->onCommand(ID_CLEAR_FIELDS);
    EXPECT_FALSE(CSettingsStore(h.env().settingsFile()).hasKey("SearchParams"));
    EXPECT_TRUE(f<CSearchEdit>("searchName")->text().isEmpty());
    // Clearing drops the choice but leaves the list's three entries in place.
    EXPECT_EQ(entries("searchMetro").size(), 3);
    main->onCommand(ID_EXIT);
    EXPECT_TRUE(main->hasEnded());
    h.stop();

    // The file is read after the harness has stopped, when the exit has written its values.
    CSettingsStore store(h.env().settingsFile());
    for (const char* name :
         {"OrgName", "OrgHouse", "OrgKorpus", "OrgOffice", "OrgPhone", "OrgKeyWord"})
        EXPECT_EQ(store.readString("SearchParams", name), QString()) << name;
    // Metro had index 1 before the clear, so -1 here shows that the old choice did not come back
    // with the exit.
    for (const char* name : {"OrgStreet", "OrgMetro", "OrgRybrika", "OrgPodrybrika", "OrgBrend"})
        EXPECT_EQ(store.readNumber("SearchParams", name), -1) << name;
    EXPECT_EQ(store.readNumber("SearchChecks", "OrgNameCheck"), 0);
    EXPECT_EQ(store.readNumber("SearchChecks", "OrgKeywordCheck"), 0);
}

TEST_F(SearchPageTest, TheFormIsAsLeftAfterARestart) {
    start();
    const QString longName(150, QChar(u'я'));
    f<CSearchEdit>("searchName")->setText(longName);
    f<CZVKeyWordEdit>("searchKeywords")->setText("кафе; бар");
    f<CTypeAheadCombo>("searchStreet")->setCurrentIndex(1);
    // Index 2 counts in the unfiltered list, whose third entry is "Пиццерии : Кафе"; the text is
    // compared after the restart.
    f<CTypeAheadCombo>("searchSubrubric")->setCurrentIndex(2);
    // Focusing the phone checks it, which gives the last assertion a check that could have been
    // wrongly restored.
    f<CZVColorEdit>("searchPhone")->setFocus();
    main->onCommand(ID_EXIT);
    h.stop();

    // The second run does not open the page, so its empty form must not overwrite the first run's
    // values.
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

// Each case starts a harness of its own, because the scale is fixed at the start; the fixture's
// harness stays idle.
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
        CGuiHarness harness;
        fillSearchPageCity(harness.city());
        CVMDlg* m = harness.start(c.scale);
        CSearchDlg* p = openSearch(m);
        // The check picture of kKorpus serves as the marker for the whole form: its top before
        // focusing minus its top afterwards is the shift.
        const int top = p->checkRect(kKorpus).top();
        QWidget* w = field<QWidget>(m, c.field);
        w->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(m->inputPanel()->isUp()) << c.field;
        // The form moves up by the shift times the scale, so the phone at scale 2 moves it by 79 *
        // 2 = 158 pixels.
        EXPECT_EQ(top - p->checkRect(kKorpus).top(), c.shift * c.scale) << c.field << c.scale;
        // The input widgets must move together with the painted check pictures, hence the
        // comparison with the unshifted layout.
        EXPECT_EQ(field<QWidget>(m, "searchKorpus")->y(),
                  p->layout().field[kKorpus].y() - c.shift * c.scale);
        // Focusing the page's own window takes the focus out of the field, which lowers the panel
        // and puts the form back.
        p->window()->setFocus();
        QApplication::processEvents();
        EXPECT_FALSE(m->inputPanel()->isUp());
        EXPECT_EQ(p->checkRect(kKorpus).top(), top) << c.field;
    }
}

TEST_F(SearchPageTest, ScrollsByWholePages) {
    start();
    auto* bar = f<QScrollBar>("searchScrollBar");
    const int top = page->checkRect(kRubric).top();
    // A single step of the bar moves a whole page. The position starts at 1, so 269 stands for an
    // offset of 268.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(page->scrollPosition(), 269);
    EXPECT_EQ(page->checkRect(kRubric).top(), top - 268);
    EXPECT_EQ(f<QWidget>("searchRubric")->y(), 323 - 268);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // A second step has nowhere to go and leaves the position at the end.
    EXPECT_EQ(page->scrollPosition(), 269);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(page->scrollPosition(), 1);
    // Back at position 1 the picture stands where it was before any scrolling.
    EXPECT_EQ(page->checkRect(kRubric).top(), top);
}

TEST_F(SearchPageTest, LandscapeDoesNotDrawTheContactCaption) {
    // Counts the dark pixels of a rectangle. The bounds are inclusive because QRect::bottom() and
    // right() name the last row and column inside it.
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
    // The portrait strip must contain ink, which also shows that inkIn can see drawn text before a
    // zero is relied on.
    EXPECT_GT(inkIn(h.grab(), QRect(20, 62, 150, 10).translated(0, 26)), 0);
    // The page is turned while open, so the layout is recomputed in place and not built by a fresh
    // start.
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
    typeText(kw, "б");
    typeText(kw, "а");
    // The two typed letters are completed to a whole keyword, while the caret stays behind the
    // typed part, at 2.
    EXPECT_EQ(kw->text(), "банк");
    EXPECT_EQ(kw->cursorPosition(), 2);
    typeText(kw, "н");
    EXPECT_EQ(kw->cursorPosition(), 3);
    QTest::keyClick(kw, Qt::Key_Backspace);
    // Backspace removes the typed "н" together with the completed "к" and does not complete again;
    // otherwise "банк" would come straight back.
    EXPECT_EQ(kw->text(), "ба");
    EXPECT_EQ(kw->cursorPosition(), 2);
    typeText(kw, "р");
    EXPECT_EQ(kw->text(), "бар");

    kw->clear();
    // Completion works on the keyword under the caret only.
    typeText(kw, "бар; ба");
    EXPECT_EQ(kw->text(), "бар; банк");
    // "бар; ба" is seven characters long, so the caret stands right after the typed text.
    EXPECT_EQ(kw->cursorPosition(), 7);
    QTest::keyClick(kw, Qt::Key_Delete);
    EXPECT_EQ(kw->text(), "бар; ба");

    // "%" and "*" are never typed in.
    typeText(kw, "%*");
    EXPECT_EQ(kw->text(), "бар; ба");

    // With the flag at 0 typing adds nothing, and Delete is an ordinary one: with the caret at 1
    // it removes the "а".
    sizeW().m_useAutoSub = 0;
    kw->clear();
    typeText(kw, "ба");
    EXPECT_EQ(kw->text(), "ба");
    kw->setCursorPosition(1);
    QTest::keyClick(kw, Qt::Key_Delete);
    EXPECT_EQ(kw->text(), "б");
    // The flag is switched back on because sizeW() is not part of this fixture and may be read by
    // later tests.
    sizeW().m_useAutoSub = 1;
}

TEST_F(SearchPageTest, ListsSelectByTheTypedCharacters) {
    start();
    auto* metro = f<CZVComboBox>("searchMetro");
    metro->setFocus();
    typeText(metro, "а");
    EXPECT_EQ(metro->currentText(), "Автово");
    typeText(metro, "д");
    EXPECT_EQ(metro->currentText(), "Адмиралтейская");
    typeText(metro, "ж");
    // "адж" and "ж" both begin no entry: the selection stays, but the prefix is forgotten.
    EXPECT_EQ(metro->currentText(), "Адмиралтейская");
    EXPECT_TRUE(metro->typeAhead().prefix().isEmpty());

    // The street's edit part shows the chosen street with the typed part
    // highlighted; typing never writes into it.
    auto* street = f<CZVComboBox>("searchStreet");
    street->setFocus();
    typeText(street->lineEdit(), "нЕ");
    EXPECT_EQ(street->currentText(), "Невский пр.");
    // The highlight shows the entry's own spelling, "Не", and not the typed "нЕ".
    EXPECT_EQ(street->lineEdit()->selectedText(), "Не");
    QTest::keyClick(street->lineEdit(), Qt::Key_Backspace);
    // Backspace shortens the prefix by one letter, and "Н" still leads to the same street.
    EXPECT_EQ(street->lineEdit()->selectedText(), "Н");
    EXPECT_EQ(street->currentText(), "Невский пр.");
}

TEST_F(SearchPageTest, PhoneFieldTakesDigitsBracketsAndDotsOnly) {
    start();
    auto* phone = f<CZVColorEdit>("searchPhone");
    phone->setFocus();
    typeText(phone, "(812)3-4a5.б");
    // The hyphen and both letters are dropped and the rest keeps its order.
    EXPECT_EQ(phone->text(), "(812)345.");
    auto* house = f<CZVColorEdit>("searchHouse");
    typeText(house, "7а(");
    // The house field refuses the bracket too, which the phone field accepts.
    EXPECT_EQ(house->text(), "7");
}

TEST_F(SearchPageTest, FindWithoutChecksOrValuesExplains) {
    start();
    main->onCommand(ID_SEARCH_FIND);
    // Checking an empty field changes the reason: something is marked now, but it holds no value,
    // so the second message appears.
    tapCheck(page, kOffice);
    main->onCommand(ID_SEARCH_FIND);
    EXPECT_EQ(h.boxes().texts(), QStringList({"Для поиска не отмечено ни одно поле",
                                              "Для поиска не заполнено ни одно поле"}));
    EXPECT_EQ(h.boxes().asked()[0].icon, IMessageBox::Exclamation);
    // Both failed searches leave the page open and add nothing to its history.
    EXPECT_EQ(main->currentPage(), page);
    EXPECT_TRUE(page->history().isEmpty());
}
