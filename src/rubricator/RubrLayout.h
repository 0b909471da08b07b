#pragma once

#include "platform/PictureIds.h"

#include <QRect>

// Where everything of the rubricator page goes for one scale and
// orientation: the buttons, the edit, the tree, the toggles, the background
// and the two columns of the letter index.
struct CRubrLayout {
    int scale = 1;
    bool landscape = false;

    QRect back;
    QRect edit;
    QRect go;
    QRect tree;
    QRect subrubricBox;
    QRect subrubricLabel;
    QRect brandBox;
    QRect brandLabel;

    int backgroundId = CPictureIds::kRubricatorPortrait;
    QRect backgroundPart;
    QRect backgroundArea;
    int toggleOnId = CPictureIds::kToggleOn;
    int toggleOffId = CPictureIds::kToggleOff;
    QRect togglePart{0, 0, 26, 24};

    int editFontPx = 11;
    int labelFontPx = 12;
    int digitsFontPx = 20;
    int letterFontPx = 22;

    // The letter index as drawn.
    int leftDrawWidth = 40;
    int rightDrawX = 200;
    int rightDrawWidth = 40;
    int rightFirstRowTop = 31;
    int leftFirstRowTop = 100; // the "0..9" cell's bottom
    int leftRowHeight = 28;
    int textBoxHeight = 25;

    // The letter index as tapped.
    QRect leftColumn;
    QRect rightColumn;
    QRect allPicture;
    int allNoLetterId = CPictureIds::kAllActivePortrait1;
    int allLetterId = CPictureIds::kAllIdlePortrait1;
    int allBottom = 71;
    QRect digitsCell;
    int digitsBottom = 100;
    int leftRowsTop = 100;
    int rightRowsTop = 30;
    int rightRowHeight = 26;

    static CRubrLayout make(int scale, bool landscape);
};
