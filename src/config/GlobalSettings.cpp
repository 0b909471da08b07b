/*
 * Moves the settings between the store's "Global" key and a CSizeW. read() overwrites just the
 * fields it finds a usable value for, so the table must hold its defaults beforehand; write()
 * stores every field under the same names. mainDbFile() goes straight to the one path, without a
 * table.
 */
#include "config/GlobalSettings.h"

#include "config/SizeW.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"

namespace CGlobalSettings {

void setDefaults(CSizeW& settings) {
    settings.setDefaults();
}

QString mainDbFile(const CSettingsStore& store) {
    const auto path = store.readString(QString::fromLatin1(kKey), QStringLiteral("DBPath"));
    // A missing DBPath goes on as an empty string, so dbSetting() and dbPath() decide which file
    // that means.
    return CProgramFolder::dbPath(CProgramFolder::dbSetting(path.value_or(QString())));
}

void read(const CSettingsStore& store, CSizeW& table) {
    const QString key = QString::fromLatin1(kKey);
    // Without the key the table is left untouched.
    if (!store.hasKey(key))
        return;
    // Any length of path is honoured: long paths are ordinary here.
    if (const auto path = store.readString(key, QStringLiteral("DBPath")); path && !path->isEmpty())
        table.m_dbPath = CProgramFolder::dbSetting(*path);
    if (const auto v = store.readNumber(key, QStringLiteral("ShowRateAlways")))
        table.m_showRateAlways = *v;
    if (const auto v = store.readNumber(key, QStringLiteral("UseAutoSub")))
        table.m_useAutoSub = *v;
    if (const auto v = store.readNumber(key, QStringLiteral("KeyboardOnFocus")))
        table.m_keyboardOnFocus = *v;
    // A stored zoom of 0 is passed over and the table keeps the zoom it had; for the other numbers
    // 0 is an ordinary value.
    if (const auto v = store.readNumber(key, QStringLiteral("GoogleMapZoom")); v && *v != 0)
        table.m_googleMapZoom = *v;
    // The map service's address and key; an empty stored address means
    // that no service is to be asked.
    if (const auto url = store.readString(key, QStringLiteral("MapServiceUrl")))
        table.m_mapService.m_url = *url;
    if (const auto mapKey = store.readString(key, QStringLiteral("MapServiceKey")))
        table.m_mapService.m_key = *mapKey;
}

bool write(CSettingsStore& store, const CSizeW& table) {
    const QString key = QString::fromLatin1(kKey);
    store.writeString(key, QStringLiteral("DBPath"), table.m_dbPath);
    store.writeNumber(key, QStringLiteral("ShowRateAlways"), table.m_showRateAlways);
    store.writeNumber(key, QStringLiteral("UseAutoSub"), table.m_useAutoSub);
    store.writeNumber(key, QStringLiteral("KeyboardOnFocus"), table.m_keyboardOnFocus);
    store.writeNumber(key, QStringLiteral("GoogleMapZoom"), table.m_googleMapZoom);
    store.writeString(key, QStringLiteral("MapServiceUrl"), table.m_mapService.m_url);
    store.writeString(key, QStringLiteral("MapServiceKey"), table.m_mapService.m_key);
    // What the caller learns is the result of sync() alone.
    return store.sync();
}

} // namespace CGlobalSettings
