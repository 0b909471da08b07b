// The category edit of the rubricator page: type-ahead completion while the
// user types, the Delete key that takes a proposed completion away again, and
// the go button that selects the completed category in the tree.

#include "config/SizeW.h"
#include "data/Database.h"
#include "rubricator/LetterIndex.h"
#include "rubricator/RubrDlg.h"
#include "rubricator/StaticTreeCtrl.h"
#include "rubricator/TreeNode.h"
#include "rubricator/ZVRubrikaEdit.h"
#include "shell/PageHost.h"

#include <QFontMetrics>

// The page writes the edit itself: the change that causes is no typing. The
// flag is dropped again after the write, because an edit that already holds
// the text reports no change, and a flag left set would swallow the user's
// next letter.
void CRubrDlg::rewriteEdit(const QString& text, int caret) {
    if (!m_edit)
        return;
    m_suppressNextChange = true;
    m_edit->setText(text);
    m_suppressNextChange = false;
    m_edit->setCursorPosition(std::min<int>(caret, static_cast<int>(text.size())));
    m_edit->deselect();
}

void CRubrDlg::editChanged() {
    if (!m_edit)
        return;
    if (!host().settings().m_useAutoSub) {
        m_edit->clearBackspace();
        return;
    }
    if (m_suppressNextChange) {
        m_suppressNextChange = false;
        return;
    }
    const QString text = m_edit->text();
    if (m_edit->backspacePressed()) {
        // The deleted letter goes together with the completed rest.
        const int position = m_edit->backspaceCaret();
        if (position > 0)
            rewriteEdit(text.left(position - 1), position - 1);
        m_edit->clearBackspace();
        return;
    }

    // The typed part ends at the caret; the rest is the last completion.
    const QFontMetrics fm(m_edit->font());
    const int caretOffset = fm.horizontalAdvance(text.left(m_edit->cursorPosition()));
    if (caretOffset < 2) {
        rewriteEdit(QString(), 0);
        // The next letters begin a new search from what is selected then.
        m_followed = nullptr;
        return;
    }
    QString prefix;
    while (prefix.size() < text.size() &&
           fm.horizontalAdvance(text.left(prefix.size() + 1)) <= caretOffset)
        prefix = text.left(prefix.size() + 1);
    if (prefix.isEmpty())
        return;

    // The tree follows the typing; the completion keeps looking in the
    // rubric that was selected when the typing began.
    CTreeNode* base =
        m_followed && m_sheet.selected() == m_followed ? m_followFrom : m_sheet.selected();
    m_completion.lookUp(host().db(), base, prefix, m_showSubrubrics, m_showBrands);
    rewriteEdit(m_completion.m_text, static_cast<int>(prefix.size()));
    followCompletion(base);
}

void CRubrDlg::followCompletion(CTreeNode* base) {
    if (!m_completion.m_found)
        return;
    const QString text = m_completion.m_text.trimmed();
    if (text.isEmpty())
        return;
    const int letterBefore = currentLetter();
    if (m_completion.m_isRubric)
        alignLetterWith(text.at(0));
    CTreeNode* found = completedNode(text, base);
    CTreeNode* selected = m_sheet.selected();
    if (!found || found == selected)
        return;
    // Back returns to where the typing began, not to each node on the way.
    if (!m_followed || selected != m_followed) {
        m_followFrom = selected;
        pushHistory(selected, letterBefore);
    }
    if (!found->isRubric())
        found->rubric()->m_expanded = true;
    m_sheet.setSelected(found);
    m_followed = found;
    update();
    if (m_treeCtrl) {
        m_treeCtrl->paintNow();
        m_treeCtrl->scrollIntoView(found);
    }
}

CTreeNode* CRubrDlg::completedNode(const QString& text, CTreeNode* base) const {
    if (m_completion.m_isRubric) {
        // Whatever the letter filter shows.
        for (CTreeNode* n = m_tree.firstRubric(); n; n = n->m_next) {
            if (n->m_name == text)
                return n;
        }
        return nullptr;
    }
    if (!base || base->isRoot())
        return nullptr;
    for (CTreeNode* c = base->rubric()->m_firstChild; c; c = c->m_next) {
        if (c->m_name == text)
            return c;
    }
    return nullptr;
}

void CRubrDlg::deleteKey() {
    if (!m_edit)
        return;
    rewriteEdit(m_edit->text().left(m_edit->cursorPosition()), m_edit->cursorPosition());
}

// With a letter selected, the letter follows the first character of the
// rubric being gone to, so that the rubric is not filtered away.
void CRubrDlg::alignLetterWith(QChar first) {
    const int current = currentLetter();
    if (current < 0)
        return;
    const QChar c = first.toUpper();
    int target = current;
    if (current == CLetterIndex::kDigits) {
        if (!c.isDigit()) {
            const int cell = CLetterIndex::indexOf(c);
            if (cell != CLetterIndex::kMiss)
                target = cell;
        }
    } else if (CLetterIndex::text(current) != QString(c)) {
        const int cell = CLetterIndex::indexOf(c);
        if (cell != CLetterIndex::kMiss)
            target = cell;
        else if (c.isDigit())
            target = CLetterIndex::kDigits;
    }
    if (target == current)
        return;
    setLetter(target);
    update();
    repaintTree();
}

void CRubrDlg::go() {
    if (!m_edit)
        return;
    QString text = m_edit->text();
    if (text.trimmed().isEmpty())
        return;
    if (!host().settings().m_useAutoSub) {
        m_completion.lookUp(host().db(), m_sheet.selected(), text.trimmed(), m_showSubrubrics,
                            m_showBrands);
        if (m_completion.m_found) {
            text = m_completion.m_text;
            rewriteEdit(text, static_cast<int>(text.size()));
        }
    }
    if (!m_completion.m_found)
        return;
    text = text.trimmed();
    if (text.isEmpty())
        return;

    const int letterBefore = currentLetter();
    if (m_completion.m_isRubric)
        alignLetterWith(text.at(0));
    CTreeNode* selected = m_sheet.selected();
    CTreeNode* found = completedNode(text, selected);
    if (!found)
        return;
    if (m_completion.m_isRubric)
        m_tree.collapseAll();
    else
        found->rubric()->m_expanded = true;
    // The tree may have followed the typing to this node already: the node
    // itself on the history would hold Back on it.
    if (found != selected)
        pushHistory(selected, letterBefore);
    m_sheet.setSelected(found);
    update();
    // A child was inside a collapsed rubric a moment ago: lay it out before
    // bringing it into view.
    if (m_treeCtrl) {
        m_treeCtrl->paintNow();
        m_treeCtrl->scrollIntoView(found);
    }
}
