#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

// One node of the rubric tree: a rubric at the top level, or one of its
// sub-rubrics or brands below it. The root is an empty node whose children
// are the rubrics. Rectangles, the laid-out mark and the above/below links
// describe the most recent paint only.
class CTreeNode {
public:
    // View modes of the tree: both kinds shown, sub-rubrics only, brands
    // only, neither (rubrics alone).
    static constexpr int kModeAll = 1;
    static constexpr int kModeSubrubrics = 2;
    static constexpr int kModeBrands = 3;
    static constexpr int kModeRubrics = 4;
    // Letters of the index: none, "0..9", then the 30 letters 1 to 30.
    static constexpr int kNoLetter = -1;
    static constexpr int kDigits = 0;

    CTreeNode() = default;
    ~CTreeNode();
    CTreeNode(const CTreeNode&) = delete;
    CTreeNode& operator=(const CTreeNode&) = delete;

    // A new node at the head of this node's children.
    CTreeNode* addChild();

    bool isRubric() const { return m_parent != nullptr && m_parent->m_parent == nullptr; }
    bool isRoot() const { return m_parent == nullptr; }
    bool isBrand() const { return !isRubric() && m_brandCount > 0; }
    // The rubric of a sub-rubric, the node itself for a rubric.
    const CTreeNode* rubric() const { return isRubric() || isRoot() ? this : m_parent; }
    CTreeNode* rubric() { return isRubric() || isRoot() ? this : m_parent; }

    // The node takes space in this view mode.
    bool passesMode(int mode) const;
    // The node takes space under this letter of the index.
    bool passesLetter(int letter, const QString& letterText) const;
    // Its children would show when it is expanded in this mode: a tap then
    // expands rather than opens.
    bool childrenShown(int mode) const;
    // It gets a plus/minus box in this mode.
    bool hasBox(int mode) const;

    const QStringList& lines(bool portrait) const {
        return portrait ? m_portraitLines : m_landscapeLines;
    }

    QString m_name;
    QString m_nameIndex;
    QStringList m_portraitLines;
    QStringList m_landscapeLines;
    int m_id = -1;
    int m_subrubricCount = 0;
    int m_brandCount = 0;
    bool m_expanded = false;
    bool m_useDefaultColour = true;
    QColor m_textColour;

    CTreeNode* m_parent = nullptr;
    CTreeNode* m_next = nullptr;
    CTreeNode* m_firstChild = nullptr;

    QRect m_layoutRect;
    QRect m_hitRect;
    QRect m_boxRect;
    bool m_laidOut = false;
    CTreeNode* m_above = nullptr;
    CTreeNode* m_below = nullptr;
};
