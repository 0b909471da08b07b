#pragma once

#include <QString>

class QObject;

// The process-wide layout table: the settings the pages read, the display's
// scale and orientation, and the main window once it exists. Each page keeps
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
    QObject* m_mainWindow = nullptr;

    void setDefaults();
    int s(int v) const { return v * m_scale; }
};

CSizeW& sizeW();
