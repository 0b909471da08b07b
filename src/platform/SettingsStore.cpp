/*
 * Keeps settings as "key/name" entries of one INI file, each key being a QSettings group. Reads
 * give nullopt for a missing value, which callers can so tell from an empty one. Writes go to
 * QSettings first and are in the file after a sync, at the latest the one in the destructor.
 */
#include "platform/SettingsStore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

CSettingsStore::CSettingsStore() : CSettingsStore(defaultFile()) {}

CSettingsStore::CSettingsStore(const QString& iniFile)
    : m_settings(new QSettings(iniFile, QSettings::IniFormat)) {}

CSettingsStore::~CSettingsStore() {
    m_settings->sync();
    delete m_settings;
}

QString CSettingsStore::defaultFile() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("Zorvik/Zorvik.ini"));
}

bool CSettingsStore::hasKey(const QString& key) const {
    // A key exists only as long as it has values, and only top-level groups are looked at.
    return m_settings->childGroups().contains(key);
}

std::optional<QString> CSettingsStore::readString(const QString& key, const QString& name) const {
    const QVariant v = m_settings->value(key + QLatin1Char('/') + name);
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

std::optional<qint32> CSettingsStore::readNumber(const QString& key, const QString& name) const {
    const QVariant v = m_settings->value(key + QLatin1Char('/') + name);
    if (!v.isValid())
        return std::nullopt;
    bool ok = false;
    // INI values come back as text; parsing to 64 bits leaves room for both the signed and the
    // unsigned 32-bit range.
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    // So 4294967295 passes and returns as -1, while 4294967296 gives nullopt.
    if (!ok || n < INT32_MIN || n > UINT32_MAX)
        return std::nullopt;
    // A stored DWORD above 2^31 reads back as the same 32 bits.
    return static_cast<qint32>(static_cast<quint32>(n));
}

void CSettingsStore::writeString(const QString& key, const QString& name, const QString& value) {
    m_settings->setValue(key + QLatin1Char('/') + name, value);
}

void CSettingsStore::writeNumber(const QString& key, const QString& name, qint32 value) {
    m_settings->setValue(key + QLatin1Char('/') + name, value);
}

void CSettingsStore::removeKey(const QString& key) {
    m_settings->remove(key);
}

bool CSettingsStore::sync() {
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QString CSettingsStore::fileName() const {
    return m_settings->fileName();
}
