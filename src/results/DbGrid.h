#pragma once

#include "controls/AccessibleParts.h"
#include "data/DbStatus.h"
#include "data/Vip.h"
#include "results/DbGridMenu.h"
#include "results/DbGridPainter.h"

#include <QAbstractScrollArea>
#include <QPointer>

class CDatabase;
class CDbGridHeader;
class CListModel;
class QKeyEvent;
class QMenu;

// The result grid: an owner-data list over the list model's rows. It
// keeps only the item count, the top row and the selected row; every text is
// fetched by its painter when the row is drawn. A tap or double tap on a row
// asks for its card, a tap and hold opens the row's context menu, whose
// commands go out through command(). To assistive technology it is a list
// whose items are the rows, named by filial name and address.
class CDbGrid : public QAbstractScrollArea, public IAccessibleParts {
    Q_OBJECT
public:
    CDbGrid(CDatabase& db, CListModel& model, const CListLayout& layout, QWidget* parent);
    ~CDbGrid() override;

    // A new layout after a turn of the device; the columns follow through
    // setColumnWidths().
    void applyLayout(const CListLayout& layout);
    const CListLayout& listLayout() const { return m_painter.layout(); }

    void setItemCount(int count);
    int itemCount() const { return m_count; }
    // Said in the grid's area while it has no rows: why the list is empty
    // when it could not be read. Empty: nothing is said.
    void setEmptyText(const QString& text);
    const QString& emptyText() const { return m_emptyText; }
    void setColumnWidths(int col0Width, int col1Width, bool ratingShown);
    int columnWidth(int column) const { return m_painter.columnWidth(column); }
    int columnCount() const { return m_painter.columnCount(); }

    int topIndex() const;
    void setTopIndex(int index);
    // -1: none.
    int selectedRow() const { return m_selected; }
    // Selects and focuses the row; the keys also scroll it into view.
    void selectRow(int row, bool scrollIntoView = false);
    // The row under a point of the viewport; -1 when there is none.
    int rowAt(const QPoint& pos) const;
    // The rectangle of a row in viewport co-ordinates.
    QRect rowRect(int row) const;
    // The grid holds its window's keyboard focus, so its selected row shows
    // highlighted.
    bool ownsFocus() const;

    CDbGridHeader* header() const { return m_header; }

    // The row on which the context menu was opened.
    int currentFilialId() const { return m_currentFilialId; }
    // What came of the write; nothing is written without a current row.
    CDbStatus addCurrentToFavourites();
    CDbStatus removeCurrentFromFavourites();

    // The menu shown by the last tap and hold, while it is open.
    QMenu* contextMenu() const;
    // Tap and hold at a point of the viewport: the row under it is selected
    // first, so the user sees which row the menu acts on.
    void openContextMenu(const QPoint& pos);
    // The Menu key and Shift+F10: the selected row's menu, below the row,
    // starting on its first item. False when no row is selected.
    bool openContextMenuByKey();
    // How the sort items stand for the list shown: checked by the sort
    // bits, greyed (with the reason) where the order cannot be used.
    CDbGridMenu::Choice sortChoice() const;

    // Said in the header over the name column in place of its title: the
    // order the list is in. Empty: the name column's own title.
    void setOrderTitle(const QString& title);
    // The header's text over the name column, as drawn at its width.
    QString nameHeaderText() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::List; }
    int accessiblePartCount() const override { return m_count; }
    // The row as a reader hears it: "<filial name>, <address>", from the
    // texts the row is drawn with, read with its page when first asked.
    CAccessiblePart accessiblePart(int row) const override;

signals:
    void openRequested();
    // The rows came out other than counted (the list fell back to its full
    // statement while drawing): the count and columns should follow.
    void rowsChanged();
    void command(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void updateScrollRange();
    void placeHeader();
    void ensureVisible(int row);
    static bool isMenuKey(const QKeyEvent* event);
    QPoint insideScreen(QPoint at, const QSize& size) const;

    CDatabase& m_db;
    CListModel& m_model;
    CDbGridPainter m_painter;
    CDbGridHeader* m_header = nullptr;
    int m_count = 0;
    int m_selected = -1;
    int m_pressRow = -1;
    int m_currentFilialId = -1;
    Vip m_currentVip = Vip::Ordinary;
    QPointer<QMenu> m_menu;
    QString m_emptyText;
};
