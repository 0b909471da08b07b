#pragma once

#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

// The folder an import writes its directory into, taken for the import's
// whole run: the name the running Zorvik of that folder listens on (see
// CInstanceName) is held, so the program does not open files that are about
// to be replaced, and a second import into the folder is refused.
class CImportTarget {
public:
    explicit CImportTarget(const QString& dir);
    ~CImportTarget();

    const QString& dir() const { return m_dir; }
    // False when Zorvik (or another import) has the folder.
    bool take();
    // Finishes a replacement cut short and removes the folders that an
    // import stopped on the way left behind.
    bool tidy(QString* error);
    // Makes the folder if needed and a new, empty staging folder inside it.
    QString makeStaging(QString* error);
    // Puts the staging folder's files in place as one step (CDirectorySwitch).
    bool replace(const QString& staging, QString* error, const std::function<void(int)>& step);
    // After a failure: the staging folder goes, and the folder too when the
    // import made it and it is empty.
    void discard(const QString& staging);

private:
    QString m_dir;
    bool m_made = false;
    std::unique_ptr<QLocalServer> m_server;
};
