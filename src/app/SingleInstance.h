#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// Only one Zorvik runs per user and data folder: a second start asks the
// running one to come to the front and then ends.
class CSingleInstance : public QObject {
    Q_OBJECT
public:
    explicit CSingleInstance(const QString& key, QObject* parent = nullptr);

    // The key of one user's settings and one data folder. The folder counts
    // by what it really is, symlinks resolved: two names of one folder are
    // one instance, or the second one's commits would wait on the first's
    // and lose the user's changes.
    static QString key(const QString& settingsFile, const QString& dataFolder);
    ~CSingleInstance() override;

    // True when another instance answered (it was asked to raise itself).
    bool notifyRunning();
    // Starts listening; false when the name cannot be taken.
    bool listen();

signals:
    void raiseRequested();

private:
    QString m_name;
    QLocalServer* m_server = nullptr;
};
