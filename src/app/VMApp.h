#pragma once

#include "config/SizeW.h"
#include "data/Database.h"
#include "listing/ListModel.h"

#include <QString>
#include <QStringList>
#include <memory>

class CSettingsStore;
class CSingleInstance;
class CVMDlg;

struct CStartOptions {
    QString dataDir;
    QString screenshot; // save the first page here, then end
    int scale = 0;      // 0: from the screen's dots per inch
    bool landscape = false;
    bool help = false;
    bool version = false;
    QString error; // a usage error, or empty

    static CStartOptions parse(const QStringList& args);
    static QString usage();
};

// The application: starts the program in its fixed order, runs the main
// window until it ends, and shuts down by committing, closing the database
// and writing the settings.
class CVMApp {
public:
    static constexpr const char* kOpenFailedMessage =
        "Файл базы данных поврежден или не найден. Попробуйте обновить базу данных в окне "
        "'Настройки'";

    CVMApp();
    ~CVMApp();

    // Runs the whole program; returns the process exit code.
    int run(int argc, char** argv);

    // The start-up in its order: fonts, settings, result-row list, database,
    // main window (which attaches local.db and st.db and begins the standing
    // transaction). Tests drive these two halves directly. False when there is
    // nothing to run: the user's data folder holds no directory yet, or the
    // folder or file the directory should be in is not there, which a
    // message has explained.
    bool startUp(const CStartOptions& options);
    void shutDown();

    // What the first start in the user's data folder says when no directory
    // has been put there yet.
    static QString noDirectoryMessage(const QString& folder);

    CVMDlg* mainWindow() const { return m_main.get(); }
    CDatabase& db() { return m_db; }
    CSizeW& settings() { return m_settings; }
    CListModel& listModel() { return m_listModel; }

private:
    void installSignalHandlers();
    // The main window as it stands, as a PNG file; false (and why, on
    // standard error) when it could not be written whole.
    bool saveScreenshot(const QString& path) const;

    CDatabase m_db;
    // The settings and the list shown, handed to the pages by the main window.
    CSizeW m_settings;
    CListModel m_listModel;
    std::unique_ptr<CSettingsStore> m_store;
    std::unique_ptr<CVMDlg> m_main;
    bool m_shutDown = false;
};
