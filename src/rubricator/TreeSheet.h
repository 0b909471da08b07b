#pragma once

#include "rubricator/TreeMetrics.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

class CRubricTree;
class CTreeNode;
class QPainter;

// The rubric tree as it is laid out and drawn: view mode, letter filter,
// selection, scroll position and the chain of laid-out nodes, kept for the
// whole run. Each paint lays out every node that passes the filters (the
// content height needs them all) and draws only those on screen.
class CTreeSheet {
public:
    static constexpr int kScrollExtra = 8; // below the last node
    static constexpr QRgb kRubricFill = qRgb(214, 235, 255);
    static constexpr QRgb kBrandFill = qRgb(220, 213, 251);
    static constexpr QRgb kSubrubricFill = qRgb(226, 251, 213);
    static constexpr QRgb kSelectedFill = qRgb(53, 98, 120);
    static constexpr QRgb kConnectorColour = qRgb(128, 128, 128);
    static constexpr QRgb kInitialTextColour = qRgb(58, 58, 58);

    explicit CTreeSheet(CRubricTree& tree);

    CRubricTree& tree() const { return m_tree; }
    // What the sheet says in place of a tree that failed to read; empty
    // when it read.
    QString failureText() const;

    void setMetrics(const CTreeMetrics& metrics) { m_metrics = metrics; }
    const CTreeMetrics& metrics() const { return m_metrics; }
    // The tree font; the line height follows from it.
    void setFont(const QFont& font);
    const QFont& font() const { return m_font; }
    int lineHeight() const { return m_lineHeight; }
    void setPictures(const QImage& collapsed, const QImage& expanded);
    void setDefaultTextColour(const QColor& colour) { m_defaultColour = colour; }

    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    int letter() const { return m_letter; }
    const QString& letterText() const { return m_letterText; }
    void setLetter(int letter, const QString& text);
    bool portrait() const { return m_portrait; }
    void setPortrait(bool portrait) { m_portrait = portrait; }

    CTreeNode* selected() const { return m_selected; }
    void setSelected(CTreeNode* node) { m_selected = node; }

    int scrollPosition() const { return m_scroll; }
    void setScrollPosition(int position) { m_scroll = position; }
    // The largest position the line and page moves reach.
    int scrollLimit(int clientHeight) const;
    // The furthest position a paint keeps: the bar's limit, or where the last
    // node stands with its margin after scroll into view.
    int furthestPosition(int clientHeight) const;
    // The content no longer fits the client height (or starts above it).
    bool scrollBarNeeded(int clientHeight) const;

    // Lays out and draws the tree into a client area of the size given,
    // already filled white. Returns the content height.
    int paint(QPainter& painter, const QSize& client);
    int contentHeight() const { return m_contentHeight; }
    bool painted() const { return m_painted; }

    CTreeNode* firstLaidOut() const { return m_first; }
    CTreeNode* lastLaidOut() const { return m_last; }

    // The node under a point of the last paint: its drawn box or its
    // plus/minus picture.
    CTreeNode* hitTest(const QPoint& point) const;

    // Moves the scroll position so the node of the last paint is inside the
    // client height with a margin; either rule can be left out.
    void scrollIntoView(const CTreeNode* node, int clientHeight, bool belowRule = true,
                        bool aboveRule = true);

    QColor fillOf(const CTreeNode* node) const;
    QColor textColourOf(const CTreeNode* node) const;

private:
    void clearMarks();
    int layOut(QPainter& p);
    int layOutSiblings(QPainter& p, CTreeNode* first, int x, int y);
    int layOutNode(QPainter& p, CTreeNode* node, int x, int y);
    void drawNode(QPainter& p, CTreeNode* node, int x, int y);
    void decorate(QPainter& p, CTreeNode* first);
    bool decorated(const CTreeNode* node) const;
    void dottedLine(QPainter& p, int x1, int y1, int x2, int y2) const;

    CRubricTree& m_tree;
    CTreeMetrics m_metrics;
    QFont m_font;
    int m_lineHeight = 15;
    QImage m_collapsed;
    QImage m_expanded;
    QColor m_defaultColour{kInitialTextColour};

    int m_mode = 1;
    int m_letter = -1;
    QString m_letterText;
    bool m_portrait = true;
    CTreeNode* m_selected = nullptr;
    int m_scroll = 0;
    int m_contentHeight = 0;
    bool m_painted = false;

    // Valid during a paint.
    QSize m_client;
    CTreeNode* m_first = nullptr;
    CTreeNode* m_last = nullptr;
};
