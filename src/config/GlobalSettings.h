#pragma once

#include <QString>

class CSettingsStore;
class CSizeW;

// The values under "Global": DBPath, ShowRateAlways, UseAutoSub,
// KeyboardOnFocus and GoogleMapZoom, and the map service's MapServiceUrl and MapServiceKey, all
// kept in one CSizeW. Reading never fails visibly: a missing or unreadable
// value keeps its default.
namespace CGlobalSettings {
inline constexpr const char* kKey = "Global";

void setDefaults(CSizeW& settings);
// The directory file named by the stored DBPath, for a tool that reads no
// other setting.
QString mainDbFile(const CSettingsStore& store);
void read(const CSettingsStore& store, CSizeW& settings);
bool write(CSettingsStore& store, const CSizeW& settings);
} // namespace CGlobalSettings
