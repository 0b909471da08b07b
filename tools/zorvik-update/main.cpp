// zorvik-update: installs a database update file without the settings
// dialog, for people who keep kiosks or many devices up to date from scripts.
// The same core as the dialog: the file's statements, then the user's journal
// of ratings and notes applied again, all of it one transaction.

#include "ToolOutput.h"
#include "config/CommandLine.h"
#include "config/GlobalSettings.h"
#include "data/ConnectionHardening.h"
#include "data/Database.h"
#include "platform/NativePath.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"
#include "text/DbTexts.h"
#include "update/UpdateFlow.h"
#include "update/UpdateStop.h"
#include "update/UpdateTexts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <optional>

namespace {

// The same numbers stand in the exit status paragraph of kUsage. They are not those of
// zorvik-query: bad arguments are 4 here and 2 there.
constexpr int kExitOk = 0;
constexpr int kExitDamaged = 1;
constexpr int kExitUnreadable = 2;
constexpr int kExitNoDatabase = 3;
constexpr int kExitUsage = 4;
constexpr int kExitNotWritten = 5;
constexpr int kExitStopped = 6;
constexpr int kExitFailedLines = 7;
constexpr int kExitAlreadyInstalled = 8;

// A template, not finished text: %1, %2 and %3 are filled in by usage(), so it must not be printed
// directly, and a percent sign followed by a digit would be taken for another place.
const char kUsage[] =
    "Usage: zorvik-update [--data-dir DIR] [--db FILE] [--again] FILE\n"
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
    "  --again          install FILE even if it has been installed before\n"
    "  --help           print this text\n"
    "\n"
    "The file's statements may change the directory (the main file and st.db)\n"
    "and nothing else: a statement that reads or writes local.db or temporary\n"
    "objects, creates a trigger or a view, attaches or detaches a database,\n"
    "vacuums, begins, commits or rolls back, or runs a PRAGMA outside a few\n"
    "harmless ones fails and is counted as a failed line. A value may hold at\n"
    "most %2 MiB and SQLite at most %3 MiB in all. Each statement line, and each\n"
    "re-applied rating or note, may run for at most %1 seconds; one that runs\n"
    "longer, or SIGTERM or SIGINT, stops the update and rolls it back whole.\n"
    "Before committing, the user's ratings and notes must be back in place and\n"
    "the directory must hold every table and column the program reads.\n"
    "\n"
    "Line 1 is the count of statement lines: one to nine digits and nothing\n"
    "else. Blank lines are skipped and not counted; a file with more or fewer\n"
    "statement lines than its count is damaged and nothing of it runs.\n"
    "\n"
    "Exit status: 0 installed, every line ran; 1 the file is damaged or not an\n"
    "update; 2 the file cannot be opened or read to its end (or is not a regular\n"
    "file); 3 a database file cannot be opened or is not a regular, readable,\n"
    "writable SQLite file; 4 bad arguments; 5 the update could not be written\n"
    "(directory busy: another program holds one of its files, even for reading,\n"
    "for more than a few seconds, or another update is running; disk refused, the journal\n"
    "unreadable or not re-applied, tables missing afterwards, or a line rolled\n"
    "the update back); 6 update stopped (interrupted or a statement ran over\n"
    "its time limit); 7 installed, but some lines failed (named on stderr);\n"
    "8 the file has been installed before (see --again). With 1 to 6 and 8\n"
    "nothing was installed and the directory is left unchanged.\n";

QString usage() {
    // Successive arg calls fill the lowest number left, so the order here follows the numbers and
    // not the text, where %2 comes before %1. The divisions drop fractions: 67108864 bytes would
    // read as 64 MiB.
    return QString::fromUtf8(kUsage)
        .arg(std::chrono::duration_cast<std::chrono::seconds>(CUpdateGuard::kStepTimeLimit).count())
        .arg(CUpdateGuard::kMaxValueBytes / (1024 * 1024))
        .arg(CUpdateGuard::kHeapLimitBytes / (1024 * 1024));
}

using CToolOutput::write;

// An empty db or dataDir stands for the default place, so --db= acts like no --db.
struct Options {
    QString file;
    QString db;
    QString dataDir;
    bool help = false;
    bool again = false;
};

QString parse(const QStringList& args, Options& o) {
    QCommandLineParser parser;
    // A word after a single dash is read as a long name, so -again and --again are the same.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption db(QStringLiteral("db"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption again(QStringLiteral("again"));
    parser.addOptions({help, db, dataDir, again});
    const CCommandLine::Mistake mistake = CCommandLine::parse(parser, args);
    if (!mistake.ok())
        return mistake.text();
    o.help = parser.isSet(help);
    o.again = parser.isSet(again);
    o.db = parser.value(db);
    o.dataDir = parser.value(dataDir);
    const QStringList files = parser.positionalArguments();
    // The message names the second file: for "a.udb b.udb" it complains of b.udb.
    if (files.size() > 1)
        return QStringLiteral("only one update file, not also %1").arg(files[1]);
    if (!files.isEmpty())
        o.file = files.first();
    // The file may be missing only beside --help, which main answers before it uses the path.
    if (o.file.isEmpty() && !o.help)
        return QStringLiteral("no update file given");
    return {};
}

// One progress line per whole percent, so a script's log stays short.
class CProgressLine {
public:
    // Prints the 0 line at once, so the label of a phase shows before its first step is done.
    CProgressLine(const QString& label, int total) : m_label(label), m_total(total) { print(0); }
    void operator()(int done) {
        // The product is taken in 64 bits because done * 100 leaves the range of int above
        // 21474836, and a file may count up to nine digits of statements. With a total of 300,
        // steps 1 and 2 are still 0 percent and print nothing; step 3 gives 1 and prints. A total
        // of 0 counts as 100 percent and avoids the division.
        const int percent = m_total > 0 ? static_cast<int>(qint64(done) * 100 / m_total) : 100;
        if (percent != m_percent)
            print(done);
    }

private:
    void print(int done) {
        // Remembers the percentage just printed, which the next step is compared with.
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
    // A signal handler may do only async-signal-safe work, so it leaves a request and neither
    // prints nor closes anything. The code that runs and waits asks programEnding and ends in its
    // own time.
    CUpdateStop::requestProgramEnd();
}

void installStopSignals() {
    // Zeroed flags mean no SA_RESTART, so a system call that blocks can return early with EINTR,
    // and no SA_RESETHAND, so a second signal meets the same handler and does not kill the program
    // during a rollback.
    struct sigaction sa = {};
    sa.sa_handler = &onStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

int exitCode(const CUpdateFlow::Result& r) {
    // The switch has no default, which lets a compiler warn when an outcome is added without an
    // exit status.
    switch (r.outcome) {
    case CUpdateFlow::Outcome::Installed:
        return kExitOk;
    case CUpdateFlow::Outcome::InstalledWithFailures:
        return kExitFailedLines;
    case CUpdateFlow::Outcome::CannotOpen:
        return kExitUnreadable;
    case CUpdateFlow::Outcome::Damaged:
        return kExitDamaged;
    case CUpdateFlow::Outcome::Unusable:
        return kExitNoDatabase;
    case CUpdateFlow::Outcome::AlreadyInstalled:
        return kExitAlreadyInstalled;
    case CUpdateFlow::Outcome::NotWritten:
        return kExitNotWritten;
    case CUpdateFlow::Outcome::Stopped:
        return kExitStopped;
    }
    // Reached just by a value outside the cases above; it counts as not written, so it cannot pass
    // for success.
    return kExitNotWritten;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options o;
    const QString error = parse(CNativePath::arguments(argc, argv), o);
    if (!error.isEmpty()) {
        return CToolOutput::usageError("zorvik-update", error, usage(), kExitUsage);
    }
    if (o.help) {
        write(stdout, usage());
        return kExitOk;
    }
    if (!o.dataDir.isEmpty())
        CProgramFolder::setOverride(o.dataDir);
    // Resolves a relative name against the current folder: updates/a.udb started from /srv becomes
    // /srv/updates/a.udb. Nothing is opened here, so a missing file shows up in prepare.
    const QString path = QDir(o.file).absolutePath();
    // From here on a signal stops the update the orderly way: the running
    // statement ends, the whole update is rolled back, the files are closed.
    installStopSignals();
    // Every wait for another program's lock ends at the signal too.
    CBusyWait::setStopCheck([](const void*) noexcept { return CUpdateStop::programEnding(); });

    // A file another program holds locked is busy, not damaged or missing:
    // nothing has run, and the same run succeeds once the lock is gone.
    const auto lockedOut = [](const CDbStatus& status) -> std::optional<int> {
        // The stop is asked before the lock, because a wait cut short by a signal can leave a busy
        // status too; the other order would report exit status 5 for an interrupted run instead of
        // 6. nullopt leaves any other failure to the caller.
        if (CUpdateStop::programEnding()) {
            write(stderr,
                  CUpdateTexts::stopped(CUpdateRunner::label(CUpdateFlow::Phase::Structure), 0) +
                      QLatin1Char('\n'));
            return kExitStopped;
        }
        if (status.busy()) {
            write(stderr, CUpdateTexts::notWritten(status) + QLatin1Char('\n'));
            return kExitNotWritten;
        }
        return std::nullopt;
    };
    CDatabase db;
    const QString dbPath = o.db.isEmpty() ? CGlobalSettings::mainDbFile(CSettingsStore()) : o.db;
    if (!db.open(dbPath)) {
        // A stop or a lock is ruled out first, since the message below calls the file damaged or
        // missing.
        if (const std::optional<int> code = lockedOut(db.lastStatus()))
            return *code;
        write(stderr,
              CDbPathLimit::tooLong(dbPath)
                  ? CDbPathTexts::tooLong(dbPath) + QLatin1Char('\n')
                  : QStringLiteral("Файл базы данных %1 поврежден или не найден\n").arg(dbPath));
        return kExitNoDatabase;
    }
    // Only a stop or a lock ends the run here. After any other attach failure the run goes on to
    // prepare, and the outcome of the flow decides the exit status.
    if (const CDbStatus attached = db.attachDefaults(CProgramFolder::path()); !attached.ok())
        if (const std::optional<int> code = lockedOut(attached))
            return *code;

    CUpdateFlow flow(db);
    // Empty until the first phase begins, because the label and the total come with it. Each phase
    // replaces the line with a new one that starts from 0.
    std::optional<CProgressLine> progress;
    flow.setPhaseHook([&](CUpdateFlow::Phase phase, int total) {
        progress.emplace(CUpdateRunner::label(phase), total);
    });
    // Both hooks hold references to locals of main, so prepare and install must run while these
    // are alive, as they do below.
    flow.setStepHook([&](int done) {
        if (progress)
            (*progress)(done);
    });
    // From prepare, Installed means that install may go ahead, not that anything was written.
    // AlreadyInstalled goes ahead as well when --again is given. The result of install then
    // replaces this one; any other outcome is kept and becomes the exit status.
    CUpdateFlow::Result result = flow.prepare(path);
    if (result.outcome == CUpdateFlow::Outcome::Installed ||
        (result.outcome == CUpdateFlow::Outcome::AlreadyInstalled && o.again))
        result = flow.install(o.again);
    else if (result.outcome == CUpdateFlow::Outcome::AlreadyInstalled)
        result.message =
            QStringLiteral("Это обновление уже установлено; --again установит его ещё раз");
    // Serves both steps: the message comes from whichever of prepare and install gave the last
    // result, with its detail in brackets when there is one.
    if (!result.message.isEmpty())
        write(stderr, result.message +
                          (result.detail.isEmpty() ? QString()
                                                   : QStringLiteral(" (%1)").arg(result.detail)) +
                          QLatin1Char('\n'));
    // The update committed or rolled back on its own: the session's standing
    // transaction holds nothing of it, and closing ends it either way.
    (void)db.endStanding();
    db.close();
    // The final count goes to stderr like the progress lines, and a script reads success from the
    // exit status.
    if (result.installed())
        write(stderr, QStringLiteral("Выполнено операторов: %1, с ошибкой: %2\n")
                          .arg(result.structure.executed)
                          .arg(result.structure.failed));
    return exitCode(result);
}
