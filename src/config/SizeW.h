#pragma once

#include "config/MapService.h"

#include <QString>

// The program's settings: the values under "Global" that the pages read and
// the settings dialog writes, in one value. The composition root owns it and
// hands it to the pages through their host; scale and orientation come from
// the host itself, and each page keeps its own rectangles in a layout struct
// of its own. The numbers keep the 32-bit values as stored, so a value
// written back is the value read.
class CSizeW {
public:
    static constexpr int kDefaultZoom = 14;

    // The DBPath setting as stored; CProgramFolder::dbPath() finds the file.
    QString m_dbPath;
    int m_useAutoSub = 1;
    int m_googleMapZoom = kDefaultZoom;
    // The list shows the rating column whenever the directory has ratings.
    int m_showRateAlways = 0;
    // KeyboardOnFocus: a field that gains the focus brings the on-screen
    // keyboard up even on a device with a keyboard of its own.
    int m_keyboardOnFocus = 0;
    // MapServiceUrl and MapServiceKey.
    CMapService m_mapService = CMapService::defaults();

    void setDefaults();
};
