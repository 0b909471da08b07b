#include "rubricator/TreeSheet.h"

#include "platform/DeviceRect.h"
#include "rubricator/RubricTree.h"
#include "rubricator/TreeNode.h"
#include "text/DbTexts.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

int bottomOf(const QRect& r) {
    return r.top() + r.height();
}

} // namespace

CTreeSheet::CTreeSheet(CRubricTree& tree) : m_tree(tree) {
    setFont(QFont());
}

void CTreeSheet::setFont(const QFont& font) {
    m_font = font;
    m_lineHeight = QFontMetrics(font).height() + 4 * m_metrics.scale;
}

void CTreeSheet::setPictures(const QImage& collapsed, const QImage& expanded) {
    m_collapsed = collapsed;
    m_expanded = expanded;
}

void CTreeSheet::setLetter(int letter, const QString& text) {
    m_letter = letter;
    m_letterText = letter < 0 ? QString() : text;
}

int CTreeSheet::scrollLimit(int clientHeight) const {
    return std::max(0, m_contentHeight + kScrollExtra - clientHeight + 1);
}

bool CTreeSheet::scrollBarNeeded(int clientHeight) const {
    if (!m_first || !m_last)
        return false;
    return bottomOf(m_last->m_layoutRect) + kScrollExtra >= clientHeight ||
           m_first->m_layoutRect.top() < 0;
}

QColor CTreeSheet::fillOf(const CTreeNode* node) const {
    if (node == m_selected)
        return QColor(kSelectedFill);
    if (node->isRubric())
        return QColor(kRubricFill);
    return QColor(node->isBrand() ? kBrandFill : kSubrubricFill);
}

QColor CTreeSheet::textColourOf(const CTreeNode* node) const {
    if (node == m_selected)
        return Qt::white;
    return node->m_useDefaultColour ? m_defaultColour : node->m_textColour;
}

// --- painting --------------------------------------------------------------------

void CTreeSheet::clearMarks() {
    // Nodes inside collapsed or filtered rubrics are not visited by the
    // layout; their marks and rectangles must not outlive the paint that made
    // them, or a hit test or a toggle would trust stale positions.
    for (CTreeNode* r = m_tree.firstRubric(); r; r = r->m_next) {
        for (CTreeNode* n = r; n; n = n == r ? r->m_firstChild : n->m_next) {
            n->m_laidOut = false;
            n->m_layoutRect = QRect();
            n->m_hitRect = QRect();
            n->m_boxRect = QRect();
        }
    }
}

int CTreeSheet::furthestPosition(int clientHeight) const {
    // Scroll into view may bring the last node up to its margin, which at
    // scale 2 lies a little beyond the bar's own limit.
    const int lastWithMargin =
        m_contentHeight + m_metrics.topMargin + m_metrics.boxMargin - clientHeight;
    return std::max(scrollLimit(clientHeight), lastWithMargin);
}

int CTreeSheet::layOut(QPainter& p) {
    m_first = nullptr;
    m_last = nullptr;
    clearMarks();
    const int x = m_metrics.indent + m_metrics.topLevelOffset;
    const int y = m_metrics.topMargin - m_scroll;
    return layOutSiblings(p, m_tree.firstRubric(), x, y);
}

QString CTreeSheet::failureText() const {
    // In the words of a list that failed to read.
    const CDbStatus& failure = m_tree.readFailure();
    return failure.ok() ? QString() : CReadTexts::searchFailed(failure);
}

int CTreeSheet::paint(QPainter& p, const QSize& client) {
    m_client = client;
    p.setFont(m_font);
    int height = layOut(p);
    m_contentHeight = height;
    // A turn, a toggle, a fold or a letter can leave the content shorter than
    // the position that was kept; the tree would then be drawn above the
    // window and show white. The position comes back within the new content.
    const int furthest = furthestPosition(client.height());
    if (m_scroll > furthest) {
        m_scroll = furthest;
        p.fillRect(QRect(QPoint(0, 0), client), Qt::white);
        height = layOut(p);
    }
    // Only a node that this paint laid out can be selected: with none (a
    // letter without rubrics) nothing is, so keys have nothing to act on.
    if (!m_selected)
        m_selected = m_first;
    decorate(p, m_tree.firstRubric());
    if (m_first)
        m_first->m_above = nullptr;
    if (m_last)
        m_last->m_below = nullptr;
    if (const QString failure = failureText(); !failure.isEmpty()) {
        const int margin = m_metrics.topMargin;
        p.setPen(Qt::black);
        p.drawText(QRect(QPoint(0, 0), client).adjusted(margin, margin, -margin, -margin),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, failure);
    }
    m_painted = true;
    return height;
}

int CTreeSheet::layOutSiblings(QPainter& p, CTreeNode* first, int x, int y) {
    int total = 0;
    for (CTreeNode* n = first; n; n = n->m_next)
        total += layOutNode(p, n, x, y + total);
    return total;
}

int CTreeSheet::layOutNode(QPainter& p, CTreeNode* node, int x, int y) {
    if (!node->passesMode(m_mode) || !node->passesLetter(m_letter, m_letterText))
        return 0;
    node->m_laidOut = true;
    if (!m_selected)
        m_selected = node;
    node->m_above = m_last;
    if (m_last)
        m_last->m_below = node;
    else
        m_first = node;
    m_last = node;

    const int lines = static_cast<int>(std::max<qsizetype>(1, node->lines(m_portrait).size()));
    int height = m_lineHeight * lines;
    node->m_layoutRect = deviceRect(x, y, m_client.width() - m_metrics.topMargin, y + height);
    if (node->hasBox(m_mode)) {
        const int top = y + m_metrics.boxMargin;
        node->m_boxRect = deviceRect(x - m_metrics.boxGap - m_metrics.boxSize, top,
                                     x - m_metrics.boxGap, top + m_metrics.boxSize);
    }
    if (y + height >= 0 && y < m_client.height())
        drawNode(p, node, x, y);
    if (node->m_expanded && node->m_firstChild)
        height += layOutSiblings(p, node->m_firstChild, x + m_metrics.indent, y + height);
    return height;
}

void CTreeSheet::drawNode(QPainter& p, CTreeNode* node, int x, int y) {
    const QStringList& lines = node->lines(m_portrait);
    const QFontMetrics fm(m_font);
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, fm.horizontalAdvance(line));
    const int count = static_cast<int>(std::max<qsizetype>(1, lines.size()));
    const int margin = m_metrics.boxMargin;
    node->m_hitRect = deviceRect(x - margin, y + 1, x + widest + m_metrics.hitExtra - margin,
                                 y + m_lineHeight * count + 2);

    const QRect& box = node->m_hitRect;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::white, 0));
    p.setBrush(fillOf(node));
    const qreal radius = m_metrics.corner / 2.0;
    p.drawRoundedRect(QRect(box.left(), box.top(), box.width() - 1, box.height() - 1), radius,
                      radius);
    p.setBrush(Qt::NoBrush);

    p.setPen(textColourOf(node));
    const int textWidth = m_portrait ? m_metrics.textBoxPortrait : m_metrics.textBoxLandscape;
    for (int i = 0; i < lines.size(); ++i) {
        const QRect r(x, y + i * m_lineHeight, textWidth, m_lineHeight);
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, lines[i]);
    }
}

// --- connectors and plus/minus pictures ------------------------------------------

bool CTreeSheet::decorated(const CTreeNode* node) const {
    // Only what this paint laid out gets connectors: a node hidden by the
    // mode or the letter has no place to join.
    return m_mode != CTreeNode::kModeRubrics && node->m_laidOut;
}

void CTreeSheet::dottedLine(QPainter& p, int x1, int y1, int x2, int y2) const {
    if (y1 == y2) {
        for (int x = x1; x < x2; x += 2)
            p.drawPoint(x, y1);
        return;
    }
    // Only the part inside the client height is drawn: a rubric with many
    // children has long lines.
    int start = y1;
    if (start < 0)
        start += ((-start + 1) / 2) * 2;
    const int end = std::min(y2, m_client.height());
    for (int y = start; y < end; y += 2)
        p.drawPoint(x1, y);
}

void CTreeSheet::decorate(QPainter& p, CTreeNode* first) {
    p.setPen(QPen(QColor(kConnectorColour), 0));
    const int half = m_lineHeight / 2;
    const int back = m_metrics.indent + m_metrics.connectorOffset;
    for (CTreeNode* n = first; n; n = n->m_next) {
        if (n->m_expanded) {
            for (CTreeNode* c = n->m_firstChild; c; c = c->m_next) {
                if (!decorated(c))
                    continue;
                const int left = c->m_layoutRect.left();
                const int level = c->m_layoutRect.top() + half;
                if (level >= 0 && level < m_client.height())
                    dottedLine(p, left - back + 1, level, left - back + 1 + m_metrics.stubLength,
                               level);
                dottedLine(p, left - back, n->m_layoutRect.top() + half, left - back, level);
            }
        }
        if (!decorated(n) || n->m_boxRect.isEmpty() || !n->childrenShown(m_mode))
            continue;
        const QRect& box = n->m_boxRect;
        if (bottomOf(box) < 0 || box.top() >= m_client.height())
            continue;
        const QImage& picture = n->m_expanded ? m_expanded : m_collapsed;
        if (!picture.isNull())
            p.drawImage(box, picture, QRect(0, 0, 18, 18));
    }
}

// --- hit testing and scrolling ---------------------------------------------------

CTreeNode* CTreeSheet::hitTest(const QPoint& point) const {
    for (CTreeNode* n = m_tree.firstRubric(); n; n = n->m_next) {
        if (!n->m_laidOut)
            continue;
        if (n->m_hitRect.contains(point) || n->m_boxRect.contains(point))
            return n;
        if (!n->m_expanded)
            continue;
        for (CTreeNode* c = n->m_firstChild; c; c = c->m_next) {
            if (c->m_laidOut && (c->m_hitRect.contains(point) || c->m_boxRect.contains(point)))
                return c;
        }
    }
    return nullptr;
}

void CTreeSheet::scrollIntoView(const CTreeNode* node, int clientHeight, bool belowRule,
                                bool aboveRule) {
    if (!node || !node->m_laidOut)
        return;
    const int margin = m_metrics.boxMargin;
    const int bottom = bottomOf(node->m_layoutRect);
    if (belowRule && clientHeight < bottom + margin)
        m_scroll += bottom + margin - clientHeight;
    const int top = node->m_layoutRect.top();
    if (aboveRule && top - margin < 0)
        m_scroll += top - margin;
    // The first node sits a little below the top margin; a position above
    // the content would push it further down.
    m_scroll = std::max(0, m_scroll);
}
