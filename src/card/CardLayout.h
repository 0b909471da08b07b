#pragma once

#include "platform/PictureIds.h"

#include <QRect>

// The card's pixel values for one scale and orientation. Every value is at
// scale 1 times the scale, except where the two scales differ on their own.
struct CCardLayout {
    int s = 1;
    bool landscape = false;

    int sheetWidth = 226; // title boxes, content right edge, note editor
    int captionWidth = 70;
    int margin = 5;
    int textLeft = 75;
    int textRight = 220; // address and site text
    int wrapName = 190;
    int wrapOrgNote = 133;
    int wrapText = 150; // address, metro, hours, brands, keywords, sub-rubrics
    int wrapRubric = 105;
    int fitWide = 145; // organisation name, site, e-mail
    int fitSubrubric = 133;
    int rubricRight = 200; // right edge of a rubric name's tap area
    QRect scrollBar;
    int scrollPage = 268;
    int noteHeight = 100;
    int headerHeight = 31;
    int orgNoteStep = 13; // organisation-note line pitch
    int orgButtonX = 208;
    int dialX = 205;
    int minusX = 190;
    int plusX = 208;
    int rateLeft = 163;
    int rateRight = 186;
    int panelShift = 79; // the sheet moves up this much under the input panel
    int panelScrollHeight = 189;

    // Pictures of the card (scale 1 and scale 2 ids).
    int bmpOrgUp = CPictureIds::kUp1;
    int bmpOrgDown = CPictureIds::kDown1;
    int bmpMinus = CPictureIds::kMinus1;
    int bmpPlus = CPictureIds::kPlus1;
    int bmpDial = CPictureIds::kDial1;
    int bmpMap = CPictureIds::kMap1;
    int bmpMetro = CPictureIds::kMetro1;

    static CCardLayout make(int scale, bool landscape);
};
