#include "core/UpdateRunner.h"

#include "core/UpdateFile.h"
#include "core/UpdateTexts.h"
#include "data/Database.h"
#include "data/ListOrder.h"
#include "data/Statement.h"
#include "data/TextFold.h"

#include <sqlite3.h>
#include <thread>

CUpdateRunner::CUpdateRunner(CDatabase& db) : m_db(db) {}

void CUpdateRunner::setPauses(std::chrono::milliseconds structure,
                              std::chrono::milliseconds replay) {
    m_structurePause = structure;
    m_replayPause = replay;
}

QString CUpdateRunner::label(Phase phase) {
    switch (phase) {
    case Phase::Structure:
        return CUpdateTexts::kPhaseStructure;
    case Phase::Ratings:
        return CUpdateTexts::kPhaseRatings;
    case Phase::Notes:
        return CUpdateTexts::kPhaseNotes;
    }
    return {};
}

CUpdateRunner::CountLine CUpdateRunner::readCount(CUpdateFile& file) {
    CountLine result;
    QString line;
    switch (file.readLine(line)) {
    case CUpdateFile::Read::Error:
        result.error = file.errorText();
        return result;
    case CUpdateFile::Read::NoLine:
        return result;
    case CUpdateFile::Read::Line:
        break;
    }
    result.count = CUpdateFile::countFromText(line);
    // A negative count names no statements at all: as damaged as 0.
    result.valid = result.count > 0;
    return result;
}

void CUpdateRunner::begin(int total) {
    m_total.store(total, std::memory_order_relaxed);
    m_done.store(0, std::memory_order_relaxed);
}

void CUpdateRunner::step() {
    const int done = m_done.load(std::memory_order_relaxed) + 1;
    m_done.store(done, std::memory_order_relaxed);
    if (m_stepHook)
        m_stepHook(done);
}

void CUpdateRunner::pause(std::chrono::milliseconds ms) const {
    if (ms.count() > 0)
        std::this_thread::sleep_for(ms);
}

bool CUpdateRunner::transactionKept() const {
    return m_db.handle() && !sqlite3_get_autocommit(m_db.handle());
}

QString CUpdateRunner::stoppedText(Phase phase) const {
    if (m_stopped != CUpdateGuard::Stop::TimeLimit)
        return CUpdateTexts::stopped(label(phase), 0);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(m_stepLimit).count();
    return CUpdateTexts::stopped(label(phase), static_cast<int>(qMax<qint64>(seconds, 1)));
}

CUpdateRunner::StructureResult CUpdateRunner::runStructure(CUpdateFile& file, int count) {
    StructureResult result;
    begin(count);
    m_stopped = CUpdateGuard::Stop::None;
    // Whatever the session wrote before belongs to it, not to the update.
    result.refused = m_db.commit();
    if (!result.refused.ok())
        return result;
    CUpdateGuard::Stop stop = CUpdateGuard::Stop::None;
    {
        CUpdateGuard guard(m_db.handle(), m_stepLimit);
        const qint64 lines = qint64(count) + 1;
        for (qint64 i = 0; i < lines && (stop = guard.stop()) == CUpdateGuard::Stop::None; ++i) {
            pause(m_structurePause);
            QString line;
            const CUpdateFile::Read read = file.readLine(line);
            if ((stop = guard.stop()) != CUpdateGuard::Stop::None)
                break;
            if (read == CUpdateFile::Read::Line) {
                ++result.executed;
                // SQLite reads a statement only up to a NUL: a line holding
                // one would run cut short, so it is refused whole.
                const bool hasNul = line.contains(QChar(0));
                guard.startStep();
                guard.enterFile();
                const bool failed = hasNul || m_db.exec(line.toUtf8()) != SQLITE_OK;
                guard.leaveFile();
                if ((stop = guard.stop()) != CUpdateGuard::Stop::None)
                    break;
                if (failed) {
                    ++result.failed;
                    if (!hasNul && m_db.lastStatus().refused()) {
                        result.refused = m_db.lastStatus();
                        break;
                    }
                }
                if (!transactionKept()) {
                    // The statement rolled the update back (INSERT OR ROLLBACK,
                    // RAISE(ROLLBACK)): going on would install only the lines
                    // after it, so the update ends here as not written.
                    result.refused = {SQLITE_ABORT_ROLLBACK, m_db.lastStatus().message};
                    break;
                }
            } else if (read == CUpdateFile::Read::Error) {
                result.readErrors << file.errorText();
            }
            step();
            // Past the end every read is empty: no need to wait for them.
            if (file.atEnd())
                break;
        }
        if (stop == CUpdateGuard::Stop::None && result.refused.ok()) {
            // The update may have changed names, addresses or vip marks:
            // the list ranks follow in the same transaction.
            guard.startStep();
            if (!CListOrder::refresh(m_db) && m_db.lastStatus().refused())
                result.refused = m_db.lastStatus();
            stop = guard.stop();
        }
    }
    m_stopped = stop;
    if (stop == CUpdateGuard::Stop::None && result.refused.ok())
        result.refused = refoldSearchText();
    if (stop != CUpdateGuard::Stop::None || !result.refused.ok())
        m_db.rollback();
    return result;
}

CDbStatus CUpdateRunner::refoldSearchText() {
    // An update file may change names and keywords without the folded copies
    // that the searches match (one written for a directory that had none):
    // they are made again from the shown texts, within the update.
    const auto has = [this](const char* table) {
        return m_db.queryInt(CDatabase::format("select count(*) from main.sqlite_master where "
                                               "type = 'table' and name = '%s';",
                                               table),
                             0) > 0;
    };
    if (has(CTextFold::kNameTable) &&
        m_db.exec(QByteArray("delete from main.filial_fold_sprav; insert into "
                             "main.filial_fold_sprav(rowid, filial_name, house, korpus, office) "
                             "select rowid, zorvik_fold(filial_name), zorvik_fold(house), "
                             "zorvik_fold(korpus), zorvik_fold(office) from "
                             "main.filial_name_sprav;")) != SQLITE_OK)
        return m_db.lastStatus();
    if (has(CTextFold::kKeywordTable) &&
        m_db.exec(QByteArray("delete from main.keyword_fold_sprav; insert into "
                             "main.keyword_fold_sprav(rowid, keyword_name) select rowid, "
                             "zorvik_fold(keyword_name) from main.keyword_sprav;")) != SQLITE_OK)
        return m_db.lastStatus();
    return {};
}

int CUpdateRunner::ratingCount() {
    return m_db.queryInt("select count(*) from l.rate_change_sprav;", 0);
}

int CUpdateRunner::noteCount() {
    return m_db.queryInt("select count(*) from l.notes_change_sprav;", 0);
}

QList<int> CUpdateRunner::journalRowids(const char* table) {
    // Walking the rows that exist, rather than 1..count, keeps every entry
    // even if a row was ever removed from the journal by hand.
    QList<int> rowids;
    m_db.exec(CDatabase::format("select a.rowid from l.%s a order by a.rowid;", table),
              [&](const CDbRow& row) { rowids << row.toInt(0); });
    return rowids;
}

CDbStatus CUpdateRunner::replay(const char* table, void (CUpdateRunner::*one)(int)) {
    const QList<int> rowids = journalRowids(table);
    begin(static_cast<int>(rowids.size()));
    m_refused = {};
    CUpdateGuard::Stop stop = CUpdateGuard::Stop::None;
    {
        // The update's own triggers may run in these statements: they get
        // the same time limit.
        CUpdateGuard guard(m_db.handle(), m_stepLimit);
        for (int rowid : rowids) {
            if (!m_refused.ok())
                break;
            pause(m_replayPause);
            if ((stop = guard.stop()) != CUpdateGuard::Stop::None)
                break;
            guard.startStep();
            (this->*one)(rowid);
            if ((stop = guard.stop()) != CUpdateGuard::Stop::None)
                break;
            step();
        }
    }
    return endReplay(stop);
}

CDbStatus CUpdateRunner::replayRatings() {
    return replay("rate_change_sprav", &CUpdateRunner::replayRating);
}

CDbStatus CUpdateRunner::replayNotes() {
    return replay("notes_change_sprav", &CUpdateRunner::replayNote);
}

void CUpdateRunner::write(const QByteArray& sql) {
    if (m_refused.ok() && m_db.exec(sql) != SQLITE_OK && m_db.lastStatus().refused())
        m_refused = m_db.lastStatus();
}

CDbStatus CUpdateRunner::endReplay(CUpdateGuard::Stop stop) {
    m_stopped = stop;
    if (!m_refused.ok() || stop != CUpdateGuard::Stop::None)
        m_db.rollback();
    return m_refused;
}

CDbStatus CUpdateRunner::finish() {
    return m_db.commit();
}

void CUpdateRunner::replayRating(int rowid) {
    int filialId = -1;
    int rate = 0;
    int rubricId = -1;
    m_db.exec(CDatabase::format("select a.filial_id, a.rate, a.rubrika_id from "
                                "l.rate_change_sprav a where a.rowid = %d;",
                                rowid),
              [&](const CDbRow& row) {
                  filialId = row.toInt(0);
                  rate = row.toInt(1);
                  rubricId = row.toInt(2);
              });
    // A filial without ratings in the new data, or a rubric that is gone,
    // has nothing left to carry the user's rating.
    if (m_db.queryInt(CDatabase::format("select count(a.filial_id) from rate_sprav a where "
                                        "a.filial_id = %d;",
                                        filialId),
                      0) <= 0)
        return;
    if (m_db.queryInt(CDatabase::format("select count(a.rubrika_id) from rubrika_sprav a where "
                                        "a.rubrika_id = %d;",
                                        rubricId),
                      0) <= 0)
        return;
    write(CDatabase::format(
        "update rate_sprav set rate = %d where filial_id = %d and rubrika_id = %d;", rate, filialId,
        rubricId));
    write(CDatabase::format("update rubrika%d set rate = %d where filial_id = %d;", rubricId, rate,
                            filialId));
    struct Sub {
        int id, filial, rate;
    };
    QList<Sub> subs;
    m_db.exec(CDatabase::format("select a.podrubrika_id, %d, %d from podrubrika_sprav a where "
                                "a.rubrika_id = %d;",
                                filialId, rate, rubricId),
              [&](const CDbRow& row) {
                  subs.push_back({row.toInt(0), row.toInt(1), row.toInt(2)});
              });
    for (const Sub& s : subs)
        write(CDatabase::format("update podrubrika%d set rate = %d where filial_id = %d;", s.id,
                                s.rate, s.filial));
}

void CUpdateRunner::replayNote(int rowid) {
    int filialId = -1;
    QString notes;
    m_db.exec(
        CDatabase::format(
            "select a.filial_id, a.notes from l.notes_change_sprav a where a.rowid = %d;", rowid),
        [&](const CDbRow& row) {
            filialId = row.toInt(0);
            notes = row.text(1);
        });
    if (filialId == -1)
        return;
    // The note goes in as a bound value: whatever the user typed stays text.
    CStatement update(m_db, "update filial_sprav set filial_notes = ? where filial_id = ?;");
    update.bind(1, notes).bind(2, filialId);
    if (!update.run()) {
        const CDbStatus status{update.resultCode(),
                               QString::fromUtf8(sqlite3_errmsg(m_db.handle()))};
        if (status.refused())
            m_refused = status;
    }
}
