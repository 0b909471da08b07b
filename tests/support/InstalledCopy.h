#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Makes the running test look like an installed copy: a temporary prefix
// whose bin/ stands in for the executable's folder (with the launcher in
// share/applications when asked) and a private $XDG_DATA_HOME. Everything is
// put back at the end; --data-dir is cleared, as a plain start has none.
class CInstalledCopy {
public:
    explicit CInstalledCopy(bool withLauncher = true);
    ~CInstalledCopy();
    CInstalledCopy(const CInstalledCopy&) = delete;
    CInstalledCopy& operator=(const CInstalledCopy&) = delete;

    QString prefix() const { return m_prefix.path(); }
    QString bin() const;
    QString xdgDataHome() const { return m_xdg.path(); }
    // $XDG_DATA_HOME/Zorvik
    QString userFolder() const;

private:
    QTemporaryDir m_prefix;
    QTemporaryDir m_xdg;
    QByteArray m_oldData;
};
