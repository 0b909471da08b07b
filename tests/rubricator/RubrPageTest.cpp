#include "GuiHarness.h"
#include "app/VMDlg.h"
#include "config/SizeW.h"
#include "controls/BackspaceHook.h"
#include "controls/GrButton.h"
#include "listing/ListState.h"
#include "platform/InputPanel.h"
#include "results/ListCtrlDlg.h"
#include "rubricator/LetterIndex.h"
#include "rubricator/RubrDlg.h"
#include "rubricator/StaticTreeCtrl.h"
#include "rubricator/TreeNode.h"
#include "rubricator/ZVRubrikaEdit.h"
#include "start/StartDlg.h"

#include "platform/AppFonts.h"
#include "rubricator/RubrLayout.h"
#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kPharmacies = 1; // sub-rubrics 11, 12 and the brand 13
constexpr int kCarDealers = 2; // brands only
constexpr int kBanks = 3;      // the nameless placeholder only
constexpr int kRepairs = 4;    // a long name
constexpr int kSoftware = 5;   // a name that starts with a digit

void fillCity(CFixtureCity& c) {
    c.streetPrefix(1, "ул.").street(2, "Садовая", 1);
    for (int id = 1; id <= 4; ++id)
        c.filial({.id = id, .name = QStringLiteral("Фирма %1").arg(id), .streetId = 2});
    c.rubric(kPharmacies, "Аптеки", 2, "А");
    c.subrubric(11, kPharmacies, "Круглосуточные", false, 1);
    c.subrubric(12, kPharmacies, "Ночные", false, 1);
    c.subrubric(13, kPharmacies, "Ригла", true, 1);
    c.inRubric(kPharmacies, 1).inRubric(kPharmacies, 2).inSubrubric(11, 1);
    c.rubric(kCarDealers, "Автосалоны", 1, "А");
    c.subrubric(21, kCarDealers, "Тойота", true, 1).subrubric(22, kCarDealers, "Киа", true, 1);
    c.inRubric(kCarDealers, 3);
    c.rubric(kBanks, "Банки", 1, "Б");
    c.subrubric(30, kBanks, "", false, 1);
    c.inRubric(kBanks, 4);
    c.rubric(kRepairs, "Ремонт и обслуживание бытовой техники", 0, "РОБТ");
    c.subrubric(41, kRepairs, "Холодильники");
    c.rubric(kSoftware, "1С-франчайзи", 0, "1Ф");
    c.subrubric(51, kSoftware, "");
    // Enough rubrics of one letter that the whole tree does not fit.
    for (int i = 0; i < 12; ++i) {
        c.rubric(100 + i, QStringLiteral("Юристы %1").arg(i + 10), 0, "Ю");
        c.subrubric(1000 + i, 100 + i, "");
    }
}

class RubrPageTest : public ::testing::Test {
protected:
    void SetUp() override { fillCity(h.city()); }

    CRubrDlg* open(int scale = 1, bool landscape = false) {
        main = h.start(scale, landscape);
        page()->setReturnPage(main->startPage());
        main->switchPage(main->startPage(), page());
        settle();
        return page();
    }
    void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        if (page()->isShown() && tree())
            tree()->paintNow();
    }
    CRubrDlg* page() const { return main->rubricatorPage(); }
    CStaticTreeCtrl* tree() const { return page()->treeControl(); }
    CTreeNode* rubric(int id) { return page()->tree().findRubric(id); }
    CTreeNode* child(int rubricId, int id) {
        for (CTreeNode* c = rubric(rubricId)->m_firstChild; c; c = c->m_next) {
            if (c->m_id == id)
                return c;
        }
        return nullptr;
    }
    void tapNode(const CTreeNode* node) {
        ASSERT_TRUE(node->m_laidOut);
        QTest::mouseClick(tree(), Qt::LeftButton, {}, node->m_hitRect.center());
        settle();
    }
    void tapPage(const QPoint& pt) {
        QTest::mouseClick(page()->window(), Qt::LeftButton, {}, pt);
        settle();
    }
    // The middle of a letter cell by the page's own hit rule.
    QPoint letterCell(int letter) const {
        const CRubrLayout& l = page()->layout();
        if (letter >= CLetterIndex::kFirstRight) {
            const int row = (letter - 13) / 2;
            const int x = l.rightColumn.left() + (letter % 2 ? 2 : l.rightColumn.width() - 3);
            return {x, l.rightRowsTop + row * l.rightRowHeight + l.rightRowHeight / 2};
        }
        const int row = (letter - 1) / 2;
        const int x = letter % 2 ? 2 : l.leftColumn.width() - 3;
        return {x, l.leftRowsTop + row * l.leftRowHeight + l.leftRowHeight / 2};
    }
    void command(int id) {
        main->onCommand(id);
        settle();
    }
    CZVRubrikaEdit* edit() const { return page()->edit(); }
    void focusEdit() {
        main->activateWindow();
        edit()->setFocus();
        QApplication::processEvents();
    }
    // Typed letters as the keyboard delivers them (QTest knows only ASCII keys).
    void type(const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit(), &release);
        }
    }
    bool listShown() const { return main->currentPage() == main->listPage(); }
    // Whether anything but white was drawn inside a rectangle of the tree.
    bool drawnIn(const QRect& r) const {
        const QImage& image = tree()->buffer();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.rect().contains(x, y) && image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    }

    CGuiHarness h;
    CVMDlg* main = nullptr;
};

TEST_F(RubrPageTest, OpensWithTheWholeTreeAndItsCaption) {
    open();
    EXPECT_EQ(main->title(), "Рубрикатор");
    EXPECT_TRUE(main->okButtonShown());
    EXPECT_EQ(page()->tree().nodeCount(), 5 + 12 + 6);
    EXPECT_EQ(page()->sheet().selected(), rubric(kSoftware)); // "1С" sorts first
    EXPECT_EQ(rubric(kBanks)->m_subrubricCount, 2);
    EXPECT_EQ(rubric(kBanks)->m_firstChild, nullptr);
    ASSERT_NE(edit(), nullptr);
    EXPECT_EQ(edit()->maxLength(), 100);
    EXPECT_EQ(tree()->geometry(), page()->layout().tree);
}

TEST_F(RubrPageTest, ARubricOfBrandsOnlyOpensAtOnceWhenBrandsAreHidden) {
    open();
    CTreeNode* dealers = rubric(kCarDealers);
    EXPECT_TRUE(drawnIn(dealers->m_boxRect));
    tapPage(page()->layout().brandBox.center());
    EXPECT_FALSE(page()->showBrands());
    EXPECT_EQ(page()->mode(), CTreeNode::kModeSubrubrics);
    EXPECT_FALSE(drawnIn(dealers->m_boxRect));
    tapNode(dealers);
    ASSERT_TRUE(listShown());
    EXPECT_EQ(page()->listRubricId(), kCarDealers);
    EXPECT_EQ(main->listPage()->query().base(),
              "select a.rate, a.vip, a.filial_id from st.rubrika2 a order by a.vip%2 desc");
}

TEST_F(RubrPageTest, WithBothTogglesOffEveryRubricOpensAtOnce) {
    open();
    tapPage(page()->layout().brandBox.center());
    tapPage(page()->layout().subrubricBox.center());
    EXPECT_EQ(page()->mode(), CTreeNode::kModeRubrics);
    CTreeNode* pharmacies = rubric(kPharmacies);
    EXPECT_FALSE(drawnIn(pharmacies->m_boxRect));
    tapNode(pharmacies);
    ASSERT_TRUE(listShown());
    EXPECT_EQ(page()->listRubricId(), kPharmacies);
    EXPECT_FALSE(pharmacies->m_expanded);
}

TEST_F(RubrPageTest, ALongLabelTakesSeveralLines) {
    open();
    const CTreeNode* repairs = rubric(kRepairs);
    const int lines = static_cast<int>(repairs->m_portraitLines.size());
    EXPECT_GT(lines, 1);
    EXPECT_EQ(repairs->m_layoutRect.height(), lines * page()->sheet().lineHeight());
    EXPECT_LT(repairs->m_landscapeLines.size(), lines);
}

TEST_F(RubrPageTest, ATapOnThePlusCountsAsATapOnTheRubric) {
    open();
    CTreeNode* pharmacies = rubric(kPharmacies);
    QTest::mouseClick(tree(), Qt::LeftButton, {}, pharmacies->m_boxRect.center());
    settle();
    EXPECT_TRUE(pharmacies->m_expanded);
    EXPECT_EQ(page()->sheet().selected(), pharmacies);
    EXPECT_TRUE(child(kPharmacies, 11)->m_laidOut);
    EXPECT_FALSE(listShown());
}

TEST_F(RubrPageTest, ALetterHidesOtherRubricsAndTheScrollBarGoes) {
    open();
    EXPECT_TRUE(tree()->scrollBarShown());
    const QPoint wasPharmacies = rubric(kPharmacies)->m_hitRect.center();
    tapPage(letterCell(2)); // "Б"
    EXPECT_EQ(page()->currentLetter(), 2);
    EXPECT_EQ(main->title(), "Рубрикатор: Б");
    EXPECT_FALSE(rubric(kPharmacies)->m_laidOut);
    EXPECT_EQ(page()->sheet().selected(), rubric(kBanks));
    EXPECT_NE(page()->sheet().hitTest(wasPharmacies), rubric(kPharmacies));
    EXPECT_FALSE(tree()->scrollBarShown());
    EXPECT_EQ(page()->history().count(), 1);

    tapPage(letterCell(2)); // the same letter again: nothing happens
    EXPECT_EQ(page()->history().count(), 1);

    tapPage(QPoint(5, page()->layout().allBottom - 2)); // above "0..9"
    EXPECT_EQ(page()->currentLetter(), CLetterIndex::kNone);
    EXPECT_EQ(main->title(), "Рубрикатор");
    tapPage(QPoint(5, page()->layout().digitsBottom - 2));
    EXPECT_EQ(page()->currentLetter(), CLetterIndex::kDigits);
    EXPECT_EQ(page()->sheet().firstLaidOut(), rubric(kSoftware));
    EXPECT_EQ(page()->sheet().lastLaidOut(), rubric(kSoftware));
}

TEST_F(RubrPageTest, TheRightColumnBelowItsLastRowIsNoLetter) {
    open();
    const CRubrLayout& l = page()->layout();
    tapPage(QPoint(l.rightColumn.left() + 2, l.rightColumn.bottom()));
    EXPECT_EQ(page()->currentLetter(), CLetterIndex::kNone);
    tapPage(letterCell(30));
    EXPECT_EQ(page()->currentLetter(), 30);
    EXPECT_EQ(main->title(), "Рубрикатор: Я");
}

TEST_F(RubrPageTest, BackWalksTheHistory) {
    open();
    CTreeNode* software = rubric(kSoftware);
    QTest::keyClick(page()->window(), Qt::Key_Down);
    QTest::keyClick(page()->window(), Qt::Key_Down);
    settle();
    EXPECT_EQ(page()->sheet().selected(), rubric(kPharmacies));
    tapPage(letterCell(2));
    EXPECT_EQ(page()->sheet().selected(), rubric(kBanks));
    ASSERT_EQ(page()->history().count(), 3);

    command(CRubrDlg::ID_BACK);
    EXPECT_EQ(page()->currentLetter(), CLetterIndex::kNone);
    EXPECT_EQ(page()->sheet().selected(), rubric(kPharmacies));
    EXPECT_EQ(main->title(), "Рубрикатор");
    command(CRubrDlg::ID_BACK);
    EXPECT_EQ(page()->sheet().selected(), rubric(kCarDealers));
    command(CRubrDlg::ID_BACK);
    EXPECT_EQ(page()->sheet().selected(), software);
    EXPECT_TRUE(page()->history().isEmpty());
    command(CRubrDlg::ID_BACK); // nothing left
    EXPECT_EQ(page()->sheet().selected(), software);
}

TEST_F(RubrPageTest, BackToAHiddenBrandShowsBrandsAgain) {
    open();
    CTreeNode* pharmacies = rubric(kPharmacies);
    tapNode(pharmacies);
    CTreeNode* brand = child(kPharmacies, 13);
    tapNode(brand); // opens the brand's list
    ASSERT_TRUE(listShown());
    main->back();
    settle();
    tapPage(page()->layout().brandBox.center());
    EXPECT_EQ(page()->sheet().selected(), pharmacies); // the brand went out of sight
    page()->pushHistory(brand, page()->currentLetter());
    command(CRubrDlg::ID_BACK);
    EXPECT_TRUE(page()->showBrands());
    EXPECT_EQ(page()->mode(), CTreeNode::kModeAll);
    EXPECT_EQ(page()->sheet().selected(), brand);
    EXPECT_TRUE(brand->m_laidOut);
}

TEST_F(RubrPageTest, TypeAheadCompletesAndBackspaceTakesTheCompletionAway) {
    open();
    focusEdit();
    ASSERT_EQ(CBackspaceHook::hookedEdit(), edit());
    type("Ап");
    EXPECT_EQ(edit()->text(), "Аптеки");
    EXPECT_EQ(edit()->cursorPosition(), 2);
    EXPECT_FALSE(edit()->hasSelectedText());
    EXPECT_TRUE(page()->completion().m_isRubric);

    QTest::keyClick(edit(), Qt::Key_Backspace);
    EXPECT_EQ(edit()->text(), "А");
    EXPECT_EQ(edit()->cursorPosition(), 1);
    QTest::keyClick(edit(), Qt::Key_Backspace);
    EXPECT_EQ(edit()->text(), "");

    type("щ%");
    EXPECT_EQ(edit()->text(), "щ"); // no name, and no "%" as a wildcard
    EXPECT_FALSE(page()->completion().m_found);
}

// The category edit under the keys a user presses; each case starts empty.
TEST_F(RubrPageTest, CategoryEditKeys) {
    struct Step {
        const char* typed; // nullptr: Backspace
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* text;
        int caret;
    };
    const Case cases[] = {
        {"typing completes after the caret", {{"Ап"}}, "Аптеки", 2},
        {"Backspace takes the letter and the proposal", {{"Апт"}, {nullptr}}, "Ап", 2},
        {"a Backspace in the empty edit, then a letter completes", {{nullptr}, {"Б"}}, "Банки", 1},
        {"two Backspaces in a row, then a letter completes",
         {{"Б"}, {nullptr}, {nullptr}, {"Р"}},
         "Ремонт и обслуживание бытовой техники",
         1},
        {"no name begins with the letters", {{"Ш"}}, "Ш", 1},
    };
    open();
    focusEdit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit()->clear();
        page()->sheet().setSelected(nullptr); // rubric names only
        for (const Step& step : c.steps) {
            if (step.typed)
                type(QString::fromUtf8(step.typed));
            else
                QTest::keyClick(edit(), Qt::Key_Backspace);
        }
        EXPECT_EQ(edit()->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(edit()->cursorPosition(), c.caret);
        EXPECT_FALSE(edit()->backspacePressed());
    }
}

TEST_F(RubrPageTest, TypeAheadPrefersTheSubrubricsOfTheSelectedRubric) {
    open();
    tapNode(rubric(kPharmacies));
    focusEdit();
    type("Н");
    EXPECT_EQ(edit()->text(), "Ночные");
    EXPECT_FALSE(page()->completion().m_isRubric);
    command(CRubrDlg::ID_GO);
    EXPECT_EQ(page()->sheet().selected(), child(kPharmacies, 12));

    // Delete cuts the proposal after the caret.
    edit()->clear();
    type("Кр");
    EXPECT_EQ(edit()->text(), "Круглосуточные");
    QTest::keyClick(edit(), Qt::Key_Delete);
    EXPECT_EQ(edit()->text(), "Кр");
}

TEST_F(RubrPageTest, GoSwitchesTheLetterToTheRubricsFirstLetter) {
    open();
    tapPage(letterCell(2)); // "Б"
    focusEdit();
    type("Ап");
    ASSERT_EQ(edit()->text(), "Аптеки");
    command(CRubrDlg::ID_GO);
    EXPECT_EQ(page()->currentLetter(), 1);
    EXPECT_EQ(main->title(), "Рубрикатор: А");
    EXPECT_EQ(page()->sheet().selected(), rubric(kPharmacies));
    EXPECT_TRUE(rubric(kPharmacies)->m_laidOut);
    EXPECT_EQ(page()->history().top().letter, 2);
}

TEST_F(RubrPageTest, WithoutAutoSubTypingStaysAndGoCompletes) {
    open();
    main->settings().m_useAutoSub = 0;
    focusEdit();
    type("Бан");
    EXPECT_EQ(edit()->text(), "Бан");
    command(CRubrDlg::ID_GO);
    EXPECT_EQ(edit()->text(), "Банки");
    EXPECT_EQ(page()->sheet().selected(), rubric(kBanks));
    main->settings().m_useAutoSub = 1;
}

TEST_F(RubrPageTest, EnterOnALeafOpensItsListAndBackReturnsAsItWas) {
    open();
    tapNode(rubric(kPharmacies));
    QTest::keyClick(page()->window(), Qt::Key_Down);
    settle();
    CTreeNode* allDay = child(kPharmacies, 11);
    ASSERT_EQ(page()->sheet().selected(), allDay);
    const int scroll = page()->sheet().scrollPosition();

    QTest::keyClick(page()->window(), Qt::Key_Return);
    settle();
    ASSERT_TRUE(listShown());
    EXPECT_EQ(page()->listRubricId(), kPharmacies);
    EXPECT_EQ(main->listPage()->query().base(),
              "select a.rate, a.vip, a.filial_id from st.podrubrika11 a order by a.vip%2 desc");
    // The Enter that opened the list is over: the list takes the next one.
    EXPECT_FALSE(main->listPage()->swallowingEnter());

    main->back();
    settle();
    ASSERT_EQ(main->currentPage(), page());
    EXPECT_EQ(page()->sheet().selected(), allDay);
    EXPECT_TRUE(rubric(kPharmacies)->m_expanded);
    EXPECT_EQ(page()->sheet().scrollPosition(), scroll);
    EXPECT_TRUE(allDay->m_laidOut);
}

TEST_F(RubrPageTest, EnterOnARubricWithChildrenFlipsIt) {
    open();
    tapNode(rubric(kPharmacies));
    tapNode(rubric(kPharmacies)); // expand and fold again
    EXPECT_FALSE(rubric(kPharmacies)->m_expanded);
    QTest::keyClick(page()->window(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(rubric(kPharmacies)->m_expanded);
    EXPECT_FALSE(listShown());
}

// The tree's keys with the focus on the page, as the page opens; each case
// starts from Аптеки folded or open and one of its nodes selected.
TEST_F(RubrPageTest, TreeKeys) {
    struct Case {
        const char* name;
        bool open;      // Аптеки expanded before the key
        int selectedId; // a node of Аптеки: the rubric or a child
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int selectsId;
        bool leavesOpen;
    };
    const Case cases[] = {
        {"Right expands a folded rubric", false, kPharmacies, Qt::Key_Right, {}, kPharmacies, true},
        {"Right on an open rubric goes to its first child",
         true,
         kPharmacies,
         Qt::Key_Right,
         {},
         11,
         true},
        {"Right on a child changes nothing", true, 12, Qt::Key_Right, {}, 12, true},
        {"+ expands a folded rubric", false, kPharmacies, Qt::Key_Plus, {}, kPharmacies, true},
        {"+ on an open rubric stays on it", true, kPharmacies, Qt::Key_Plus, {}, kPharmacies, true},
        {"+ of the keypad", false, kPharmacies, Qt::Key_Plus, Qt::KeypadModifier, kPharmacies,
         true},
        {"Left folds an open rubric", true, kPharmacies, Qt::Key_Left, {}, kPharmacies, false},
        {"Left on a folded rubric changes nothing",
         false,
         kPharmacies,
         Qt::Key_Left,
         {},
         kPharmacies,
         false},
        {"Left on a child goes to its rubric, still open",
         true,
         12,
         Qt::Key_Left,
         {},
         kPharmacies,
         true},
        {"- folds an open rubric", true, kPharmacies, Qt::Key_Minus, {}, kPharmacies, false},
        {"- on a child goes to its rubric and folds it",
         true,
         13,
         Qt::Key_Minus,
         {},
         kPharmacies,
         false},
        {"Space opens a folded rubric", false, kPharmacies, Qt::Key_Space, {}, kPharmacies, true},
        {"Space folds an open rubric", true, kPharmacies, Qt::Key_Space, {}, kPharmacies, false},
        {"Space on a child changes nothing", true, 11, Qt::Key_Space, {}, 11, true},
        {"Ctrl+Left is no tree key", true, kPharmacies, Qt::Key_Left, Qt::ControlModifier,
         kPharmacies, true},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTreeNode* pharmacies = rubric(kPharmacies);
        pharmacies->m_expanded = c.open;
        page()->sheet().setSelected(c.selectedId == kPharmacies ? pharmacies
                                                                : child(kPharmacies, c.selectedId));
        settle();
        QTest::keyClick(page()->window(), c.key, c.modifiers);
        settle();
        const CTreeNode* selects =
            c.selectsId == kPharmacies ? pharmacies : child(kPharmacies, c.selectsId);
        EXPECT_EQ(page()->sheet().selected(), selects);
        EXPECT_EQ(pharmacies->m_expanded, c.leavesOpen);
        EXPECT_FALSE(listShown());
        // The tree's keys are never typed into the category edit.
        EXPECT_EQ(edit()->text(), "");
        EXPECT_TRUE(selects->m_laidOut);
    }
}

// Letters typed while the tree has the focus go to the category edit, and the
// tree follows the completion as it is typed; Back returns to where the
// typing began; a letter of the index empties the edit.
TEST_F(RubrPageTest, TypingOnTheTreeGoesToTheTypeAheadAndTheTreeFollows) {
    open();
    CTreeNode* first = page()->sheet().selected();
    ASSERT_EQ(first, rubric(kSoftware));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("А"));
    QApplication::sendEvent(page()->window(), &press);
    EXPECT_EQ(QApplication::focusWidget(), edit());
    // Typed on a hardware keyboard: the on-screen one stays down.
    EXPECT_FALSE(main->inputPanel()->isVisible());
    EXPECT_EQ(edit()->text(), "Автосалоны");
    EXPECT_EQ(edit()->cursorPosition(), 1);
    EXPECT_EQ(page()->sheet().selected(), rubric(kCarDealers));
    type("п");
    EXPECT_EQ(edit()->text(), "Аптеки");
    EXPECT_EQ(page()->sheet().selected(), rubric(kPharmacies));
    // One step back leads to the node before the typing, not to each one on the way.
    command(CRubrDlg::ID_BACK);
    EXPECT_EQ(page()->sheet().selected(), first);

    // A rubric further down is brought into view.
    edit()->clear();
    type("Юристы 21");
    EXPECT_EQ(page()->sheet().selected(), rubric(111));
    EXPECT_TRUE(rubric(111)->m_laidOut);
    EXPECT_GT(page()->sheet().scrollPosition(), 0);

    // Within a selected rubric the tree follows to its sub-rubric and opens it.
    tree()->setScrollPosition(0);
    settle();
    tapNode(rubric(kPharmacies));
    tapNode(rubric(kPharmacies)); // folded again, still selected
    edit()->clear();
    type("Кр");
    EXPECT_EQ(edit()->text(), "Круглосуточные");
    EXPECT_EQ(page()->sheet().selected(), child(kPharmacies, 11));
    EXPECT_TRUE(rubric(kPharmacies)->m_expanded);
    type("x"); // no name goes on so: the tree stays where it was
    EXPECT_EQ(page()->sheet().selected(), child(kPharmacies, 11));
    // Go on a node the tree already shows leaves Back working.
    edit()->clear();
    type("Н");
    ASSERT_EQ(page()->sheet().selected(), child(kPharmacies, 12));
    command(CRubrDlg::ID_GO);
    command(CRubrDlg::ID_BACK);
    EXPECT_EQ(page()->sheet().selected(), child(kPharmacies, 11));

    // A letter of the index starts a new search.
    type("Б");
    ASSERT_FALSE(edit()->text().isEmpty());
    tapPage(letterCell(2)); // "Б"
    EXPECT_EQ(edit()->text(), "");
}

TEST_F(RubrPageTest, TapAndHoldOpensARubricWithChildren) {
    open();
    CTreeNode* pharmacies = rubric(kPharmacies);
    QTest::mouseClick(tree(), Qt::RightButton, {}, pharmacies->m_hitRect.center());
    settle();
    ASSERT_TRUE(listShown());
    EXPECT_EQ(page()->listRubricId(), kPharmacies);
    EXPECT_FALSE(pharmacies->m_expanded);
}

// A layout that makes the content shorter brings the kept scroll position
// back within the new content, so the tree is never drawn above the window.
TEST_F(RubrPageTest, ShorterContentBringsTheScrollPositionBack) {
    enum Change { kToggles, kFold, kTurn };
    for (const Change change : {kToggles, kFold, kTurn}) {
        SCOPED_TRACE(change);
        // Portrait wraps the long label on more lines than landscape, and its
        // taller tree leaves less to scroll: turning to portrait shortens it.
        open(1, change == kTurn);
        tapNode(rubric(kPharmacies)); // expanded and selected
        rubric(kCarDealers)->m_expanded = true;
        settle();
        tree()->setScrollPosition(page()->sheet().scrollLimit(tree()->height()));
        settle();
        ASSERT_GT(page()->sheet().scrollPosition(), 0);
        switch (change) {
        case kToggles:
            tapPage(page()->layout().subrubricBox.center());
            tapPage(page()->layout().brandBox.center());
            break;
        case kFold:
            QTest::keyClick(page()->window(), Qt::Key_Return);
            settle();
            ASSERT_FALSE(rubric(kPharmacies)->m_expanded);
            break;
        case kTurn:
            main->setLandscape(false);
            QApplication::processEvents();
            page()->window()->repaint();
            settle();
            break;
        }
        const CTreeSheet& sheet = page()->sheet();
        EXPECT_LE(sheet.scrollPosition(), sheet.furthestPosition(tree()->height()));
        ASSERT_TRUE(sheet.lastLaidOut());
        // The last node is on the screen, not above it, and the bar agrees.
        EXPECT_GT(sheet.lastLaidOut()->m_layoutRect.bottom(), 0);
        EXPECT_TRUE(drawnIn(sheet.lastLaidOut()->m_hitRect));
        if (tree()->scrollBarShown()) {
            EXPECT_EQ(tree()->scrollBar()->value(), sheet.scrollPosition());
        }
        h.stop();
    }
}

// A letter without rubrics leaves the tree empty with nothing selected; Enter,
// Up and Down then open nothing.
TEST_F(RubrPageTest, ALetterWithoutRubricsSelectsNothing) {
    open();
    tapPage(letterCell(8)); // "Ж"
    EXPECT_EQ(main->title(), "Рубрикатор: Ж");
    EXPECT_EQ(page()->sheet().firstLaidOut(), nullptr);
    EXPECT_EQ(page()->sheet().selected(), nullptr);
    EXPECT_FALSE(tree()->scrollBarShown());
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}) {
        QTest::keyClick(page()->window(), key);
        settle();
        EXPECT_FALSE(listShown()) << key;
        EXPECT_EQ(page()->sheet().selected(), nullptr) << key;
    }
    // A letter with rubrics selects its first one again.
    tapPage(letterCell(2)); // "Б"
    EXPECT_EQ(page()->sheet().selected(), rubric(kBanks));
}

TEST_F(RubrPageTest, WheelScrollsByLinesWithinTheLimit) {
    open();
    ASSERT_TRUE(tree()->scrollBarShown());
    QWheelEvent down(QPointF(10, 10), tree()->mapToGlobal(QPointF(10, 10)), {}, {0, -120},
                     Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(tree(), &down);
    EXPECT_EQ(page()->sheet().scrollPosition(), page()->sheet().lineHeight());
    for (int i = 0; i < 100; ++i)
        QApplication::sendEvent(tree(), &down);
    settle();
    EXPECT_EQ(page()->sheet().scrollPosition(), tree()->scrollBar()->maximum());
    EXPECT_EQ(tree()->scrollBar()->maximum(), page()->sheet().scrollLimit(tree()->height()));
}

class RubrLayoutTest : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(RubrLayoutTest, ControlsTakeTheirPlacesAtEachScaleAndOrientation) {
    const auto [scale, landscape] = GetParam();
    CGuiHarness h;
    fillCity(h.city());
    CVMDlg* main = h.start(scale, landscape);
    CRubrDlg* page = main->rubricatorPage();
    page->setReturnPage(main->startPage());
    main->switchPage(main->startPage(), page);
    QApplication::processEvents();
    const CRubrLayout& l = page->layout();
    EXPECT_EQ(l.scale, scale);
    EXPECT_EQ(l.landscape, landscape);
    EXPECT_EQ(page->treeControl()->geometry(), l.tree);
    EXPECT_EQ(page->edit()->geometry(), l.edit);
    EXPECT_EQ(main->findChild<CGrButton*>("rubricatorBack")->geometry(), l.back);
    EXPECT_EQ(main->findChild<CGrButton*>("rubricatorGo")->geometry(), l.go);
    EXPECT_EQ(page->sheet().font().pixelSize(), scale == 2 ? 21 : 11);
    // The two toggle pictures are alike and stand left of their labels.
    EXPECT_EQ(l.brandBox.size(), l.subrubricBox.size());
    EXPECT_FALSE(l.brandBox.intersects(l.brandLabel));
    EXPECT_FALSE(l.subrubricBox.intersects(l.subrubricLabel));
    page->tree().findRubric(kPharmacies)->m_expanded = true; // connectors and a minus
    page->treeControl()->paintNow();
    h.saveArtifact(QStringLiteral("rubricator_s%1_%2").arg(scale).arg(landscape ? "l" : "p"));

    // A turn of the device switches the line sets and moves the controls.
    main->setLandscape(!landscape);
    QApplication::processEvents();
    page->window()->repaint();
    EXPECT_EQ(page->layout().landscape, !landscape);
    EXPECT_EQ(page->sheet().portrait(), landscape);
    EXPECT_EQ(page->treeControl()->geometry(), page->layout().tree);
}

INSTANTIATE_TEST_SUITE_P(All, RubrLayoutTest,
                         ::testing::Combine(::testing::Values(1, 2), ::testing::Bool()));

// A tree that fails to read says why in its place, in the words of a list
// that failed, and has nothing to select or open.
TEST_F(RubrPageTest, AFailedTreeReadSaysWhyInPlaceOfTheTree) {
    main = h.start();
    ASSERT_TRUE(main->db()
                    .run("alter table rubrika_sprav rename to rubrics; create view rubrika_sprav "
                         "as select rubrika_id, rubrika_name, filial_count from rubrics;")
                    .ok());
    page()->setReturnPage(main->startPage());
    main->switchPage(main->startPage(), page());
    settle();
    EXPECT_EQ(page()->sheet().failureText(),
              "Поиск не выполнен: в базе данных нет столбца a.rubrika_name_index.");
    EXPECT_EQ(page()->tree().firstRubric(), nullptr);
    EXPECT_EQ(page()->sheet().selected(), nullptr);
    ASSERT_NE(tree(), nullptr);
    EXPECT_FALSE(tree()->grab().isNull());
    QTest::keyClick(tree(), Qt::Key_Return);
    EXPECT_EQ(main->currentPage(), static_cast<CPage*>(page()));
}

// An English directory's index shows A to Z: twelve letters on the left,
// M to Z on the right with nothing below Z; a letter filters the English
// rubrics and the type-ahead's Go moves to the rubric's Latin letter; a
// Russian directory opened after it has its own alphabet again.
class EnglishRubrPageTest : public RubrPageTest {
protected:
    void SetUp() override {
        CFixtureCity& c = h.city();
        c.streetPrefix(1, "").street(2, "7th Street", 1);
        for (int id = 1; id <= 3; ++id)
            c.filial({.id = id, .name = QStringLiteral("Place %1").arg(id), .streetId = 2});
        c.rubric(kPharmacies, "Pharmacies", 1, "P");
        c.subrubric(11, kPharmacies, "Pharmacies", false, 1);
        c.inRubric(kPharmacies, 1);
        c.rubric(kBanks, "Banks", 1, "B");
        c.subrubric(30, kBanks, "Bank Branches", false, 1);
        c.inRubric(kBanks, 2);
        c.rubric(kRepairs, "Zoos", 1, "Z");
        c.subrubric(41, kRepairs, "Zoos", false, 1);
        c.inRubric(kRepairs, 3);
        c.main(QStringLiteral("create table directory_locale(language text, country text, "
                              "region text); insert into directory_locale values('en', 'US', "
                              "'CA');"));
    }
    // The alphabet outlives the page: drawn alone, the index is Russian.
    void TearDown() override { CLetterIndex::setAlphabet(CLetterIndex::Alphabet::Cyrillic); }
};

TEST_F(EnglishRubrPageTest, TheIndexShowsTheLatinAlphabet) {
    open();
    EXPECT_EQ(CLetterIndex::count(), 27);
    struct Case {
        int cell;
        const char* title;
        int shown; // the only rubric laid out
    };
    for (const Case& c : {Case{2, "Рубрикатор: B", kBanks}, Case{16, "Рубрикатор: P", kPharmacies},
                          Case{13, "Рубрикатор: M", 0}, Case{26, "Рубрикатор: Z", kRepairs}}) {
        tapPage(letterCell(c.cell));
        EXPECT_EQ(page()->currentLetter(), c.cell);
        EXPECT_EQ(main->title(), c.title);
        for (int id : {kPharmacies, kBanks, kRepairs})
            EXPECT_EQ(rubric(id)->m_laidOut, id == c.shown) << c.title << " " << id;
    }
    // Below Z, where the Russian index has its last rows, no letter.
    tapPage(letterCell(28));
    EXPECT_EQ(page()->currentLetter(), 26);
    tapPage(letterCell(2)); // "B"
    focusEdit();
    type("Ph");
    ASSERT_EQ(edit()->text(), "Pharmacies");
    command(CRubrDlg::ID_GO);
    EXPECT_EQ(page()->currentLetter(), 16);
    EXPECT_EQ(main->title(), "Рубрикатор: P");
}

TEST_F(RubrPageTest, ARussianDirectoryAfterAnEnglishOneHasItsOwnLetters) {
    CLetterIndex::setAlphabet(CLetterIndex::Alphabet::Latin);
    open();
    EXPECT_EQ(CLetterIndex::count(), CLetterIndex::kCount);
    tapPage(letterCell(30));
    EXPECT_EQ(main->title(), "Рубрикатор: Я");
}

} // namespace

// The height of the ink in an area: from its first row with a dark pixel to
// its last.
static int inkHeight(const QImage& img, const QRect& area) {
    int top = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

// Letters with an accent keep it in every layout: the breve of "Й" stands
// above the row's text box and is drawn there, not cut off at the box.
TEST(LetterIndexDrawing, TheBreveOfShortIKeepsItsInk) {
    for (const auto& [scale, landscape] : {std::pair{1, false}, {1, true}, {2, false}, {2, true}}) {
        SCOPED_TRACE(QStringLiteral("s%1 %2").arg(scale).arg(landscape).toStdString());
        const CRubrLayout l = CRubrLayout::make(scale, landscape);
        QImage sheet(l.backgroundArea.size() + QSize(4, 4), QImage::Format_RGB32);
        sheet.fill(Qt::white);
        {
            QPainter p(&sheet);
            CLetterIndex::draw(p, l, CLetterIndex::kNone, QImage(), QImage());
        }
        // Every letter drawn alone, without any box, is the ink it must have.
        const int shortI = CLetterIndex::indexOf(QChar(0x0419));
        ASSERT_GT(shortI, 0);
        QImage alone(64 * scale, 64 * scale, QImage::Format_RGB32);
        alone.fill(Qt::white);
        const QFont font = CAppFonts::tahoma(l.letterFontPx, true);
        {
            QPainter p(&alone);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(QPoint(8, 8 + QFontMetrics(font).ascent()), CLetterIndex::text(shortI));
        }
        const int fullHeight = inkHeight(alone, alone.rect());
        // Find the letter on the sheet by its hit rectangle's column, then
        // compare the height of its ink with the letter drawn alone.
        const QPoint cell = [&] {
            const int row = (shortI - (shortI >= CLetterIndex::kFirstRight ? 13 : 1)) / 2;
            if (shortI >= CLetterIndex::kFirstRight)
                return QPoint(l.rightDrawX, l.rightFirstRowTop + row * l.rightRowHeight);
            return QPoint(0, l.leftFirstRowTop + row * l.leftRowHeight);
        }();
        const bool right = shortI >= CLetterIndex::kFirstRight;
        const int width = right ? l.rightDrawWidth : l.leftDrawWidth;
        // The first letter of a pair stands in the left half of its column.
        const int half = shortI % 2 ? 0 : width / 2;
        const int rowHeight = right ? l.rightRowHeight : l.leftRowHeight;
        const QRect area(cell.x() + half, cell.y() - rowHeight / 3, width / 2,
                         rowHeight + rowHeight / 3);
        EXPECT_EQ(inkHeight(sheet, area.intersected(sheet.rect())), fullHeight);
    }
}
