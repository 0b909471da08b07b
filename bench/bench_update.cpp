// The database update on a large generated city: the sample update file
// (new filials, telephones, hours, one rubric dropped, re-rated filials),
// a one-line update installed whole, and the replay of a journal of 1,000
// ratings and 1,000 notes, on its own and through the settings dialog,
// from its confirmation to its last message.

#include "BenchCity.h"
#include "SampleUpdate.h"
#include "config/SizeW.h"
#include "data/Database.h"
#include "listing/ListState.h"
#include "platform/MessageBox.h"
#include "settings/SettingsDlg.h"
#include "update/UpdateFile.h"
#include "update/UpdateFlow.h"
#include "update/UpdateRunner.h"
#include "update/UpdateStop.h"
#include "update/UpdateTexts.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kJournalRows = 1000;
const char* const kFiles[] = {"test.db", "st.db", "local.db"};

// A fresh copy of the city for one run: an update changes its files.
class CCityCopy {
public:
    CCityCopy() {
        for (const char* name : kFiles)
            QFile::copy(QDir(CBenchCity::folder()).filePath(name), m_dir.filePath(name));
        CBenchCity::must(m_db.open(m_dir.filePath("test.db")), "opening the city's copy");
        CBenchCity::must(m_db.attachDefaults(m_dir.path()), "attaching the copy's files");
    }
    CDatabase& db() { return m_db; }
    QString file(const char* name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    CDatabase m_db;
};

void sampleUpdate(benchmark::State& state) {
    int statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto city = std::make_unique<CCityCopy>();
        const QString path = city->file("sample.udb");
        if (!CSampleUpdate::write(city->db(), path))
            state.SkipWithError("the sample update could not be written");
        state.ResumeTiming();

        CUpdateFile file;
        file.open(path);
        const CUpdateRunner::CountLine count = CUpdateRunner::readCount(file);
        CUpdateRunner runner(city->db());
        const CUpdateRunner::StructureResult r = runner.runStructure(file, count.count);
        if (!runner.replayRatings().ok() || !runner.replayNotes().ok())
            state.SkipWithError("the journal of the sample update could not be replayed");
        // The whole update is committed once, after its last phase.
        if (!runner.finish().ok())
            state.SkipWithError("the sample update could not be committed");
        statements = r.executed;
        if (r.failed)
            state.SkipWithError("a statement of the sample update failed");

        state.PauseTiming();
        city.reset();
        state.ResumeTiming();
    }
    state.counters["statements"] = statements;
}

// A one-line update installed whole, as zorvik-update installs it: the
// line, the refold and ranks that follow it, the journal (empty here), the
// checks before the commit and the commit. range(0) picks the line: 0 new
// hours for one filial, which moves it in no list; 1 a new name that moves
// it to the head of every list, which rebuilds the ranks.
void oneLine(benchmark::State& state) {
    const QString line =
        state.range(0) == 0
            ? QStringLiteral("update filial_sprav set work_time = '10-19|10-19|31' where "
                             "filial_id = 1000;")
            : QStringLiteral("update filial_name_sprav set filial_name = 'Аааа' where rowid = "
                             "1000;");
    for (auto _ : state) {
        state.PauseTiming();
        auto city = std::make_unique<CCityCopy>();
        const QString path = city->file("one.udb");
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) ||
            out.write(CUpdateFile::encode({QStringLiteral("1"), line})) < 0)
            state.SkipWithError("the update file cannot be written");
        out.close();
        CUpdateStop::clearProgramEnd();
        state.ResumeTiming();

        CUpdateFlow flow(city->db());
        CUpdateFlow::Result r = flow.prepare(path);
        if (r.outcome == CUpdateFlow::Outcome::Installed)
            r = flow.install(false);
        if (r.outcome != CUpdateFlow::Outcome::Installed)
            state.SkipWithError(qPrintable(r.message));

        state.PauseTiming();
        city.reset();
        state.ResumeTiming();
    }
}

// 1,000 ratings spread over the city's rated filials and 1,000 notes, one
// with an apostrophe in every ten.
void fillJournal(CDatabase& db) {
    const int rated = db.readInt("select count(*) from rate_sprav;").valueOr(0);
    const int step = std::max(1, rated / kJournalRows);
    CBenchCity::must(db.run(CDatabase::format(
                         "insert into l.rate_change_sprav select filial_id, (rate + 1) %% 11, "
                         "rubrika_id from rate_sprav where rowid %% %d = 0 limit %d;",
                         step, kJournalRows)),
                     "the ratings journal");
    const int filials = db.readInt("select count(*) from filial_sprav;").valueOr(0);
    CBenchCity::must(db.run(CDatabase::format(
                         "insert into l.notes_change_sprav select filial_id, 'note of ' || "
                         "filial_id || case when filial_id %% 10 = 0 then ' it''s mine' "
                         "else '' end from filial_sprav where filial_id %% %d = 0 limit %d;",
                         std::max(1, filials / kJournalRows), kJournalRows)),
                     "the notes journal");
    CBenchCity::must(db.commit(), "the journals' commit");
}

void replayRatings(benchmark::State& state) {
    CCityCopy city;
    fillJournal(city.db());
    CUpdateRunner runner(city.db());
    for (auto _ : state) {
        CBenchCity::must(runner.replayRatings(), "the replay");
        CBenchCity::must(runner.finish(), "the replay's commit");
    }
    state.counters["rows"] = runner.ratingCount().value();
}

void replayNotes(benchmark::State& state) {
    CCityCopy city;
    fillJournal(city.db());
    CUpdateRunner runner(city.db());
    for (auto _ : state) {
        CBenchCity::must(runner.replayNotes(), "the replay");
        CBenchCity::must(runner.finish(), "the replay's commit");
    }
    state.counters["rows"] = runner.noteCount().value();
}

// The user's answers: yes to the update, no to deleting its file.
class CYesThenNo : public IMessageBox {
public:
    CYesThenNo() { CMessageBox::setCurrent(this); }
    ~CYesThenNo() override { CMessageBox::setCurrent(nullptr); }
    CYesThenNo(const CYesThenNo&) = delete;
    CYesThenNo& operator=(const CYesThenNo&) = delete;
    Answer show(QWidget*, const QString& text, Icon, Buttons buttons) override {
        last = text;
        if (buttons == Ok)
            return AnswerOk;
        return text == CUpdateTexts::kDeleteQuestion ? No : Yes;
    }
    QString last;
};

// A one-line update installed through the dialog over a journal of 1,000
// ratings and 1,000 notes: the worker, its queued reports and the bar
// shown on the way, until the dialog has told the update done.
void dialogReplay(benchmark::State& state) {
    QWidget screen;
    screen.resize(240, 320);
    screen.show();
    CSizeW settings;
    CListState listState;
    CYesThenNo boxes;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto city = std::make_unique<CCityCopy>();
        fillJournal(city->db());
        rows = city->db()
                   .readInt("select (select count(*) from l.rate_change_sprav) + "
                            "(select count(*) from l.notes_change_sprav);")
                   .valueOr(0);
        const QString path = city->file("one.udb");
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) ||
            out.write(CUpdateFile::encode(
                {QStringLiteral("1"), QStringLiteral("update filial_sprav set work_time = "
                                                     "'10-19|10-19|31' where filial_id = "
                                                     "1000;")})) < 0)
            state.SkipWithError("the update file cannot be written");
        out.close();
        CUpdateStop::clearProgramEnd();
        auto dlg = std::make_unique<CSettingsDlg>(city->db(), settings, listState, &screen, false,
                                                  std::function<void()>());
        dlg->show();
        QEventLoop loop;
        QObject::connect(dlg.get(), &CSettingsDlg::updateEnded, &loop, &QEventLoop::quit,
                         Qt::QueuedConnection);
        state.ResumeTiming();

        dlg->installUpdate(path);
        if (dlg->updating())
            loop.exec();

        state.PauseTiming();
        if (boxes.last != CUpdateTexts::kDone)
            state.SkipWithError(qPrintable(boxes.last));
        dlg.reset();
        city.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!CBenchCity::ensure(CBenchCity::folder()))
        return 1;
    benchmark::RegisterBenchmark("update/sample_file", sampleUpdate)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("update/one_line", oneLine)
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("update/replay_1000_ratings", replayRatings)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("update/replay_1000_notes", replayNotes)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("update/dialog_replay_1000_ratings_and_notes", dialogReplay)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
