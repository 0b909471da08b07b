/*
 * Checks how the tree sheet lays out, paints, filters, scrolls and hit-tests a small hand-built
 * tree. Painting is also what does the layout: it fills in each node's rectangles, its neighbours
 * above and below and the content height. A test therefore changes the state first, calls paint(),
 * and only then reads positions or asks for a hit; after another change it has to paint again.
 */
#include "rubricator/TreeSheet.h"
#include "platform/AppFonts.h"
#include "rubricator/RubricTree.h"
#include "rubricator/TreeMetrics.h"
#include "rubricator/TreeNode.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

class TreeSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        const CTreeMetrics m = CTreeMetrics::make(1);
        font = CAppFonts::tahomaEm(m.fontPixels);
        metrics = std::make_unique<QFontMetrics>(font);
        // Set before any node is added, since a node has its wrapped lines as soon as addNode
        // returns.
        tree.setWrap(CHyphenWrap::fontMeasure(*metrics), m.wrapPortrait, m.wrapLandscape);
        sheet.setMetrics(m);
        sheet.setFont(font);
        // Added in reverse: every node goes to the head of its list.
        zoo = rubric(3, "Зоомагазины", 4, "З");
        bank = rubric(2, "Банки", 30, "Б");
        // The brand goes in before the sub-rubric so that the sub-rubric ends up first. Expanded,
        // the rows read pharmacy, bank, sub, brand, zoo.
        brand = child(bank, 21, "Сбербанк", true);
        sub = child(bank, 20, "Банкоматы", false);
        pharmacy = rubric(1, "Аптеки", 12, "А");
    }
    // Both counts start at 1, as in a loaded tree, so a rubric without children still passes all
    // four modes.
    CTreeNode* rubric(int id, const QString& name, int count, const QString& index) {
        CTreeNode* n = tree.addNode(nullptr, name, CRubricTree::label(name, count));
        n->m_id = id;
        n->m_subrubricCount = 1;
        n->m_brandCount = 1;
        n->m_nameIndex = index;
        return n;
    }
    // Raises the parent's count of the same kind, so the bank ends with 2 and 2. The child has 1
    // for its own kind and 0 for the other, which is what the modes tell apart.
    CTreeNode* child(CTreeNode* parent, int id, const QString& name, bool isBrand) {
        CTreeNode* n = tree.addNode(parent, name, CRubricTree::label(name, 1));
        n->m_id = id;
        (isBrand ? parent->m_brandCount : parent->m_subrubricCount)++;
        n->m_subrubricCount = isBrand ? 0 : 1;
        n->m_brandCount = isBrand ? 1 : 0;
        return n;
    }
    QImage paint(QSize size = QSize(138, 195)) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        sheet.paint(p, size);
        return image;
    }

    QFont font;
    std::unique_ptr<QFontMetrics> metrics;
    CRubricTree tree;
    // Built from the tree, so it must stay declared after it.
    CTreeSheet sheet{tree};
    CTreeNode* pharmacy = nullptr;
    CTreeNode* bank = nullptr;
    CTreeNode* sub = nullptr;
    CTreeNode* brand = nullptr;
    CTreeNode* zoo = nullptr;
};

TEST_F(TreeSheetTest, LaysOutRubricsAndTheChildrenOfAnExpandedOne) {
    bank->m_expanded = true;
    paint();
    EXPECT_EQ(sheet.selected(), pharmacy); // the first laid-out node
    // With a line height of 16, say, the sub-rubric is the third row at y = 4 + 32 = 36, the
    // bank's box starts at y = 25 and the content is 80 high; the top margin of 4 is not part of
    // it.
    const int lh = sheet.lineHeight();
    EXPECT_EQ(lh, metrics->height() + 4);
    EXPECT_EQ(pharmacy->m_layoutRect.topLeft(), QPoint(35, 4));
    EXPECT_EQ(sub->m_layoutRect.topLeft(), QPoint(50, 4 + 2 * lh));
    EXPECT_EQ(pharmacy->m_below, bank);
    EXPECT_EQ(sub->m_above, bank);
    // The links follow the rows as shown, across levels: above the zoo is the bank's last child,
    // not the bank.
    EXPECT_EQ(zoo->m_above, brand);
    EXPECT_EQ(zoo->m_below, nullptr);
    EXPECT_EQ(sheet.contentHeight(), 5 * lh);
    // The box of a rubric with children sits left of its label.
    EXPECT_EQ(bank->m_boxRect, QRect(35 - 7 - 9, 4 + lh + 5, 9, 9));
    EXPECT_TRUE(pharmacy->m_boxRect.isEmpty());
}

TEST_F(TreeSheetTest, SelectedNodeIsDrawnOnItsOwnFill) {
    sheet.setSelected(bank);
    const QImage image = paint();
    const QPoint inside = bank->m_hitRect.topLeft() + QPoint(2, bank->m_hitRect.height() / 2);
    // An RGB32 image returns pixels with full alpha, so the fill constants must be opaque to
    // compare equal.
    EXPECT_EQ(image.pixel(inside), CTreeSheet::kSelectedFill);
    const QPoint other =
        pharmacy->m_hitRect.topLeft() + QPoint(2, pharmacy->m_hitRect.height() / 2);
    EXPECT_EQ(image.pixel(other), CTreeSheet::kRubricFill);
}

TEST_F(TreeSheetTest, ALongLabelTakesSeveralLines) {
    CTreeNode* longOne = rubric(9, "Ремонт и обслуживание бытовой техники", 215, "РОБТ");
    paint();
    const int lines = static_cast<int>(longOne->m_portraitLines.size());
    EXPECT_GT(lines, 1);
    EXPECT_EQ(longOne->m_layoutRect.height(), lines * sheet.lineHeight());
    EXPECT_EQ(longOne->m_hitRect.height(), lines * sheet.lineHeight() + 1);
    // QRect::bottom() is top + height - 1, so the next row starts one past it, with no gap.
    EXPECT_EQ(pharmacy->m_layoutRect.top(), longOne->m_layoutRect.bottom() + 1);
}

TEST_F(TreeSheetTest, TheBoxCountsAsTheRubric) {
    paint();
    EXPECT_EQ(sheet.hitTest(bank->m_boxRect.center()), bank);
    EXPECT_EQ(sheet.hitTest(bank->m_hitRect.center()), bank);
    EXPECT_EQ(sheet.hitTest(QPoint(130, 190)), nullptr);
}

TEST_F(TreeSheetTest, ALetterHidesOtherRubricsAndTheyCannotBeHit) {
    bank->m_expanded = true;
    paint();
    // Taken before the letter is set, because the next paint moves the rectangles.
    const QPoint wasPharmacy = pharmacy->m_hitRect.center();
    sheet.setLetter(2, "Б");
    // With nothing selected, the paint picks the first row that is laid out, now the bank.
    sheet.setSelected(nullptr);
    paint();
    EXPECT_FALSE(pharmacy->m_laidOut);
    EXPECT_TRUE(sub->m_laidOut);
    EXPECT_EQ(sheet.firstLaidOut(), bank);
    EXPECT_EQ(sheet.selected(), bank);
    EXPECT_EQ(sheet.hitTest(wasPharmacy), bank); // the bank moved up into its place
    EXPECT_EQ(sheet.hitTest(sub->m_hitRect.center()), sub);
    EXPECT_EQ(sheet.contentHeight(), 3 * sheet.lineHeight());
}

TEST_F(TreeSheetTest, ModesHideSubrubricsOrBrands) {
    bank->m_expanded = true;
    const struct {
        int mode;
        bool sub;
        bool brand;
    } cases[] = {{1, true, true}, {2, true, false}, {3, false, true}, {4, false, false}};
    // The bank stays expanded throughout, so a child that disappears was hidden by the mode alone.
    for (const auto& c : cases) {
        sheet.setMode(c.mode);
        paint();
        EXPECT_EQ(sub->m_laidOut, c.sub) << c.mode;
        EXPECT_EQ(brand->m_laidOut, c.brand) << c.mode;
        EXPECT_TRUE(zoo->m_laidOut);
    }
}

TEST_F(TreeSheetTest, ScrollBarOnlyWhenTheContentDoesNotFit) {
    bank->m_expanded = true;
    paint(QSize(138, 40));
    EXPECT_TRUE(sheet.scrollBarNeeded(40));
    // With lines of 16 this is 80 + 8 - 40 + 1 = 49.
    EXPECT_EQ(sheet.scrollLimit(40), sheet.contentHeight() + 8 - 40 + 1);
    sheet.setScrollPosition(sheet.lineHeight());
    paint(QSize(138, 40));
    EXPECT_LT(pharmacy->m_layoutRect.top(), 0);
    bank->m_expanded = false;
    sheet.setScrollPosition(0);
    paint(QSize(138, 195));
    EXPECT_FALSE(sheet.scrollBarNeeded(195));
}

TEST_F(TreeSheetTest, ScrollIntoViewBringsANodeWithItsMargin) {
    bank->m_expanded = true;
    const int height = 2 * sheet.lineHeight();
    paint(QSize(138, height));
    sheet.scrollIntoView(zoo, height);
    paint(QSize(138, height));
    // The zoo is the last row, so its 5 pixel margin takes the scroll exactly to its limit: with
    // lines of 16, 84 + 5 - 32 = 57, and 80 + 8 - 32 + 1 is 57 too.
    EXPECT_EQ(zoo->m_layoutRect.bottom() + 1 + 5, height);
    sheet.scrollIntoView(pharmacy, height);
    EXPECT_EQ(sheet.scrollPosition(), 0); // never above the content
}

} // namespace
