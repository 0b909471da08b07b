#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

struct CRubrLayout;
class QPainter;

// The letter index beside the tree: "0..9" and the capital letters of the
// directory's alphabet, twelve on the left under the "all" cell and the
// rest on the right, two to a row: for a Russian directory the thirty
// letters without Ъ, Ы and Ь (eighteen on the right), for an English one
// A to Z (fourteen on the right).
class CLetterIndex {
public:
    enum class Alphabet { Cyrillic, Latin };
    // The most cells an alphabet has, "0..9" included.
    static constexpr int kCount = 31;
    static constexpr int kNone = -1;
    static constexpr int kDigits = 0;
    static constexpr int kFirstRight = 13;
    // A tap that hit no cell.
    static constexpr int kMiss = -2;

    // The alphabet the index shows, for every page until it is set again:
    // the directory's, set when a directory's rubrics are read.
    static void setAlphabet(Alphabet alphabet);
    static Alphabet alphabet();
    // The cells of the alphabet shown, "0..9" included.
    static int count();

    static const QStringList& texts();
    static QString text(int letter);
    // The index of a letter text (upper case), or kMiss.
    static int indexOf(QChar c);

    static QString caption(int letter);

    // The cell under a point of the page: kNone for the "all" cell, 0 for
    // "0..9", 1 to count() - 1 for a letter, kMiss outside the two columns
    // and below the last letter.
    static int hitTest(const CRubrLayout& layout, const QPoint& point);

    // Draws the "all" picture, "0..9" and the letters, the selected one red.
    static void draw(QPainter& p, const CRubrLayout& layout, int current, const QImage& allNone,
                     const QImage& allLetter);
};
