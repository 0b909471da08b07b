/*
 * Checks which name the type-ahead proposes for a typed prefix, given the selected rubric and
 * whether sub-rubrics and brands count. A small fixture city supplies the names, and a table of
 * cases runs each lookup against one tree, loaded on first use.
 */
#include "rubricator/RubrCompletion.h"
#include "RubricatorCity.h"
#include "rubricator/RubricTree.h"

namespace {

class RubrCompletionTest : public RubricatorCity {
protected:
    void SetUp() override {
        m_city.rubric(1, "Аптеки", 3, "А").rubric(2, "Автосалоны", 2, "А");
        m_city.rubric(3, "Кафе \"Ёлка\"", 1, "КЁ");
        // Both names begin with "Апт" and only 12 is a brand, so the two flags decide the answer:
        // with brands off 11 is found, with both on 12, though 11 was added first.
        m_city.subrubric(11, 1, "Аптечные пункты").subrubric(12, 1, "Аптека Ригла", true);
        m_city.subrubric(13, 1, "Гомеопатия");
        m_city.subrubric(20, 2, "", false);
    }
    // A rubricId of 0 stands for no selected rubric: the lookup gets a null node and matches
    // rubric names only.
    CRubrCompletion lookUp(int rubricId, const QString& prefix, bool subs = true,
                           bool brands = true) {
        if (!m_tree.isLoaded()) {
            m_tree.load(db());
            m_tree.setLoaded(true);
        }
        CRubrCompletion c;
        c.lookUp(db(), rubricId ? m_tree.findRubric(rubricId) : nullptr, prefix, subs, brands);
        return c;
    }
    CRubricTree m_tree;
};

TEST_F(RubrCompletionTest, SubrubricsOfTheSelectedRubricFirstThenRubrics) {
    // When nothing matches, the text expected back is the prefix itself, with isRubric true.
    const struct {
        int rubric;
        QString prefix;
        bool subs;
        bool brands;
        QString text;
        bool found;
        bool isRubric;
    } cases[] = {
        {1, "Апт", true, true, "Аптека Ригла", true, false},
        {1, "Апт", true, false, "Аптечные пункты", true, false},
        {1, "Апт", false, true, "Аптека Ригла", true, false},
        {1, "Гом", false, false, "Гом", false, true}, // only brands, none match
        {2, "Ап", true, true, "Аптеки", true, true},  // falls back to rubrics
        {0, "Ав", true, true, "Автосалоны", true, true},
        // Cyrillic case is folded as Latin case is, and ё is е.
        {0, "ап", true, true, "Аптеки", true, true},
        {0, "кафе \"е", true, true, "Кафе \"Ёлка\"", true, true},
        {0, "Кафе \"Ё", true, true, "Кафе \"Ёлка\"", true, true},
        {0, "О'Кей", true, true, "О'Кей", false, true},
    };
    for (const auto& c : cases) {
        const CRubrCompletion r = lookUp(c.rubric, c.prefix, c.subs, c.brands);
        EXPECT_EQ(r.m_text, c.text) << c.prefix.toStdString();
        EXPECT_EQ(r.m_found, c.found) << c.prefix.toStdString();
        EXPECT_EQ(r.m_isRubric, c.isRubric) << c.prefix.toStdString();
    }
}

} // namespace
