/*
 * Drives the search form in the main window from filling the fields, through the find command, to
 * the result list and back. SetUp fills the city, starts the window and opens the form; the
 * helpers then enter criteria as a user would, and shownIds() reads the result from the list's
 * model. One test runs the same criteria through the query program and expects the same rows in
 * the same order. The others follow the page's history, where a search adds an entry, Back or
 * restoreFromHistory() brings the latest one back, and going home empties it.
 */
#include "SearchPageSupport.h"
#include "listing/DbZapis.h"
#include "listing/ListModel.h"
#include "results/ListCtrlDlg.h"
#include "search/SearchComboBox.h"
#include "search/SearchEdit.h"
#include "search/ZVColorEdit.h"
#include "search/ZVComboBox.h"
#include "search/ZVKeyWordEdit.h"
#include "shell/CommandIds.h"
#include "start/StartDlg.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

using namespace CommandIds;
using namespace SearchIds;

namespace {

class SearchFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The city is filled before the window starts, so the form's lists can offer its streets,
        // metro stations, rubrics and brands.
        fillSearchPageCity(h.city());
        main = h.start();
        page = openSearch(main);
    }
    template <typename T> T* f(const char* name) { return field<T>(main, name); }
    // Picks an entry by its exact text. A missing entry fails the test, but the ASSERT leaves only
    // this helper, so the caller carries on with its next step.
    void choose(const char* name, const QString& text) {
        auto* list = f<CTypeAheadCombo>(name);
        list->setFocus();
        const int i = list->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        list->setCurrentIndex(i);
        // setCurrentIndex() does not emit activated(), which Qt sends for a user's choice, so it
        // is emitted by hand.
        emit list->activated(i);
    }
    void type(const char* name, const QString& text) {
        QWidget* w = f<QWidget>(name);
        w->setFocus();
        typeText(w, text);
    }
    // Every criterion checked and filled.
    void fillEverything() {
        type("searchName", "Ромашка");
        choose("searchStreet", "Садовая ул.");
        type("searchHouse", "7");
        type("searchKorpus", "2");
        type("searchOffice", "15");
        choose("searchMetro", "Адмиралтейская");
        type("searchPhone", "(812)3456");
        choose("searchRubric", "Кафе");
        choose("searchSubrubric", "Кофейни");
        choose("searchBrand", "Шоколадница");
        // A tap into the field checks it; the text is set whole, past the
        // completion.
        f<CZVKeyWordEdit>("searchKeywords")->setFocus(Qt::MouseFocusReason);
        f<CZVKeyWordEdit>("searchKeywords")->setText("кафе");
        QApplication::processEvents();
    }
    // The name field, also while it waits outside any window.
    QString nameText() { return qobject_cast<QLineEdit*>(page->form().control(kName))->text(); }
    // Keeps the order of the model's rows, so comparing two such lists checks the sorting as well
    // as the contents.
    QStringList shownIds() const {
        QStringList ids;
        for (const CDbZapis& z : main->listModel().rows().fullRows())
            ids << QString::number(z.filialId());
        return ids;
    }

    CGuiHarness h;
    CVMDlg* main = nullptr;
    CSearchDlg* page = nullptr;
};

} // namespace

TEST_F(SearchFlowTest, EveryCriterionFindsTheRowsOfTheQueryTool) {
    fillEverything();
    for (int c : page->checks())
        EXPECT_EQ(c, 1);
    main->onCommand(ID_SEARCH_FIND);
    ASSERT_EQ(main->currentPage(), main->listPage());
    EXPECT_EQ(main->listPage()->returnPage(), page);
    EXPECT_EQ(page->history().size(), 1);
    const QStringList shown = shownIds();

    QProcess tool;
    // The same criteria as in fillEverything(), except that the tool takes ids where the form
    // takes names: street 101 is "Садовая ул.", metro 2 is "Адмиралтейская", rubric 12 is "Кафе",
    // subrubric 50 is "Кофейни" and brand 70 is "Шоколадница".
    tool.start(QStringLiteral(ZORVIK_QUERY_BIN),
               {"--db",        QDir(h.env().dataDir()).filePath("test.db"),
                "--data-dir",  h.env().dataDir(),
                "--name",      "Ромашка",
                "--street",    "101",
                "--house",     "7",
                "--korpus",    "2",
                "--office",    "15",
                "--metro",     "2",
                "--phone",     "(812)3456",
                "--rubric",    "12",
                "--subrubric", "50",
                "--brand",     "70",
                "--keywords",  "кафе"});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    QStringList expected;
    // section() counts from zero, so field 2 is the third column, the filial id. Skipping empty
    // parts drops the piece after the last line break.
    for (const QString& line :
         QString::fromUtf8(tool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        expected << line.section('\t', 2, 2);
    EXPECT_EQ(shown, expected);
    // The fixed ids guard against both sides being wrong alike, for instance both empty.
    EXPECT_EQ(shown, QStringList({"2", "1"}));
}

TEST_F(SearchFlowTest, BackFromTheListShowsTheFormAsItWas) {
    fillEverything();
    // Two keywords with their separator, to show that the whole text comes back and not just one
    // keyword.
    f<CZVKeyWordEdit>("searchKeywords")->setText("кафе; бар");
    main->onCommand(ID_SEARCH_FIND);
    ASSERT_EQ(main->currentPage(), main->listPage());

    main->back();
    ASSERT_EQ(main->currentPage(), page);
    EXPECT_EQ(f<CSearchEdit>("searchName")->text(), "Ромашка");
    EXPECT_EQ(f<CZVKeyWordEdit>("searchKeywords")->text(), "кафе; бар");
    EXPECT_EQ(f<CTypeAheadCombo>("searchStreet")->currentText(), "Садовая ул.");
    EXPECT_EQ(f<CTypeAheadCombo>("searchSubrubric")->currentText(), "Кофейни");
    EXPECT_EQ(f<CTypeAheadCombo>("searchBrand")->currentText(), "Шоколадница");
    EXPECT_EQ(f<CZVColorEdit>("searchPhone")->text(), "(812)3456");
    for (int c : page->checks())
        EXPECT_EQ(c, 1);
}

TEST_F(SearchFlowTest, HistoryGivesBackEachSearchInTurn) {
    type("searchName", "Ромашка");
    f<CZVKeyWordEdit>("searchKeywords")->setText("кафе");
    main->onCommand(ID_SEARCH_FIND);
    // "Поиск" from the list, a second search.
    main->onCommand(ID_OPEN_SEARCH);
    ASSERT_EQ(main->currentPage(), page);
    f<CSearchEdit>("searchName")->setText("Ландыш");
    f<CZVKeyWordEdit>("searchKeywords")->setText("бар");
    main->onCommand(ID_SEARCH_FIND);
    ASSERT_EQ(page->history().size(), 2);

    // The latest search comes back first. It was opened from the list, so its return page is the
    // list; the earlier one was opened from the start page and returns there.
    page->restoreFromHistory();
    EXPECT_EQ(nameText(), "Ландыш");
    EXPECT_EQ(page->returnPage(), main->listPage());
    page->restoreFromHistory();
    EXPECT_EQ(nameText(), "Ромашка");
    EXPECT_EQ(page->returnPage(), static_cast<CPage*>(main->startPage()));
    // The list page is still current here, so the form is put on screen before its keyword field
    // is read.
    main->switchPage(main->currentPage(), page);
    EXPECT_EQ(page->form().keywords()->text(), "кафе");
    // An empty history leaves the form alone.
    page->restoreFromHistory();
    EXPECT_EQ(nameText(), "Ромашка");

    // Adds an entry to the history first, so that the check after ID_HOME shows it being emptied.
    main->onCommand(ID_SEARCH_FIND);
    main->onCommand(ID_HOME);
    EXPECT_TRUE(page->history().isEmpty());
}

TEST_F(SearchFlowTest, BackWalksTwoSearchesInTurn) {
    type("searchName", "Ромашка");
    main->onCommand(ID_SEARCH_FIND);
    main->onCommand(ID_OPEN_SEARCH);
    ASSERT_EQ(main->currentPage(), page);
    f<CSearchEdit>("searchName")->setText("Ландыш");
    main->onCommand(ID_SEARCH_FIND);
    ASSERT_EQ(main->currentPage(), main->listPage());

    // Back from the second list shows the second form, and Back from the
    // first list the first one.
    main->back();
    // The way forward was form, list, form, list. Three Back steps undo it: the form with
    // "Ландыш", the first list, then the form with "Ромашка".
    ASSERT_EQ(main->currentPage(), page);
    EXPECT_EQ(nameText(), "Ландыш");
    main->back();
    ASSERT_EQ(main->currentPage(), main->listPage());
    main->back();
    ASSERT_EQ(main->currentPage(), page);
    EXPECT_EQ(nameText(), "Ромашка");
}
