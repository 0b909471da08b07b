/*
 * Finds the first category name, in name order, that begins with the typed text. lookUp tries the
 * names under the selected node's rubric, then the rubric names; both searches go through
 * firstName, which binds the prefix and reads at most one row.
 */
#include "rubricator/RubrCompletion.h"

#include "data/Database.h"
#include "data/Statement.h"
#include "data/TextFold.h"
#include "rubricator/TreeNode.h"

namespace {

// A typed "%" or "_" is a character to look for, not a wildcard: since LIKE
// folds Cyrillic case, "а%" would otherwise complete to any rubric at all.
bool firstName(CDatabase& db, const QByteArray& sql, const QString& prefix, QString* name) {
    CStatement st(db, sql);
    st.bind(1, CTextFold::likeEscaped(prefix));
    // On false *name is left untouched, so a caller must test the result before using it.
    if (!st.step())
        return false;
    *name = st.text(0);
    return true;
}

} // namespace

bool CRubrCompletion::firstSubrubric(CDatabase& db, int rubricId, const QString& prefix,
                                     bool showSubrubrics, bool showBrands, QString* name) {
    const char* kind = "";
    if (!showSubrubrics)
        kind = " and pdrubrika_is_brand = 1";
    else if (!showBrands)
        kind = " and pdrubrika_is_brand = 0";
    // "%%" comes out of format as the single "%" that LIKE needs; firstRubric writes one because
    // its text is not formatted.
    const QByteArray sql = CDatabase::format(
        "select podrubrika_name from podrubrika_sprav where rubrika_id = %d "
        "and podrubrika_name like ?1 || '%%' escape '\\'%s order by podrubrika_name "
        "limit 1;",
        rubricId, kind);
    return firstName(db, sql, prefix, name);
}

bool CRubrCompletion::firstRubric(CDatabase& db, const QString& prefix, QString* name) {
    return firstName(db,
                     QByteArray("select rubrika_name from rubrika_sprav where rubrika_name like "
                                "?1 || '%' escape '\\' order by rubrika_name limit 1;"),
                     prefix, name);
}

void CRubrCompletion::lookUp(CDatabase& db, const CTreeNode* selected, const QString& prefix,
                             bool showSubrubrics, bool showBrands) {
    // Set before the queries, so a search without a match leaves the typed text and not the name
    // found last time.
    m_text = prefix;
    m_found = false;
    QString name;
    if (selected && !selected->isRoot()) {
        m_isRubric = false;
        if (firstSubrubric(db, selected->rubric()->m_id, prefix, showSubrubrics, showBrands,
                           &name)) {
            m_text = name;
            m_found = true;
            return;
        }
    }
    // Also reached when the selected rubric had no match, so it replaces the false set above.
    m_isRubric = true;
    if (firstRubric(db, prefix, &name)) {
        m_text = name;
        m_found = true;
    }
}
