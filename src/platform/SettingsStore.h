#pragma once

#include <QString>
#include <QVariant>
#include <optional>

class QSettings;

// The settings store: keys ("Global", "SearchChecks", "SearchParams") with
// string and 32-bit number values, kept in an INI file in the user's config
// folder (XDG_CONFIG_HOME/Zorvik/Zorvik.ini).
class CSettingsStore {
public:
    CSettingsStore();
    explicit CSettingsStore(const QString& iniFile);
    ~CSettingsStore();

    static QString defaultFile();

    bool hasKey(const QString& key) const;
    std::optional<QString> readString(const QString& key, const QString& name) const;
    std::optional<qint32> readNumber(const QString& key, const QString& name) const;
    void writeString(const QString& key, const QString& name, const QString& value);
    void writeNumber(const QString& key, const QString& name, qint32 value);
    void removeKey(const QString& key);
    // Writes pending values; false when the file cannot be written.
    bool sync();
    QString fileName() const;

private:
    QSettings* m_settings;
};
