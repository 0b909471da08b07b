#pragma once

#include <QString>

// The layout table's settings: the values under "Global" that the pages read
// and the settings dialog writes. The composition root owns the one table and
// hands it to the pages through their host; scale and orientation come from
// the host itself, and each page keeps its own rectangles in a layout struct
// of its own.
class CSizeW {
public:
    static constexpr int kDefaultZoom = 14;

    // The DBPath setting as stored; CProgramFolder::dbPath() finds the file.
    QString m_dbPath;
    int m_useAutoSub = 1;
    int m_googleMapZoom = kDefaultZoom;

    void setDefaults();
};
