#pragma once

#include "controls/AccessibleParts.h"

#include <QImage>
#include <QWidget>
#include <functional>

class CTapAndHold;
class CTreeNode;
class CTreeSheet;
class QScrollBar;

// The rubric tree on the rubricator page: draws the sheet through a back
// buffer, scrolls it with a bar that shows only when the content does not
// fit, and turns taps into expansion or a list to open. The nodes, the
// selection and the scroll position live in the sheet, which outlives this
// window. A reader meets it as a tree whose items are the nodes laid out.
class CStaticTreeCtrl : public QWidget, public IAccessibleParts {
    Q_OBJECT
public:
    // Called with the node selected before a move, so Back can return to it.
    using PushHistory = std::function<void(CTreeNode* previous)>;
    // Opens the list of a rubric or sub-rubric node.
    using OpenList = std::function<void(CTreeNode* node)>;

    CStaticTreeCtrl(CTreeSheet& sheet, QWidget* parent);

    void setHandlers(PushHistory push, OpenList open);

    CTreeSheet& sheet() const { return m_sheet; }
    QScrollBar* scrollBar() const { return m_bar; }
    bool scrollBarShown() const;
    // The client area: the control without its scroll bar.
    QSize clientSize() const;

    // Lays out and draws at once, so that node positions are current.
    void paintNow();
    void updateScrollBar();
    void setScrollPosition(int position);
    void scrollIntoView(const CTreeNode* node, bool belowRule = true, bool aboveRule = true);
    // The drawing of the last paint, as the screen shows it.
    const QImage& buffer() const { return m_buffer; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Tree; }
    int accessiblePartCount() const override;
    CAccessiblePart accessiblePart(int index) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void render();
    void afterRender();
    void placeBar();
    void tapAt(const QPoint& point);
    void heldAt(const QPoint& point);
    void lineMove(int lines);
    void barMoved(int value);

    CTreeSheet& m_sheet;
    QScrollBar* m_bar;
    CTapAndHold* m_hold;
    QImage m_buffer;
    PushHistory m_push;
    OpenList m_open;
    int m_storedHeight = -1;
    int m_renderedFrom = 0; // scroll position before the last render
    bool m_holdHandled = false;
    bool m_updatingBar = false;
    const CTreeNode* m_toldSelected = nullptr; // the node the reader was last sent to
};
