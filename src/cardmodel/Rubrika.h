#pragma once

#include "cardmodel/CardEntry.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// One rubric of the filial on its card: the user's rating in it (0 to 10) and
// the sub-rubrics the filial has there. The lines, the rating area and the
// name's tap area are set when the card is laid out.
struct CRubrika {
    static constexpr int kMinRating = 0;
    static constexpr int kMaxRating = 10;

    int id = 0;
    QString name;
    int rating = 0;
    QStringList lines;
    QList<int> widths;
    QRect rateRect;
    QRect tap;
    QList<CCardEntry> subrubrics;
};
