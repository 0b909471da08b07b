/*
 * Checks that rubric and sub-rubric rows read from a small city database become a sorted tree of
 * linked nodes, and that a failed read leaves an empty tree with its message. Tests on the fixture
 * write their rows in SetUp, load a tree through db() and walk it by m_firstChild and m_next. The
 * plain tests below them build nodes by hand, without a database, to pin down the mode and letter
 * filters and the short history of visited nodes.
 */
#include "rubricator/RubricTree.h"
#include "RubricatorCity.h"
#include "data/Database.h"
#include "rubricator/RubrHistory.h"
#include "rubricator/TreeNode.h"

namespace {

// Follows m_next alone, so the list holds one level of siblings and none of their children; a null
// first gives an empty list.
QStringList names(const CTreeNode* first) {
    QStringList out;
    for (const CTreeNode* n = first; n; n = n->m_next)
        out << n->m_name;
    return out;
}

// The rows are chosen for their edge cases: rubric 1 has just an unnamed sub-rubric, rubric 2 has
// two sub-rubrics and a brand, rubric 4 has no sub-rubric row. A new row here changes the node
// total of 7 that two tests expect.
class RubricTreeTest : public RubricatorCity {
protected:
    void SetUp() override {
        m_city.rubric(1, "Банки", 40, "Б");
        m_city.subrubric(100, 1, "", false, 40); // the placeholder of a rubric without sub-rubrics
        m_city.rubric(2, "Аптеки", 12, "А");
        m_city.subrubric(12, 2, "Ночные", false, 3).subrubric(11, 2, "Круглосуточные", false, 9);
        m_city.subrubric(13, 2, "Ригла", true, 5);
        m_city.rubric(3, "Автосервис", 7, "А");
        m_city.subrubric(31, 3, "Шиномонтаж", false, 7);
        m_city.rubric(4, "Нет строк в дереве", 1, "Н"); // no sub-rubric row at all
    }
};

TEST_F(RubricTreeTest, RowsArriveDescendingAndLandInAscendingOrder) {
    CRubricTree tree;
    tree.load(db());
    // By name the rubric ids come out as 3, 2, 1, so this order cannot come from ascending ids.
    // Rubric 4 is absent because it has no sub-rubric row.
    EXPECT_EQ(names(tree.firstRubric()), (QStringList{"Автосервис", "Аптеки", "Банки"}));
    const CTreeNode* pharmacies = tree.findRubric(2);
    ASSERT_NE(pharmacies, nullptr);
    EXPECT_EQ(names(pharmacies->m_firstChild), (QStringList{"Круглосуточные", "Ночные", "Ригла"}));
    EXPECT_EQ(pharmacies->m_firstChild->m_id, 11);
    EXPECT_EQ(pharmacies->m_firstChild->m_portraitLines, (QStringList{"Круглосуточные (9)"}));
    EXPECT_EQ(pharmacies->m_nameIndex, "А");
}

TEST_F(RubricTreeTest, CountsStartAtOneAndTheEmptyNameRowCounts) {
    CRubricTree tree;
    tree.load(db());
    const CTreeNode* banks = tree.findRubric(1);
    ASSERT_NE(banks, nullptr);
    EXPECT_EQ(banks->m_firstChild, nullptr);
    // The unnamed row adds one to the starting 1 but makes no child node. Rubric 2 gets 1 + 2 = 3
    // sub-rubrics and 1 + 1 = 2 brands.
    EXPECT_EQ(banks->m_subrubricCount, 2);
    EXPECT_EQ(banks->m_brandCount, 1);
    const CTreeNode* pharmacies = tree.findRubric(2);
    EXPECT_EQ(pharmacies->m_subrubricCount, 3);
    EXPECT_EQ(pharmacies->m_brandCount, 2);
    const CTreeNode* brand = pharmacies->m_firstChild->m_next->m_next;
    EXPECT_TRUE(brand->isBrand());
    EXPECT_EQ(brand->m_subrubricCount, 0);
    EXPECT_EQ(brand->m_brandCount, 1);
    // Three rubrics and four named children; neither rubric 4 nor the unnamed row has a node.
    EXPECT_EQ(tree.nodeCount(), 7);
}

// A tree whose read fails holds no rubric at all (part of a tree would pass
// for the whole) and keeps why; once the directory reads again, so does the
// tree.
TEST_F(RubricTreeTest, AFailedReadLeavesNoTreeAndKeepsWhy) {
    // The messages are SQLite's own and are compared whole, so the table alias "a" in the tree's
    // query is part of what is expected. The view keeps the table's name but lacks one column,
    // hence the same message as for the renamed column.
    const struct {
        const char* what;
        const char* breaks;
        const char* mends;
        const char* message;
    } cases[] = {
        {"a table missing", "alter table podrubrika_sprav rename to gone;",
         "alter table gone rename to podrubrika_sprav;", "no such table: podrubrika_sprav"},
        {"a column missing", "alter table rubrika_sprav rename column rubrika_name_index to gone;",
         "alter table rubrika_sprav rename column gone to rubrika_name_index;",
         "no such column: a.rubrika_name_index"},
        {"a view in place of the table",
         "alter table rubrika_sprav rename to rubrics; create view rubrika_sprav as select "
         "rubrika_id, rubrika_name, filial_count from rubrics;",
         "drop view rubrika_sprav; alter table rubrics rename to rubrika_sprav;",
         "no such column: a.rubrika_name_index"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An assertion, because the checks below mean nothing if the schema was not really broken.
        ASSERT_TRUE(db().run(QByteArray(c.breaks)).ok());
        CRubricTree broken;
        const CDbStatus status = broken.load(db());
        EXPECT_FALSE(status.ok());
        EXPECT_EQ(status.message, c.message);
        EXPECT_EQ(broken.readFailure().message, c.message);
        EXPECT_EQ(broken.firstRubric(), nullptr);
        EXPECT_EQ(broken.nodeCount(), 0);

        // Every case shares one database, so the schema must be whole again before the next case
        // breaks it.
        ASSERT_TRUE(db().run(QByteArray(c.mends)).ok());
        CRubricTree mended;
        EXPECT_TRUE(mended.load(db()).ok());
        EXPECT_TRUE(mended.readFailure().ok());
        EXPECT_EQ(mended.nodeCount(), 7);
    }
}

TEST_F(RubricTreeTest, LongLabelsAreWrappedForEachOrientation) {
    CRubricTree tree;
    // One unit per character: the portrait width takes 10, the landscape 40.
    tree.setWrap([](const QString& s) { return static_cast<int>(s.size()); }, 10, 40);
    // The label has 31 characters: 25 of name and 6 for the count. It fits the landscape width of
    // 40, while in portrait even the first word, 17 letters long, has to be split to stay within
    // 10.
    const CTreeNode* n = tree.addNode(nullptr, "Стоматологические клиники",
                                      CRubricTree::label("Стоматологические клиники", 120));
    EXPECT_GT(n->m_portraitLines.size(), 1);
    EXPECT_EQ(n->m_landscapeLines, (QStringList{"Стоматологические клиники (120)"}));
    for (const QString& line : n->m_portraitLines)
        EXPECT_LT(line.size(), 11) << line.toStdString();
}

TEST(TreeNodeTest, ModeTests) {
    CTreeNode root;
    CTreeNode* rubric = root.addChild();
    rubric->m_subrubricCount = 1;
    rubric->m_brandCount = 1;
    CTreeNode* sub = rubric->addChild();
    sub->m_subrubricCount = 1;
    CTreeNode* brand = rubric->addChild();
    brand->m_brandCount = 1;
    // Mode 2 goes with a non-zero m_subrubricCount and mode 3 with a non-zero m_brandCount. Mode 4
    // passes just the rubric, the one node here with both counts set.
    const struct {
        const CTreeNode* node;
        int mode;
        bool passes;
    } cases[] = {
        {rubric, 1, true}, {rubric, 2, true}, {rubric, 3, true}, {rubric, 4, true},
        {sub, 1, true},    {sub, 2, true},    {sub, 3, false},   {sub, 4, false},
        {brand, 1, true},  {brand, 2, false}, {brand, 3, true},  {brand, 4, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.node->passesMode(c.mode), c.passes) << c.node->m_brandCount << " " << c.mode;
}

TEST(TreeNodeTest, LetterTestsReadTheRubricsIndex) {
    CTreeNode root;
    CTreeNode* rubric = root.addChild();
    rubric->m_nameIndex = "ПА";
    CTreeNode* sub = rubric->addChild();
    CTreeNode* digits = root.addChild();
    digits->m_nameIndex = "1К";
    // A letter may stand anywhere in the index: "А" is second in "ПА" and still matches. The
    // sub-rubric is given no index, so its results come from its parent's. Letter -1 lets the
    // rubric through, and letter 0 asks for a digit, which "1К" has and "ПА" has not.
    const struct {
        const CTreeNode* node;
        int letter;
        QString text;
        bool passes;
    } cases[] = {
        {rubric, -1, "", true},  {rubric, 1, "А", true},     {sub, 1, "А", true},
        {sub, 2, "Б", false},    {rubric, 0, "0..9", false}, {digits, 0, "0..9", true},
        {digits, 12, "К", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.node->passesLetter(c.letter, c.text), c.passes) << c.letter;
}

TEST(TreeNodeTest, ChildrenShownOnlyWhenTheModeShowsSome) {
    CTreeNode root;
    CTreeNode* allBrands = root.addChild();
    // Counts start at one, so 1 stands for no sub-rubrics and 3 for some brands. That is why modes
    // 2 and 4 have no children to show.
    allBrands->m_subrubricCount = 1;
    allBrands->m_brandCount = 3;
    allBrands->addChild()->m_brandCount = 1;
    EXPECT_TRUE(allBrands->childrenShown(1));
    EXPECT_FALSE(allBrands->childrenShown(2));
    EXPECT_TRUE(allBrands->childrenShown(3));
    EXPECT_FALSE(allBrands->childrenShown(4));
    EXPECT_TRUE(allBrands->hasBox(2)); // the box is there, only the picture is not
}

TEST(RubrHistoryTest, KeepsTheFiveNewestAndIgnoresARepeatedTop) {
    CTreeNode nodes[7];
    CRubrHistory h;
    for (int i = 0; i < 7; ++i)
        h.push(&nodes[i], i);
    // A repeat is recognised by its node alone: the letter differs, yet the entry is dropped and
    // the top keeps letter 6. Of the seven pushes, nodes 2 to 6 remain, and at() counts from the
    // newest, so at(4) is node 2.
    h.push(&nodes[6], 3);
    ASSERT_EQ(h.count(), 5);
    EXPECT_EQ(h.top().node, &nodes[6]);
    EXPECT_EQ(h.top().letter, 6);
    EXPECT_EQ(h.at(4).node, &nodes[2]);
    h.pop();
    EXPECT_EQ(h.top().node, &nodes[5]);
    // After the pop node 6 is no longer on top, so the same node is accepted again with its new
    // letter.
    h.push(&nodes[6], 1);
    EXPECT_EQ(h.count(), 5);
    EXPECT_EQ(h.top().letter, 1);
}

} // namespace
