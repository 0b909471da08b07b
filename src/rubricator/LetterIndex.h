#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

struct CRubrLayout;
class QPainter;

// The letter index beside the tree: "0..9" and the thirty capital letters
// (the alphabet without Ъ, Ы and Ь), twelve on the left under the "all" cell
// and eighteen on the right, two to a row.
class CLetterIndex {
public:
    static constexpr int kCount = 31;
    static constexpr int kNone = -1;
    static constexpr int kDigits = 0;
    static constexpr int kFirstRight = 13;
    // A tap that hit no cell.
    static constexpr int kMiss = -2;

    static const QStringList& texts();
    static QString text(int letter);
    // The index of a letter text (upper case), or kMiss.
    static int indexOf(QChar c);

    static QString caption(int letter);

    // The cell under a point of the page: kNone for the "all" cell, 0 for
    // "0..9", 1 to 30 for a letter, kMiss outside the two columns.
    static int hitTest(const CRubrLayout& layout, const QPoint& point);

    // Draws the "all" picture, "0..9" and the letters, the selected one red.
    static void draw(QPainter& p, const CRubrLayout& layout, int current, const QImage& allNone,
                     const QImage& allLetter);
};
