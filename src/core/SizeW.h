#pragma once

#include <QString>

// The process-wide layout table: the settings the pages read and the
// display's scale and orientation. Each page keeps
// its own rectangles in a layout struct of its own, filled from the scale and
// orientation held here.
class CSizeW {
public:
    static constexpr int kDefaultZoom = 14;

    // The DBPath setting as stored; CProgramFolder::dbPath() finds the file.
    QString m_dbPath;
    int m_useAutoSub = 1;
    int m_googleMapZoom = kDefaultZoom;

    int m_scale = 1;
    bool m_landscape = false;

    void setDefaults();
    int s(int v) const { return v * m_scale; }
};

CSizeW& sizeW();
