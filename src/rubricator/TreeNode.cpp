/*
 * Keeps a node's children in a singly linked list that it owns, and decides from the two counts
 * and the name index whether the node takes space, shows children or gets a box.
 */
#include "rubricator/TreeNode.h"

CTreeNode::~CTreeNode() {
    // Siblings are freed in a loop, not by recursion along the chain, so a
    // rubric with thousands of children does not run deep.
    CTreeNode* child = m_firstChild;
    while (child) {
        CTreeNode* next = child->m_next;
        child->m_next = nullptr;
        delete child;
        child = next;
    }
}

CTreeNode* CTreeNode::addChild() {
    auto* node = new CTreeNode;
    node->m_parent = this;
    // Goes in front of the older children, so adding A and then B gives B, A; no walk to the end
    // is needed.
    node->m_next = m_firstChild;
    m_firstChild = node;
    return node;
}

bool CTreeNode::passesMode(int mode) const {
    switch (mode) {
    case kModeAll:
        return true;
    case kModeSubrubrics:
        return m_subrubricCount > 0;
    case kModeBrands:
        return m_brandCount > 0;
    case kModeRubrics:
        // A rubric from CRubricTree::addRow() has both counts at 1 or more, while a child has one
        // at 0, so asking for both leaves the rubrics alone.
        return m_subrubricCount > 0 && m_brandCount > 0;
    default:
        return false;
    }
}

bool CTreeNode::passesLetter(int letter, const QString& letterText) const {
    if (letter == kNoLetter)
        return true;
    // A child is judged by its rubric's index, so it passes or fails together with the rubric.
    const QString& index = rubric()->m_nameIndex;
    if (letter == kDigits)
        return !index.isEmpty() && index.at(0).isDigit();
    return !letterText.isEmpty() && index.contains(letterText);
}

bool CTreeNode::childrenShown(int mode) const {
    if (!m_firstChild)
        return false;
    switch (mode) {
    case kModeAll:
        return m_subrubricCount > 1 || m_brandCount > 1;
    case kModeSubrubrics:
        return m_subrubricCount > 1;
    case kModeBrands:
        return m_brandCount > 1;
    default:
        return false;
    }
}

bool CTreeNode::hasBox(int mode) const {
    if (!m_firstChild)
        return false;
    return mode == kModeAll || (mode == kModeSubrubrics && m_subrubricCount > 0) ||
           (mode == kModeBrands && m_brandCount > 1);
}
