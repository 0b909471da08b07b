/*
 * Points the config variable and the program folder at temporary directories and undoes both on
 * destruction.
 */
#include "TestEnv.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <cstdlib>

CTestEnv::CTestEnv() {
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    CProgramFolder::setOverride(m_data.path());
}

CTestEnv::~CTestEnv() {
    CProgramFolder::setOverride(QString());
    // Unset and set-but-empty end the same way here, as XDG treats both as unset.
    if (m_oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
}

QString CTestEnv::settingsFile() const {
    return QDir(m_config.path()).filePath(QStringLiteral("Zorvik/Zorvik.ini"));
}

QString CTestEnv::file(const QString& name) const {
    return QDir(m_data.path()).filePath(name);
}
