/*
 * Builds a two-level tree from the joined rubric query and keeps each label already wrapped for
 * both orientations. load() passes the rows to addRow(), which finds or creates the rubric and
 * hangs the sub-rubric or brand below it, both through addNode(). Wrapping happens when a node is
 * added, with the measure and widths then set, so setWrap() or setWrapFont() has to run before
 * load(); existing nodes keep their lines.
 */
#include "rubricator/RubricTree.h"

#include "data/Database.h"

#include <QFontMetrics>

const QByteArray CRubricTree::kTreeQuery(
    "select a.rubrika_id, a.rubrika_name, a.filial_count as rubrika_filial_count, "
    "b.podrubrika_id, b.podrubrika_name, b.filial_count as podrubrika_filial_count, "
    "b.pdrubrika_is_brand, a.rubrika_name_index from rubrika_sprav a inner join "
    "podrubrika_sprav b on (a.rubrika_id = b.rubrika_id) order by 2 desc, 4 desc;");

// Until setWrap() is called, width is counted in characters, so with the default widths a portrait
// label of up to 102 characters stays on one line.
CRubricTree::CRubricTree()
    : m_measure([](const QString& text) { return static_cast<int>(text.size()); }) {}

void CRubricTree::setWrap(CHyphenWrap::Measure measure, Widths portrait, Widths landscape) {
    m_measure = std::move(measure);
    m_portrait = portrait;
    m_landscape = landscape;
}

void CRubricTree::setWrap(CHyphenWrap::Measure measure, int portraitWidth, int landscapeWidth) {
    setWrap(std::move(measure), {portraitWidth, portraitWidth}, {landscapeWidth, landscapeWidth});
}

void CRubricTree::setWrapFont(const QFont& font, Widths portrait, Widths landscape) {
    // The metrics travel with the measure, which may outlive the caller's.
    const QFontMetrics metrics(font);
    setWrap([metrics](const QString& text) { return metrics.horizontalAdvance(text); }, portrait,
            landscape);
}

QString CRubricTree::label(const QString& name, int count) {
    return name + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
}

QStringList CRubricTree::wrapLabel(const QString& label, int width) const {
    if (m_measure(label) <= width)
        return {label};
    return CHyphenWrap::wrap(label, width, m_measure);
}

CTreeNode* CRubricTree::addNode(CTreeNode* parent, const QString& name, const QString& label) {
    // A null parent and the root both mean a top-level node, which takes the rubric width; any
    // other parent selects the child width.
    const bool child = parent && parent != &m_root;
    CTreeNode* node = (parent ? parent : &m_root)->addChild();
    node->m_name = name;
    node->m_portraitLines = wrapLabel(label, child ? m_portrait.child : m_portrait.rubric);
    node->m_landscapeLines = wrapLabel(label, child ? m_landscape.child : m_landscape.rubric);
    return node;
}

CTreeNode* CRubricTree::findRubric(int id) const {
    for (CTreeNode* n = m_root.m_firstChild; n; n = n->m_next) {
        if (n->m_id == id)
            return n;
    }
    return nullptr;
}

void CRubricTree::addRow(int rubricId, const QString& rubricName, int rubricCount, int subId,
                         const QString& subName, int subCount, bool brand,
                         const QString& nameIndex) {
    CTreeNode* rubric = findRubric(rubricId);
    if (!rubric) {
        rubric = addNode(&m_root, rubricName, label(rubricName, rubricCount));
        rubric->m_id = rubricId;
        // Both counts start at 1 and so stand one above the rows seen: two sub-rubrics and one
        // brand give 3 and 2. CTreeNode::childrenShown() relies on this when it asks for more than
        // 1.
        rubric->m_subrubricCount = 1;
        rubric->m_brandCount = 1;
        rubric->m_nameIndex = nameIndex;
    }
    // The placeholder row of a rubric without sub-rubrics counts too.
    if (brand)
        ++rubric->m_brandCount;
    else
        ++rubric->m_subrubricCount;
    if (subName.isEmpty())
        return;
    CTreeNode* child = addNode(rubric, subName, label(subName, subCount));
    child->m_id = subId;
    // A child's counts are flags, one 0 and the other 1; isBrand() and passesMode() read them.
    child->m_subrubricCount = brand ? 0 : 1;
    child->m_brandCount = brand ? 1 : 0;
}

CDbStatus CRubricTree::load(CDatabase& db) {
    m_readFailure = db.read(kTreeQuery, [this](const CDbRow& row) {
        addRow(row.toInt(0), row.text(1), row.toInt(2), row.toInt(3), row.text(4), row.toInt(5),
               row.toInt(6) == 1, row.text(7));
    });
    if (!m_readFailure.ok())
        clear();
    return m_readFailure;
}

// Frees each rubric, whose destructor frees its children; the root is a member and stays. Node
// pointers taken earlier are dead after this.
void CRubricTree::clear() {
    CTreeNode* rubric = m_root.m_firstChild;
    m_root.m_firstChild = nullptr;
    while (rubric) {
        CTreeNode* next = rubric->m_next;
        rubric->m_next = nullptr;
        delete rubric;
        rubric = next;
    }
}

void CRubricTree::collapseAll() {
    for (CTreeNode* n = m_root.m_firstChild; n; n = n->m_next)
        n->m_expanded = false;
}

int CRubricTree::nodeCount() const {
    int count = 0;
    for (CTreeNode* n = m_root.m_firstChild; n; n = n->m_next) {
        ++count;
        for (CTreeNode* c = n->m_firstChild; c; c = c->m_next)
            ++count;
    }
    return count;
}
