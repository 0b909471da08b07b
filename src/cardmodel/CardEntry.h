#pragma once

#include <QString>

// A sub-rubric, brand or keyword shown on a card: its id (sub-rubric or
// keyword id) and its name. Where the card draws it is the card page's.
struct CCardEntry {
    int id = 0;
    QString name;
};
