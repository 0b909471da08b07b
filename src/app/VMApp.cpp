#include "app/VMApp.h"

#include "app/SingleInstance.h"
#include "app/VMDlg.h"
#include "config/AbsentDirectory.h"
#include "config/CommandLine.h"
#include "config/GlobalSettings.h"
#include "data/ConnectionHardening.h"
#include "data/DirectoryCheck.h"
#include "data/ListOrder.h"
#include "data/LocalEdits.h"
#include "platform/AppFonts.h"
#include "platform/DeviceStyle.h"
#include "platform/Display.h"
#include "platform/MessageBox.h"
#include "platform/NativePath.h"
#include "platform/ProgramFolder.h"
#include "platform/QtTranslations.h"
#include "platform/SettingsStore.h"
#include "platform/WaitCursor.h"
#include "text/DbTexts.h"
#include "update/UpdateStop.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSaveFile>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    // Only async-signal-safe work here: the event loop does the rest. A
    // running database update holds the interface thread until its worker
    // ends, so the update is told directly to stop.
    CUpdateStop::requestProgramEnd();
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}
} // namespace

CStartOptions CStartOptions::parse(const QStringList& args) {
    CStartOptions o;
    QCommandLineParser parser;
    // Qt's own single-dash options (-platform, -style) pass through.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption landscape(QStringLiteral("landscape"));
    const QCommandLineOption portrait(QStringLiteral("portrait"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption scale(QStringLiteral("scale"), QString(), QStringLiteral("1|2"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QString(),
                                        QStringLiteral("FILE"));
    const QCommandLineOption qtOptions(
        QStringList{QStringLiteral("platform"), QStringLiteral("platformtheme"),
                    QStringLiteral("style"), QStringLiteral("stylesheet")},
        QString(), QStringLiteral("value"));
    parser.addOptions({help, version, landscape, portrait, dataDir, scale, screenshot, qtOptions});
    const CCommandLine::Mistake mistake = CCommandLine::parse(parser, args);
    if (!mistake.ok()) {
        o.error = mistake.kind == CCommandLine::Mistake::MissingValue
                      ? QStringLiteral("option %1 needs a value").arg(mistake.option)
                      : mistake.text();
        return o;
    }
    o.help = parser.isSet(help);
    o.version = parser.isSet(version);
    // Of --landscape and --portrait the last one given wins.
    const QStringList names = parser.optionNames();
    for (const QString& name : names) {
        if (name == QLatin1String("landscape"))
            o.landscape = true;
        else if (name == QLatin1String("portrait"))
            o.landscape = false;
    }
    o.dataDir = parser.value(dataDir);
    o.screenshot = parser.value(screenshot);
    if (parser.isSet(scale)) {
        const QString v = parser.value(scale);
        if (v != QLatin1String("1") && v != QLatin1String("2")) {
            o.error = QStringLiteral("--scale takes 1 or 2");
            return o;
        }
        o.scale = v.toInt();
    }
    return o;
}

QString CStartOptions::usage() {
    return QStringLiteral(
        "Usage: zorvik [--data-dir DIR] [--scale 1|2] [--landscape] [--screenshot FILE]\n"
        "Offline city business directory.\n\n"
        "  --data-dir DIR   folder with test.db, st.db and local.db (default: the program's\n"
        "                   folder; ~/.local/share/Zorvik for an installed copy)\n"
        "  --scale 1|2      240 x 320 or 480 x 640 screen (default: from the screen's DPI)\n"
        "  --landscape      start with the device turned\n"
        "  --screenshot FILE  save the first page as a PNG picture in FILE and end\n"
        "  --help           show this text\n"
        "  --version        show the version\n");
}

CVMApp::CVMApp() = default;

CVMApp::~CVMApp() {
    if (!m_shutDown && m_main)
        shutDown();
}

QString CVMApp::noDirectoryMessage(const QString& folder) {
    QString shown = QDir::toNativeSeparators(folder);
    if (shown.contains(QLatin1Char(' ')))
        shown = QLatin1Char('"') + shown + QLatin1Char('"');
    return QStringLiteral("Справочник ещё не установлен: в папке %1 нет файла test.db.\n\n"
                          "Чтобы посмотреть Zorvik на пробном городе, создайте его командой\n"
                          "    zorvik-gen --out %1\n\n"
                          "Справочник своего города можно собрать из выгрузки OpenStreetMap "
                          "(файл .osm.pbf) командой\n"
                          "    zorvik-import --out %1 ФАЙЛ.osm.pbf\n\n"
                          "Затем запустите Zorvik снова.")
        .arg(shown);
}

bool CVMApp::startUp(const CStartOptions& options) {
    if (!options.dataDir.isEmpty())
        CProgramFolder::setOverride(options.dataDir);
    int scale = options.scale;
    if (!scale)
        scale = QGuiApplication::primaryScreen()
                    ? CDisplay::scaleForDpi(QGuiApplication::primaryScreen()->logicalDotsPerInchX())
                    : 1;

    CAppFonts::install();
    CDeviceStyle::install(scale);
    CQtTranslations::install();
    (void)CAppFonts::ratingFont(1);
    (void)CAppFonts::ratingFont(2);

    m_store = std::make_unique<CSettingsStore>();
    CGlobalSettings::setDefaults(m_settings);
    CGlobalSettings::read(*m_store, m_settings);

    m_listModel.rows().clear();

    // An installed copy starts with an empty data folder: say how to fill it
    // instead of showing pages with nothing in them.
    const QString dbPath = CProgramFolder::dbPath(m_settings.m_dbPath);
    if (CProgramFolder::isUserDataFolder() && !QFileInfo::exists(dbPath) &&
        dbPath == CProgramFolder::defaultDbPath()) {
        QDir().mkpath(CProgramFolder::path());
        CMessageBox::show(nullptr, noDirectoryMessage(CProgramFolder::path()),
                          IMessageBox::Exclamation);
        return false;
    }

    // A folder or file that is not there is no damage an update could mend:
    // say what is missing and how a city is made, instead of empty pages.
    if (const CAbsentDirectory::What absent = CAbsentDirectory::of(dbPath);
        absent != CAbsentDirectory::What::Present) {
        CMessageBox::show(nullptr,
                          CAbsentDirectory::message(absent, dbPath, CProgramFolder::path()),
                          IMessageBox::Exclamation);
        return false;
    }

    if (!m_db.open(dbPath)) {
        // An intact file behind a path too long for SQLite is not damaged,
        // and no update would help.
        CMessageBox::show(nullptr,
                          CDbPathLimit::tooLong(dbPath) ? CDbPathTexts::tooLong(dbPath)
                                                        : QString::fromUtf8(kOpenFailedMessage),
                          IMessageBox::Error);
    }

    if (m_db.isOpen()) {
        CDbStatus attached;
        CDirectoryCheck check;
        {
            const CWaitCursor wait;
            attached = m_db.attachDefaults(CProgramFolder::path());
            // The history's times: a local.db that cannot take their table
            // (a read-only one) keeps its history without them, which every
            // reader and writer of the times asks for itself.
            if (attached.ok())
                (void)CLocalHistory::addTimeTable(m_db);
            if (attached.ok())
                check = CDirectoryCheck::run(m_db);
            // Whether the list ranks hold is known before the first list.
            if (check.ok())
                (void)CListOrder::trusted(m_db);
        }
        // Pages over a directory that lacks what they read would only be
        // empty; the user hears what is wrong and can still reach the
        // settings to install an update.
        if (!attached.ok())
            CMessageBox::show(nullptr, CDbPathTexts::notAttached(CProgramFolder::path(), attached),
                              IMessageBox::Error);
        else if (!check.ok())
            CMessageBox::show(nullptr,
                              check.read.ok() ? CDbPathTexts::incomplete(check.missing)
                                              : CDbPathTexts::unreadable(check.read),
                              IMessageBox::Error);
    }
    m_main = std::make_unique<CVMDlg>(m_db, m_settings, m_listModel, scale, options.landscape);
    return true;
}

void CVMApp::shutDown() {
    if (m_shutDown)
        return;
    m_shutDown = true;
    // Every write has committed already: the standing transaction holds
    // reads only, and closing ends it whatever this says.
    (void)m_db.endStanding();
    m_db.close();
    if (m_store)
        CGlobalSettings::write(*m_store, m_settings);
    m_listModel.rows().clear();
    m_main.reset();
    m_store.reset();
}

void CVMApp::installSignalHandlers() {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, m_main.get());
    QObject::connect(notifier, &QSocketNotifier::activated, m_main.get(), [this, notifier] {
        char c = 0;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &c, 1);
        notifier->setEnabled(false);
        m_main->endOnSignal();
    });
    struct sigaction sa = {};
    sa.sa_handler = &onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

int CVMApp::run(int argc, char** argv) {
    // A data folder named in bytes that are not UTF-8 is still the folder named.
    const QStringList rawArgs = CNativePath::arguments(argc, argv);
    const CStartOptions options = CStartOptions::parse(rawArgs);
    if (options.help) {
        std::fputs(CStartOptions::usage().toUtf8().constData(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("Zorvik " ZORVIK_VERSION);
        return 0;
    }
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "zorvik: %s\n%s", options.error.toUtf8().constData(),
                     CStartOptions::usage().toUtf8().constData());
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("zorvik: no display. Start it inside a desktop session, or on a virtual one:\n"
                   "  xvfb-run -s '-screen 0 1024x768x24' zorvik\n"
                   "or without any screen: QT_QPA_PLATFORM=offscreen zorvik\n",
                   stderr);
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvik"));
    // The desktop matches windows to the launcher, and finds the icon, by name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zorvik.Zorvik"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.zorvik.Zorvik")));
    QApplication::setQuitOnLastWindowClosed(false);

    // The same folder the data will come from, so an installed copy and a
    // copy in its build folder are told apart.
    const QString folder = options.dataDir.isEmpty() ? CProgramFolder::path() : options.dataDir;
    CSingleInstance instance(CSingleInstance::key(CSettingsStore::defaultFile(), folder));
    if (instance.notifyRunning())
        return 0;
    instance.listen();

    if (!startUp(options))
        return 1;
    QObject::connect(&instance, &CSingleInstance::raiseRequested, m_main.get(), [this] {
        m_main->showNormal();
        m_main->raise();
        m_main->activateWindow();
    });
    QObject::connect(m_main.get(), &CVMDlg::finished, &app, &QCoreApplication::quit);
    installSignalHandlers();
    m_main->show();
    int status = 0;
    if (!options.screenshot.isEmpty()) {
        // Once the event loop has shown the first page: what a person would
        // see, then the ordinary end.
        QTimer::singleShot(0, m_main.get(), [this, &status, path = options.screenshot] {
            if (!saveScreenshot(path))
                status = 1;
            m_main->endOnSignal();
        });
    }
    if (!m_main->hasEnded())
        app.exec();
    shutDown();
    return status;
}

bool CVMApp::saveScreenshot(const QString& path) const {
    const QImage picture = m_main->grab().toImage();
    QSaveFile file(path);
    if (picture.isNull() || !file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") ||
        !file.commit()) {
        std::fprintf(stderr, "zorvik: could not save the screenshot to %s: %s\n",
                     QFile::encodeName(path).constData(), file.errorString().toUtf8().constData());
        return false;
    }
    return true;
}
