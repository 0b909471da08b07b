#pragma once

#include "cardmodel/CardEntry.h"

#include <QList>
#include <QString>

// One rubric of the filial on its card: the user's rating in it (0 to 10) and
// the sub-rubrics the filial has there. Where the card draws it is the card
// page's.
struct CRubrika {
    static constexpr int kMinRating = 0;
    static constexpr int kMaxRating = 10;

    int id = 0;
    QString name;
    int rating = 0;
    QList<CCardEntry> subrubrics;
};
