/*
 * Puts all settings back to their starting values, the map service's address and key through its
 * own setDefaults().
 */
#include "config/SizeW.h"

#include "platform/ProgramFolder.h"

void CSizeW::setDefaults() {
    m_dbPath = QString::fromLatin1(CProgramFolder::kDefaultDbName);
    m_useAutoSub = 1;
    m_googleMapZoom = kDefaultZoom;
    m_showRateAlways = 0;
    m_keyboardOnFocus = 0;
    m_mapService.setDefaults();
}
