#pragma once

#include <QString>

// One telephone of a city service: the number text exactly as stored. Its
// dial button belongs to the page, which knows the entry and the telephone
// index of every button it makes.
struct CCIPhone {
    QString number;
};
