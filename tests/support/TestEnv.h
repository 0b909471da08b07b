#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A private world for one test: a temporary program folder and a temporary
// config folder, so settings and files never leak between tests or onto the
// developer's own settings.
class CTestEnv {
public:
    CTestEnv();
    ~CTestEnv();

    QString dataDir() const { return m_data.path(); }
    QString configDir() const { return m_config.path(); }
    QString settingsFile() const;
    QString file(const QString& name) const;

private:
    QTemporaryDir m_data;
    QTemporaryDir m_config;
    QByteArray m_oldConfig;
};
