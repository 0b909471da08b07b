#pragma once

#include "cityinfo/CIPhone.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>

// One city service: its name broken into lines and its telephones.
struct CCIZapis {
    int orgId = 0;
    QString name;
    QStringList lines;
    QList<CCIPhone> phones;

    // Lines the entry needs: a telephone and a name line share a line.
    int lineCount() const { return std::max<int>(phones.size(), lines.size()); }
};
