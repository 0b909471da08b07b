#pragma once

#include "data/Vip.h"
#include "results/ListLayout.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <array>

class CListRows;
class CWorkTime;
class QFontMetrics;
class QPainter;

// Draws the result grid in the grid's client co-ordinates: the header, the
// stripes that continue the row colours below the last row, and each row
// with its name and address lines, vip colour, vip icon and hours strip. It
// asks the database for a row's texts at the moment it draws the row and
// keeps only the row being drawn, so it is the same whether a widget or a
// test image is painted.
class CDbGridPainter {
public:
    // rows: the list that is drawn.
    CDbGridPainter(CListRows& rows, const CListLayout& layout);

    void setLayout(const CListLayout& layout);
    const CListLayout& layout() const { return m_layout; }

    // The columns the list page made: the rating column and the name column
    // when ratings are shown, otherwise the name column alone (col1 0).
    void setColumns(int col0Width, int col1Width, bool ratingShown);
    int columnCount() const { return m_col1 > 0 ? 2 : 1; }
    int columnWidth(int column) const;
    int columnsWidth() const { return m_col0 + m_col1; }
    bool ratingShown() const { return m_ratingShown; }

    // The text of a row's cell, as the control asks for it. The name column
    // also leaves the row's address in the address scratch for the drawing.
    QString displayText(int row, int column);

    // Twice the width of a blank in the grid's font: the label's margins.
    int blankPair() const { return m_blankPair; }

    // The order the list is in, said over the name column in place of its
    // title; empty: the title.
    void setOrderTitle(const QString& title) { m_orderTitle = title; }
    const QString& orderTitle() const { return m_orderTitle; }
    // The text over the name column as drawn in a column of that width.
    QString nameHeader(int width) const;

    void paintHeader(QPainter& painter, int width) const;
    // The odd-row colour at the odd item positions from the top index down
    // to the bottom of the list area, when the rows end within a page.
    void paintStripes(QPainter& painter, int topIndex, int count) const;
    // Row `row` drawn at the k-th row position below the header.
    void paintRow(QPainter& painter, int row, int position, bool highlighted);
    // Header, stripes and the rows from the top index that the client height
    // shows: the whole grid as the control draws it.
    void paintClient(QPainter& painter, const QSize& client, int topIndex, int highlightedRow);

    // Cuts the text until it, followed by "...", fits the width; a text that
    // fits is returned unchanged.
    // When a history row was viewed, as its second line says it: local date
    // and time, "18.12.26 09:15".
    static QString viewedText(qint64 secondsSinceEpoch);

    static QString fitWithDots(const QFontMetrics& metrics, const QString& text, int width);

private:
    struct Label {
        QRect rect;   // where name and address go
        int rowRight; // the strip's right edge
    };
    void drawNameAndAddress(QPainter& painter, Label label, const QRect& row, Vip vip,
                            const QString& name, const CWorkTime* hours, int state,
                            const QColor& textColor) const;
    void drawHours(QPainter& painter, int x, int y, const CWorkTime& hours) const;
    void drawOpenMark(QPainter& painter, int x, int y) const;
    void drawRotated(QPainter& painter, int x, int y, const QString& text) const;
    // Loaded at the first drawing, when the program's pictures are there.
    void ensurePictures() const;

    CListRows& m_rows;
    CListLayout m_layout;
    int m_col0 = 0;
    int m_col1 = 0;
    bool m_ratingShown = false;
    QString m_address;
    QString m_orderTitle;
    qint64 m_viewedAt = 0;
    // The row's CRowTextSet::m_open: the mark beside the hours strip.
    int m_open = -1;

    QFont m_gridFont;
    QFont m_ratingFont;
    QFont m_nameFont;
    QFont m_addressFont;
    QFont m_splitFont;
    QFont m_headerFont;
    int m_blankPair = 0;

    mutable int m_picturesScale = 0;
    mutable std::array<QImage, 3> m_strip;
    mutable std::array<QImage, 3> m_vip;
    mutable std::array<QImage, 3> m_rowImage;
    mutable QImage m_headerIcon;
};
