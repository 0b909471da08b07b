#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// A sub-rubric, brand or keyword shown on a card: its id (sub-rubric or
// keyword id), its name, and once the card is laid out its lines with their
// drawn widths and the rectangle taps are tested against.
struct CCardEntry {
    int id = 0;
    QString name;
    QStringList lines;
    QList<int> widths;
    QRect tap;
};
