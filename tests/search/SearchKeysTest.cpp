#include "SearchPageSupport.h"
#include "TestEnv.h"
#include "platform/InputPanel.h"
#include "results/ListCtrlDlg.h"
#include "search/SearchEdit.h"
#include "search/TypeAheadCombo.h"
#include "search/ZVColorEdit.h"
#include "shell/MenuStrip.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSettings>
#include <gtest/gtest.h>

using namespace SearchIds;

// The search form by the keyboard alone, on the real main window.

namespace {

// The form's fields from the top of the screen down, as Tab visits them.
const char* const kTopDown[] = {"searchName",      "searchStreet", "searchHouse",   "searchKorpus",
                                "searchOffice",    "searchMetro",  "searchPhone",   "searchRubric",
                                "searchSubrubric", "searchBrand",  "searchKeywords"};

class SearchKeysTest : public ::testing::Test {
protected:
    CVMDlg* start(int scale = 1, bool landscape = false) {
        fillSearchPageCity(h.city());
        main = h.start(scale, landscape);
        page = openSearch(main);
        return main;
    }
    template <typename T> T* f(const char* name) { return field<T>(main, name); }
    // The field that has the focus, by its name; "" for anything else.
    QString focused() const {
        for (const char* name : kTopDown) {
            QWidget* w = field<QWidget>(main, name);
            QWidget* focus = QApplication::focusWidget();
            if (w && focus && (w == focus || w->isAncestorOf(focus)))
                return QString::fromLatin1(name);
        }
        return {};
    }
    // A key pressed and released where the focus is, as a user's key goes.
    static void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyPress(QApplication::focusWidget(), static_cast<Qt::Key>(k), modifiers);
        QTest::keyRelease(QApplication::focusWidget(), static_cast<Qt::Key>(k), modifiers);
        QApplication::processEvents();
    }
    bool noneChecked() const {
        for (int c : page->checks())
            if (c)
                return false;
        return true;
    }

    CGuiHarness h;
    CVMDlg* main = nullptr;
    CSearchDlg* page = nullptr;
};

} // namespace

// Enter in every field runs the search as "Найти" does, and the Enter that
// ran it does not go on to open a card from the list.
TEST_F(SearchKeysTest, EnterInEveryFieldSearches) {
    start();
    typeText(f<QWidget>("searchName"), QStringLiteral("Ромашка"));
    for (const char* name : kTopDown) {
        SCOPED_TRACE(name);
        ASSERT_EQ(main->currentPage(), page);
        f<QWidget>(name)->setFocus(Qt::TabFocusReason);
        const qsizetype searches = page->history().size();
        key(Qt::Key_Return);
        ASSERT_EQ(main->currentPage(), main->listPage());
        EXPECT_EQ(page->history().size(), searches + 1);
        EXPECT_FALSE(main->listPage()->swallowingEnter());
        main->back();
    }
    // The keypad's Enter is the same key.
    f<QWidget>("searchPhone")->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(main->currentPage(), main->listPage());
}

// An open drop-down takes the first Enter as the choice of its row; the
// second Enter searches.
TEST_F(SearchKeysTest, FirstEnterChoosesInAnOpenListSecondSearches) {
    start();
    auto* metro = f<CTypeAheadCombo>("searchMetro");
    metro->setFocus(Qt::TabFocusReason);
    metro->showPopup();
    QApplication::processEvents();
    ASSERT_TRUE(metro->view()->isVisible());
    QTest::keyClick(metro->view(), Qt::Key_Down);
    QTest::keyClick(metro->view(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(metro->view()->isVisible());
    EXPECT_EQ(main->currentPage(), page);
    EXPECT_GE(metro->currentIndex(), 0);
    EXPECT_EQ(page->checks()[kMetro], 1);
    key(Qt::Key_Return);
    EXPECT_EQ(main->currentPage(), main->listPage());
}

// Enter with nothing checked says so, as "Найти" does, and stays.
TEST_F(SearchKeysTest, EnterWithNothingCheckedExplains) {
    start();
    key(Qt::Key_Return);
    EXPECT_EQ(main->currentPage(), page);
    EXPECT_EQ(h.boxes().texts(), QStringList({"Для поиска не отмечено ни одно поле"}));
}

// The form opens in the name field; Tab goes down the screen and wraps,
// Shift+Tab goes up; every field it reaches is in view and no box gets
// ticked on the way, at both scales and orientations.
TEST_F(SearchKeysTest, TabFollowsTheScreenAndTicksNothing) {
    for (const auto& [scale, landscape] : {std::pair{1, false}, {1, true}, {2, false}, {2, true}}) {
        SCOPED_TRACE(testing::Message() << "s" << scale << (landscape ? "l" : "p"));
        CGuiHarness harness;
        fillSearchPageCity(harness.city());
        main = harness.start(scale, landscape);
        page = openSearch(main);
        ASSERT_EQ(focused(), "searchName");
        QStringList down{focused()};
        for (size_t i = 1; i < std::size(kTopDown) + 1; ++i) {
            key(Qt::Key_Tab);
            down << focused();
            QWidget* w = QApplication::focusWidget();
            const QRect shown = w->geometry();
            if (qobject_cast<QLineEdit*>(w) && w->parentWidget() != page->window())
                continue; // the edit part of a list: the list itself was checked
            EXPECT_GE(w->mapTo(page->window(), QPoint(0, 0)).y(), 0) << down.last().toStdString();
            EXPECT_LE(w->mapTo(page->window(), QPoint(0, shown.height())).y(),
                      page->window()->height())
                << down.last().toStdString();
        }
        QStringList expected;
        for (const char* name : kTopDown)
            expected << QString::fromLatin1(name);
        expected << expected.first();
        EXPECT_EQ(down, expected);
        QStringList up;
        for (size_t i = 0; i < std::size(kTopDown); ++i) {
            key(Qt::Key_Backtab, Qt::ShiftModifier);
            up.prepend(focused());
        }
        expected.removeLast();
        EXPECT_EQ(up, expected);
        EXPECT_TRUE(noneChecked());
        EXPECT_EQ(f<CSearchEdit>("searchName")->colour(), QColor(150, 150, 150));
    }
}

// What ticks a box: typing, a choice, a tap into the field that already has
// the focus; never the focus that Tab or the form's opening brings.
TEST_F(SearchKeysTest, TypingAndTapsTickFocusDoesNot) {
    start();
    struct Case {
        const char* what;
        int criterion;
        std::function<void(CVMDlg*)> act;
    };
    const Case cases[] = {
        {"typed name", kName,
         [](CVMDlg* m) { typeText(field<QWidget>(m, "searchName"), QStringLiteral("Р")); }},
        {"typed house", kHouse,
         [](CVMDlg* m) {
             field<QWidget>(m, "searchHouse")->setFocus(Qt::TabFocusReason);
             key(Qt::Key_7);
         }},
        {"typed street", kStreet,
         [](CVMDlg* m) {
             field<QWidget>(m, "searchStreet")->setFocus(Qt::TabFocusReason);
             typeText(QApplication::focusWidget(), QStringLiteral("Н"));
         }},
        {"arrow in a list", kMetro,
         [](CVMDlg* m) {
             field<QWidget>(m, "searchMetro")->setFocus(Qt::TabFocusReason);
             key(Qt::Key_Down);
         }},
        {"tap into the focused field", kKorpus,
         [](CVMDlg* m) {
             QWidget* korpus = field<QWidget>(m, "searchKorpus");
             korpus->setFocus(Qt::TabFocusReason);
             QTest::mouseClick(korpus, Qt::LeftButton, {}, QPoint(5, korpus->height() / 2));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(page->checks()[c.criterion], 0);
        c.act(main);
        QApplication::processEvents();
        EXPECT_EQ(page->checks()[c.criterion], 1);
    }
    EXPECT_EQ(f<CZVColorEdit>("searchHouse")->colour(), QColor(0, 0, 0));
    EXPECT_EQ(f<CTypeAheadCombo>("searchMetro")->colour(), QColor(0, 0, 0));
    // Tab on to the office passes it by unticked.
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "searchOffice");
    EXPECT_EQ(page->checks()[kOffice], 0);
}

// Ctrl+L is "Очистить поля" from any field.
TEST_F(SearchKeysTest, CtrlLClearsTheFields) {
    start();
    typeText(f<QWidget>("searchName"), QStringLiteral("Ромашка"));
    f<QWidget>("searchPhone")->setFocus(Qt::TabFocusReason);
    typeText(QApplication::focusWidget(), QStringLiteral("3456"));
    ASSERT_EQ(page->checks()[kPhone], 1);
    key(Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(f<QLineEdit>("searchName")->text().isEmpty());
    EXPECT_TRUE(f<QLineEdit>("searchPhone")->text().isEmpty());
    EXPECT_TRUE(noneChecked());
    EXPECT_EQ(main->currentPage(), page);
}

// Ctrl+O flips "Открыто сейчас" from any field, and leaves the fields alone.
TEST_F(SearchKeysTest, CtrlOFlipsOpenNow) {
    start();
    typeText(f<QWidget>("searchName"), QStringLiteral("Ромашка"));
    ASSERT_FALSE(page->openNow());
    key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(page->openNow());
    EXPECT_EQ(f<QLineEdit>("searchName")->text(), QStringLiteral("Ромашка"));
    EXPECT_EQ(page->checks()[kName], 1);
    key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_FALSE(page->openNow());
}

// Back from the list, the form opens in the field last used, in view.
TEST_F(SearchKeysTest, ReopensInTheFieldLastUsed) {
    start();
    QWidget* keywords = f<QWidget>("searchKeywords");
    keywords->setFocus(Qt::MouseFocusReason);
    typeText(keywords, QStringLiteral("ф"));
    key(Qt::Key_Return);
    ASSERT_EQ(main->currentPage(), main->listPage());
    EXPECT_EQ(page->lastField(), kKeywords);
    main->back();
    // The keyword field of the window before goes only at a deferred delete.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ASSERT_EQ(main->currentPage(), page);
    EXPECT_EQ(page->lastField(), kKeywords);
    EXPECT_EQ(focused(), "searchKeywords");
    keywords = f<QWidget>("searchKeywords");
    EXPECT_GE(keywords->y(), 0);
    EXPECT_LE(keywords->geometry().bottom(), page->window()->height());
}

// The on-screen keyboard: not on a desktop's focus unless asked; asked, it
// comes in the layout of the field's text, digits for house and telephone,
// and Latin for a directory written in Latin letters.
TEST_F(SearchKeysTest, TheKeyboardComesWhereAskedInTheTextsLayout) {
    {
        start();
        f<QWidget>("searchHouse")->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        EXPECT_FALSE(main->inputPanel()->isUp());
        // Its button still brings it.
        main->inputPanel()->toggle();
        EXPECT_TRUE(main->inputPanel()->isUp());
    }
    struct Case {
        const char* what;
        bool latinDirectory;
        const char* field;
        const char* text;
        CInputPanel::Layout layout;
    };
    const Case cases[] = {
        {"empty name", false, "searchName", "", CInputPanel::Russian},
        {"Latin name", false, "searchName", "Cafe", CInputPanel::Latin},
        {"house", false, "searchHouse", "", CInputPanel::Digits},
        {"phone", false, "searchPhone", "", CInputPanel::Digits},
        {"korpus", false, "searchKorpus", "", CInputPanel::Russian},
        {"Latin directory", true, "searchKeywords", "", CInputPanel::Latin},
        {"Cyrillic name, Latin directory", true, "searchName", "Кафе", CInputPanel::Russian},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGuiHarness harness;
        fillSearchPageCity(harness.city());
        if (c.latinDirectory)
            harness.city().main(QStringLiteral("update rubrika_sprav set rubrika_name = "
                                               "case rubrika_id when 12 then 'Cafes' "
                                               "else 'Banks' end;"));
        QSettings(harness.env().settingsFile(), QSettings::IniFormat)
            .setValue(QStringLiteral("Global/KeyboardOnFocus"), 1);
        CVMDlg* m = harness.start();
        CSearchDlg* p = openSearch(m);
        p->window()->setFocus();
        auto* edit = field<QLineEdit>(m, c.field);
        edit->setText(QString::fromUtf8(c.text));
        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_TRUE(m->inputPanel()->isUp());
        EXPECT_EQ(m->inputPanel()->layout(), c.layout);
    }
}
