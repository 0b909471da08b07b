// zorvik-update: installs a database update file without the settings
// dialog, for people who keep kiosks or many devices up to date from scripts.
// The same core as the dialog: the file's statements, then the user's journal
// of ratings and notes applied again, all of it one transaction.

#include "ToolOutput.h"
#include "core/CommandLine.h"
#include "core/DbTexts.h"
#include "core/GlobalSettings.h"
#include "core/UpdateFile.h"
#include "core/UpdateRunner.h"
#include "core/UpdateStop.h"
#include "core/UpdateTexts.h"
#include "data/ConnectionHardening.h"
#include "data/Database.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <csignal>
#include <cstdio>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitDamaged = 1;
constexpr int kExitUnreadable = 2;
constexpr int kExitNoDatabase = 3;
constexpr int kExitUsage = 4;
constexpr int kExitNotWritten = 5;
constexpr int kExitStopped = 6;

const char kUsage[] =
    "Usage: zorvik-update [--data-dir DIR] [--db FILE] FILE\n"
    "\n"
    "Installs the database update FILE (a .udb file: UTF-16 little-endian text,\n"
    "line 1 the statement count, then one SQL statement per line) into the city\n"
    "directory, then applies the user's saved ratings and notes from local.db\n"
    "again. Progress goes to stderr.\n"
    "\n"
    "  --data-dir DIR   folder of st.db and local.db (default: the program folder;\n"
    "                   ~/.local/share/Zorvik for an installed copy)\n"
    "  --db FILE        directory file (default: the DBPath setting of zorvik,\n"
    "                   test.db in the data folder unless set to another file)\n"
    "  --help           print this text\n"
    "\n"
    "The file's statements may change the directory (the main file and st.db)\n"
    "and nothing else: a statement that reads or writes local.db or temporary\n"
    "objects, attaches or detaches a database, vacuums, begins, commits or\n"
    "rolls back, or runs a PRAGMA outside a few harmless ones fails and is\n"
    "skipped. Each statement line, and each re-applied rating or note, may run\n"
    "for at most %1 seconds; one that runs longer, or SIGTERM or SIGINT,\n"
    "stops the update and rolls it back whole.\n"
    "\n"
    "Exit status: 0 installed (statements that failed are skipped and counted),\n"
    "1 the file is damaged or not an update, 2 the file cannot be opened or read\n"
    "(or is not a regular file), 3 the database cannot be opened, 4 bad arguments,\n"
    "5 the update could not be written (directory busy, disk refused, or a\n"
    "statement of the file rolled the update back; the directory is left\n"
    "unchanged), 6 update stopped (interrupted or a statement\n"
    "ran over its time limit; the directory is left unchanged).\n";

QString usage() {
    return QString::fromUtf8(kUsage).arg(
        std::chrono::duration_cast<std::chrono::seconds>(CUpdateGuard::kStepTimeLimit).count());
}

using CToolOutput::write;

struct Options {
    QString file;
    QString db;
    QString dataDir;
    bool help = false;
};

QString parse(const QStringList& args, Options& o) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption db(QStringLiteral("db"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QString(), QStringLiteral("DIR"));
    parser.addOptions({help, db, dataDir});
    const CCommandLine::Mistake mistake = CCommandLine::parse(parser, args);
    if (!mistake.ok())
        return mistake.text();
    o.help = parser.isSet(help);
    o.db = parser.value(db);
    o.dataDir = parser.value(dataDir);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return QStringLiteral("only one update file, not also %1").arg(files[1]);
    if (!files.isEmpty())
        o.file = files.first();
    if (o.file.isEmpty() && !o.help)
        return QStringLiteral("no update file given");
    return {};
}

// One progress line per whole percent, so a script's log stays short.
class CProgressLine {
public:
    CProgressLine(const QString& label, int total) : m_label(label), m_total(total) { print(0); }
    void operator()(int done) {
        const int percent = m_total > 0 ? static_cast<int>(qint64(done) * 100 / m_total) : 100;
        if (percent != m_percent)
            print(done);
    }

private:
    void print(int done) {
        m_percent = m_total > 0 ? static_cast<int>(qint64(done) * 100 / m_total) : 100;
        write(
            stderr,
            QStringLiteral("%1 %2/%3 (%4%)\n").arg(m_label).arg(done).arg(m_total).arg(m_percent));
    }

    QString m_label;
    int m_total;
    int m_percent = -1;
};

void onStopSignal(int) {
    CUpdateStop::request();
}

void installStopSignals() {
    struct sigaction sa = {};
    sa.sa_handler = &onStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

CDbStatus replay(CUpdateRunner& runner, CUpdateRunner::Phase phase, int total) {
    if (total <= 0)
        return {};
    CProgressLine progress(CUpdateRunner::label(phase), total);
    runner.setStepHook([&](int done) { progress(done); });
    return phase == CUpdateRunner::Phase::Ratings ? runner.replayRatings() : runner.replayNotes();
}

// The stopped update has been rolled back whole.
int stopUpdate(CDatabase& db, const CUpdateRunner& runner, CUpdateRunner::Phase phase) {
    write(stderr, runner.stoppedText(phase) + QLatin1Char('\n'));
    db.endStanding();
    db.close();
    return kExitStopped;
}

int notWritten(CDatabase& db, const CDbStatus& status) {
    write(stderr, CUpdateTexts::notWritten(status) + QStringLiteral(" (%1)\n").arg(status.message));
    db.close();
    return kExitNotWritten;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options o;
    const QString error = parse(app.arguments(), o);
    if (!error.isEmpty()) {
        return CToolOutput::usageError("zorvik-update", error, usage(), kExitUsage);
    }
    if (o.help) {
        write(stdout, usage());
        return kExitOk;
    }
    if (!o.dataDir.isEmpty())
        CProgramFolder::setOverride(o.dataDir);
    const QString path = QDir(o.file).absolutePath();
    // From here on a signal stops the update the orderly way: the running
    // statement ends, the whole update is rolled back, the files are closed.
    installStopSignals();

    CUpdateFile file;
    if (!file.open(path)) {
        write(stderr, file.errorText() + QLatin1Char('\n'));
        return kExitUnreadable;
    }
    const CUpdateRunner::CountLine count = CUpdateRunner::readCount(file);
    if (!count.error.isEmpty()) {
        write(stderr, count.error + QLatin1Char('\n'));
        return kExitUnreadable;
    }
    if (!count.valid) {
        write(stderr, CUpdateTexts::damaged(path) + QLatin1Char('\n'));
        return kExitDamaged;
    }

    CDatabase db;
    const QString dbPath = o.db.isEmpty() ? CGlobalSettings::mainDbFile(CSettingsStore()) : o.db;
    if (!db.open(dbPath)) {
        write(stderr,
              CDbPathLimit::tooLong(dbPath)
                  ? CDbPathTexts::tooLong(dbPath) + QLatin1Char('\n')
                  : QStringLiteral("Файл базы данных %1 поврежден или не найден\n").arg(dbPath));
        return kExitNoDatabase;
    }
    db.attachDefaults(CProgramFolder::path());

    CUpdateRunner runner(db);
    CUpdateRunner::StructureResult structure;
    {
        CProgressLine progress(CUpdateRunner::label(CUpdateRunner::Phase::Structure), count.count);
        runner.setStepHook([&](int done) { progress(done); });
        structure = runner.runStructure(file, count.count);
    }
    file.close();
    for (const QString& e : structure.readErrors)
        write(stderr, e + QLatin1Char('\n'));
    if (runner.stopped() != CUpdateGuard::Stop::None)
        return stopUpdate(db, runner, CUpdateRunner::Phase::Structure);
    if (!structure.refused.ok())
        return notWritten(db, structure.refused);

    for (const CUpdateRunner::Phase phase :
         {CUpdateRunner::Phase::Ratings, CUpdateRunner::Phase::Notes}) {
        const int total =
            phase == CUpdateRunner::Phase::Ratings ? runner.ratingCount() : runner.noteCount();
        const CDbStatus s = replay(runner, phase, total);
        if (runner.stopped() != CUpdateGuard::Stop::None)
            return stopUpdate(db, runner, phase);
        if (!s.ok())
            return notWritten(db, s);
    }
    if (const CDbStatus s = runner.finish(); !s.ok())
        return notWritten(db, s);
    db.close();

    write(stderr, QStringLiteral("Выполнено операторов: %1, с ошибкой: %2\n")
                      .arg(structure.executed)
                      .arg(structure.failed));
    return structure.readErrors.isEmpty() ? kExitOk : kExitUnreadable;
}
