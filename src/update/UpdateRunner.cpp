#include "update/UpdateRunner.h"

#include "data/Database.h"
#include "data/ListOrder.h"
#include "data/MapWriter.h"
#include "data/Statement.h"
#include "data/TextFold.h"
#include "update/UpdateFile.h"
#include "update/UpdateStop.h"
#include "update/UpdateTexts.h"

#include <cstring>
#include <sqlite3.h>

CUpdateRunner::CUpdateRunner(CDatabase& db, const CUpdateStop& stop) : m_db(db), m_stop(stop) {}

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
    result.count = CUpdateFile::plainCount(line);
    result.valid = result.count > 0;
    if (!result.valid)
        result.count = 0;
    return result;
}

CUpdateRunner::LineCount CUpdateRunner::countStatementLines(CUpdateFile& file, int count) {
    LineCount result;
    QString line;
    while (!file.atEnd() && result.statements <= count) {
        switch (file.readLine(line)) {
        case CUpdateFile::Read::Line:
            if (!CUpdateFile::isBlank(line))
                ++result.statements;
            break;
        case CUpdateFile::Read::NoLine:
            break;
        case CUpdateFile::Read::Error:
            // A line too long to hold is still a line of the file.
            if (!file.overlong()) {
                result.error = file.errorText();
                return result;
            }
            ++result.statements;
            break;
        }
        if (file.stopRequested())
            break;
    }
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

bool CUpdateRunner::transactionKept() const {
    return m_db.handle() && !sqlite3_get_autocommit(m_db.handle());
}

QString CUpdateRunner::stoppedText(Phase phase) const {
    if (m_stopped != CUpdateGuard::Stop::TimeLimit)
        return CUpdateTexts::stopped(label(phase), 0,
                                     m_stop.cancelled() && !CUpdateStop::programEnding());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(m_stepLimit).count();
    return CUpdateTexts::stopped(label(phase), static_cast<int>(qMax<qint64>(seconds, 1)));
}

CUpdateRunner::StructureResult CUpdateRunner::runStructure(CUpdateFile& file, int count) {
    StructureResult result;
    begin(count);
    m_stopped = CUpdateGuard::Stop::None;
    if (!m_locked)
        result.refused = lock();
    m_locked = false;
    if (!result.refused.ok())
        return result;
    CUpdateGuard::Stop stop = CUpdateGuard::Stop::None;
    Touched touched;
    const CDbValue<int> schemaBefore = m_db.readInt("pragma main.schema_version;");
    {
        CUpdateGuard guard(m_db.handle(), m_stepLimit, m_stop, m_boundFunctions);
        // Only the file's own writes are watched: what the update changed
        // is what its refold and ranks have to follow.
        sqlite3_update_hook(m_db.handle(), &CUpdateRunner::onRowChange, &touched);
        stop = runLines(file, count, guard, result);
        sqlite3_update_hook(m_db.handle(), nullptr, nullptr);
        if (guard.listRowsDeleted())
            touched.all = true;
        if (stop == CUpdateGuard::Stop::None && result.refused.ok() && !result.readFailed &&
            !result.countMismatch)
            stop = followLines(guard, schemaBefore, touched, result);
    }
    m_stopped = stop;
    if (stop != CUpdateGuard::Stop::None || !result.refused.ok() || result.readFailed ||
        result.countMismatch)
        m_db.rollback();
    return result;
}

CUpdateGuard::Stop CUpdateRunner::runLines(CUpdateFile& file, int count, CUpdateGuard& guard,
                                           StructureResult& result) {
    CUpdateGuard::Stop stop = CUpdateGuard::Stop::None;
    int statements = 0;
    int lineNumber = 1; // line 1 is the count
    for (;;) {
        if ((stop = guard.stop()) != CUpdateGuard::Stop::None)
            return stop;
        if (file.atEnd()) {
            // Blank lines aside, the file must hold exactly its count of
            // statement lines: fewer is a file cut short.
            result.countMismatch = statements < count;
            return stop;
        }
        QString line;
        const CUpdateFile::Read read = file.readLine(line);
        ++lineNumber;
        if ((stop = guard.stop()) != CUpdateGuard::Stop::None)
            return stop;
        if (statements == count) {
            if (endsAfterCount(file, read, line, result))
                return stop;
            continue;
        }
        if (read == CUpdateFile::Read::NoLine ||
            (read == CUpdateFile::Read::Line && CUpdateFile::isBlank(line)))
            continue;
        ++statements;
        const bool ends = read == CUpdateFile::Read::Line
                              ? runLine(line, lineNumber, guard, result, stop)
                              : lineUnread(file, lineNumber, result);
        if (ends)
            return stop;
        step();
    }
}

bool CUpdateRunner::endsAfterCount(const CUpdateFile& file, CUpdateFile::Read read,
                                   const QString& rest, StructureResult& result) {
    // Anything but blank lines after the last counted statement means the
    // count is not this file's.
    if (read == CUpdateFile::Read::Error && !file.overlong()) {
        result.readErrors << file.errorText();
        result.readFailed = true;
        return true;
    }
    if (read == CUpdateFile::Read::Error ||
        (read == CUpdateFile::Read::Line && !CUpdateFile::isBlank(rest))) {
        result.countMismatch = true;
        return true;
    }
    return false;
}

bool CUpdateRunner::runLine(const QString& line, int lineNumber, CUpdateGuard& guard,
                            StructureResult& result, CUpdateGuard::Stop& stop) {
    ++result.executed;
    // SQLite reads a statement only up to a NUL: a line holding one would
    // run cut short, so it is refused whole.
    const bool hasNul = line.contains(QChar(0));
    guard.startStep();
    guard.enterFile();
    const bool failed = hasNul || !m_db.run(line.toUtf8()).ok();
    guard.leaveFile();
    if ((stop = guard.stop()) != CUpdateGuard::Stop::None)
        return true;
    if (failed && lineFailed(hasNul, lineNumber, result))
        return true;
    if (!transactionKept()) {
        // The statement rolled the update back (INSERT OR ROLLBACK,
        // RAISE(ROLLBACK)): going on would install only the lines after it,
        // so the update ends here as not written.
        result.refused = {SQLITE_ABORT_ROLLBACK, m_db.lastStatus().message};
        return true;
    }
    return false;
}

bool CUpdateRunner::lineFailed(bool hasNul, int lineNumber, StructureResult& result) {
    ++result.failed;
    // A line that wanted more memory than the update may take fails alone,
    // as long as SQLite kept the update.
    const bool lineOnly = (m_db.lastStatus().code & 0xff) == SQLITE_NOMEM && transactionKept();
    if (!hasNul && !lineOnly && m_db.lastStatus().refused()) {
        result.refused = m_db.lastStatus();
        return true;
    }
    if (result.failedLines.size() < kNamedFailedLines)
        result.failedLines.push_back(
            {lineNumber, hasNul ? CUpdateTexts::kLineHoldsNul : m_db.lastStatus().message});
    return false;
}

bool CUpdateRunner::lineUnread(const CUpdateFile& file, int lineNumber, StructureResult& result) {
    result.readErrors << file.errorText();
    if (!file.overlong()) {
        // The rest of the file is unknown: installing only the lines before
        // it would be half an update.
        result.readFailed = true;
        return true;
    }
    // A line too long to hold is a line that did not run.
    ++result.failed;
    if (result.failedLines.size() < kNamedFailedLines)
        result.failedLines.push_back({lineNumber, CUpdateTexts::lineTooLongCause()});
    return false;
}

CUpdateGuard::Stop CUpdateRunner::followLines(CUpdateGuard& guard,
                                              const CDbValue<int>& schemaBefore, Touched& touched,
                                              StructureResult& result) {
    // A schema version that does not read counts as changed.
    const CDbValue<int> schemaAfter =
        schemaBefore.found() ? m_db.readInt("pragma main.schema_version;") : CDbValue<int>();
    if (!schemaAfter.found() || schemaAfter.value() != schemaBefore.value())
        touched.all = true;
    // Whatever the file wrote into the street map stays within the map's
    // bounds, or nothing is installed. Then the update may have changed
    // names, addresses or vip marks: the folded search text, then the list
    // ranks that order by it, follow in the same transaction, under the same
    // stop and time limit as the lines; ranks that still do not hold are
    // mended or dropped.
    CUpdateGuard::Stop stop = CUpdateGuard::Stop::None;
    guard.startStep();
    result.refused = CMapWriter::checkBounds(m_db.handle());
    if ((stop = guard.stop()) == CUpdateGuard::Stop::None && result.refused.ok()) {
        guard.startStep();
        result.refused = refoldSearchText(touched);
    }
    if (stop == CUpdateGuard::Stop::None && (stop = guard.stop()) == CUpdateGuard::Stop::None &&
        result.refused.ok()) {
        guard.startStep();
        result.refused = refreshRanks(touched);
        if (result.refused.ok())
            result.refused = CListOrder::checkAfterUpdate(m_db);
        stop = guard.stop();
    }
    return stop;
}

void CUpdateRunner::onRowChange(void* arg, int, const char* schema, const char* table,
                                long long rowid) {
    auto* touched = static_cast<Touched*>(arg);
    if (touched->all || !schema || !table || std::strcmp(schema, "main") != 0)
        return;
    QSet<qint64>* rows = nullptr;
    if (std::strcmp(table, "filial_sprav") == 0)
        rows = &touched->filials;
    else if (std::strcmp(table, "org_name_sprav") == 0)
        rows = &touched->orgs;
    else if (std::strcmp(table, "filial_name_sprav_content") == 0 ||
             std::strcmp(table, "filial_fold_sprav_content") == 0)
        rows = &touched->names;
    else if (std::strcmp(table, "keyword_sprav_content") == 0 ||
             std::strcmp(table, "keyword_fold_sprav_content") == 0)
        rows = &touched->keywords;
    if (!rows)
        return;
    rows->insert(rowid);
    if (rows->size() > Touched::kMaxRows) {
        touched->all = true;
        touched->filials.clear();
        touched->orgs.clear();
        touched->names.clear();
        touched->keywords.clear();
    }
}

namespace {
// Fills a temporary table of ids for the statements that follow.
CDbStatus fillIds(CDatabase& db, const char* table, const QSet<qint64>& ids) {
    if (CDbStatus s = db.run(QByteArray("drop table if exists temp.") + table +
                             "; create temp table " + table + "(id integer primary key);");
        !s.ok())
        return s;
    CStatement insert(db, QByteArray("insert or ignore into temp.") + table + " values(?);");
    for (const qint64 id : ids) {
        insert.bind(1, id);
        if (!insert.run())
            return insert.status();
        insert.reset();
    }
    return {};
}
} // namespace

CDbStatus CUpdateRunner::refoldSearchText(const Touched& touched) {
    // An update file may change names and keywords without the folded copies
    // that the searches match (one written for a directory that had none):
    // they are made again from the shown texts, within the update, for the
    // rows it wrote (all of them when it cannot say which).
    const auto tables = [this](const char* table) {
        return m_db.readInt(CDatabase::format("select count(*) from main.sqlite_master where "
                                              "type = 'table' and name = '%s';",
                                              table));
    };
    const auto refold = [&](const char* fold, const QSet<qint64>& rows, const char* columns,
                            const char* folded, const char* shown) -> CDbStatus {
        if (!touched.all && rows.isEmpty())
            return {};
        // A directory without the folded copy has nothing to refold; one
        // whose list of tables does not read cannot take the update.
        if (const CDbValue<int> has = tables(fold); !has.ok() || has.value() == 0)
            return has.status();
        const QByteArray only = touched.all ? QByteArray() : " where rowid in temp.zorvik_rows";
        if (!touched.all)
            if (CDbStatus s = fillIds(m_db, "zorvik_rows", rows); !s.ok())
                return s;
        return m_db.run(QByteArray("delete from main.") + fold + only + "; insert into main." +
                        fold + "(rowid, " + columns + ") select rowid, " + folded + " from main." +
                        shown + only + ";");
    };
    if (CDbStatus s =
            refold(CTextFold::kNameTable, touched.names, "filial_name, house, korpus, office",
                   "zorvik_fold(filial_name), zorvik_fold(house), zorvik_fold(korpus), "
                   "zorvik_fold(office)",
                   "filial_name_sprav");
        !s.ok())
        return s;
    return refold(CTextFold::kKeywordTable, touched.keywords, "keyword_name",
                  "zorvik_fold(keyword_name)", "keyword_sprav");
}

CDbStatus CUpdateRunner::refreshRanks(const Touched& touched) {
    if (!touched.any())
        return {};
    bool ok = true;
    if (touched.all) {
        ok = CListOrder::refresh(m_db);
    } else {
        // The filials whose place in a list the update may have moved: those
        // it wrote, those whose name it wrote, those of the organisations it
        // wrote.
        QSet<qint64> filials = touched.filials;
        filials.unite(touched.names);
        if (!touched.orgs.isEmpty()) {
            if (CDbStatus s = fillIds(m_db, "zorvik_rows", touched.orgs); !s.ok())
                return s;
            if (CDbStatus s =
                    m_db.read("select filial_id from main.filial_sprav where org_id in "
                              "temp.zorvik_rows;",
                              [&](const CDbRow& row) { filials.insert(row.text(0).toLongLong()); });
                !s.ok())
                return s;
        }
        if (CDbStatus s = fillIds(m_db, "zorvik_rows", filials); !s.ok())
            return s;
        ok = CListOrder::refresh(m_db, "temp.zorvik_rows");
    }
    // A table left behind is dropped by the next fill; what counts is
    // whether the files refused the ranks.
    (void)m_db.run(QByteArray("drop table if exists temp.zorvik_rows;"));
    if (!ok && m_db.lastStatus().refused())
        return m_db.lastStatus();
    return {};
}

CDbValue<int> CUpdateRunner::ratingCount() {
    return m_db.readInt("select count(*) from l.rate_change_sprav;");
}

CDbValue<int> CUpdateRunner::noteCount() {
    return m_db.readInt("select count(*) from l.notes_change_sprav;");
}

namespace {
const char* journalTable(CUpdateRunner::Phase phase) {
    return phase == CUpdateRunner::Phase::Ratings ? "rate_change_sprav" : "notes_change_sprav";
}

// A read that failed without a code of its own still failed.
CDbStatus failedRead(const CDbStatus& status) {
    return status.ok() ? CDbStatus{SQLITE_ERROR, status.message} : status;
}
} // namespace

CDbStatus CUpdateRunner::readJournal(Phase phase, QList<int>& rowids) {
    rowids.clear();
    // Walking the rows that exist, rather than 1..count, keeps every entry
    // even if a row was ever removed from the journal by hand.
    CDbStatus status = m_db.read(
        CDatabase::format("select a.rowid from l.%s a order by a.rowid;", journalTable(phase)),
        [&](const CDbRow& row) { rowids << row.toInt(0); });
    if (!status.ok())
        rowids.clear();
    return status;
}

CDbStatus CUpdateRunner::replay(Phase phase, const QList<int>& rowids) {
    void (CUpdateRunner::*one)(int) =
        phase == Phase::Ratings ? &CUpdateRunner::replayRating : &CUpdateRunner::replayNote;
    begin(static_cast<int>(rowids.size()));
    m_refused = {};
    CUpdateGuard::Stop stop = CUpdateGuard::Stop::None;
    {
        // Whatever the update left behind runs in these statements too: it
        // gets the same limits.
        CUpdateGuard guard(m_db.handle(), m_stepLimit, m_stop, m_boundFunctions);
        for (int rowid : rowids) {
            if (!m_refused.ok())
                break;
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
    QList<int> rowids;
    if (CDbStatus s = readJournal(Phase::Ratings, rowids); !s.ok()) {
        m_db.rollback();
        return s;
    }
    return replay(Phase::Ratings, rowids);
}

CDbStatus CUpdateRunner::replayNotes() {
    QList<int> rowids;
    if (CDbStatus s = readJournal(Phase::Notes, rowids); !s.ok()) {
        m_db.rollback();
        return s;
    }
    return replay(Phase::Notes, rowids);
}

CDbStatus CUpdateRunner::verifyReplay() {
    // The last entry for a filial (and rubric) is what the user last saved.
    static const char* const kChecks[] = {
        "select count(*) from l.rate_change_sprav r join rate_sprav s on "
        "s.filial_id = r.filial_id and s.rubrika_id = r.rubrika_id where "
        "r.rowid = (select max(m.rowid) from l.rate_change_sprav m where "
        "m.filial_id = r.filial_id and m.rubrika_id = r.rubrika_id) and "
        "exists (select 1 from rubrika_sprav k where k.rubrika_id = r.rubrika_id) and "
        "cast(s.rate as integer) is not cast(r.rate as integer);",
        "select count(*) from l.notes_change_sprav n join filial_sprav f on "
        "f.filial_id = n.filial_id where n.rowid = (select max(m.rowid) from "
        "l.notes_change_sprav m where m.filial_id = n.filial_id) and "
        "coalesce(f.filial_notes, '') is not coalesce(n.notes, '');",
    };
    for (const char* sql : kChecks) {
        int differing = -1;
        if (CDbStatus s =
                m_db.read(QByteArray(sql), [&](const CDbRow& row) { differing = row.toInt(0); });
            !s.ok())
            return s;
        if (differing != 0)
            return {SQLITE_CONSTRAINT, CUpdateTexts::kReplayDiffers};
    }
    return {};
}

void CUpdateRunner::write(const QByteArray& sql) {
    if (m_refused.ok())
        m_refused = m_db.run(sql);
}

bool CUpdateRunner::read(const QByteArray& sql, const std::function<void(const CDbRow&)>& onRow) {
    if (!m_refused.ok())
        return false;
    m_refused = m_db.read(sql, onRow);
    return m_refused.ok();
}

int CUpdateRunner::readCount(const QByteArray& sql) {
    int count = 0;
    return read(sql, [&](const CDbRow& row) { count = row.toInt(0); }) ? count : -1;
}

CDbStatus CUpdateRunner::endReplay(CUpdateGuard::Stop stop) {
    m_stopped = stop;
    if (!m_refused.ok() || stop != CUpdateGuard::Stop::None)
        m_db.rollback();
    return m_refused;
}

CDbStatus CUpdateRunner::lock() {
    // Whatever the session wrote before belongs to it, not to the update.
    CDbStatus status = m_db.commit();
    if (!status.ok())
        return status;
    // An end that fails leaves a transaction open, which the BEGIN below
    // then refuses: that is what is returned.
    (void)m_db.endStanding();
    // Exclusive from the start: a reader of any of the files (the program
    // open on the folder, the sqlite3 shell in a transaction) makes the
    // update wait here, once and for a bounded time, before anything has
    // run, rather than at every spill of the cache and at the commit.
    status = m_db.run(QByteArray("BEGIN EXCLUSIVE;"));
    if (!status.ok()) {
        // The refusal is what counts; a session without its standing
        // transaction says so at its next write.
        (void)m_db.beginStanding();
        return status;
    }
    m_locked = true;
    return status;
}

CDbStatus CUpdateRunner::finish() {
    return m_db.commit();
}

void CUpdateRunner::replayRating(int rowid) {
    int filialId = -1;
    int rate = 0;
    int rubricId = -1;
    if (!read(CDatabase::format("select a.filial_id, a.rate, a.rubrika_id from "
                                "l.rate_change_sprav a where a.rowid = %d;",
                                rowid),
              [&](const CDbRow& row) {
                  filialId = row.toInt(0);
                  rate = row.toInt(1);
                  rubricId = row.toInt(2);
              }))
        return;
    // A filial without ratings in the new data, or a rubric that is gone,
    // has nothing left to carry the user's rating.
    if (readCount(CDatabase::format("select count(a.filial_id) from rate_sprav a where "
                                    "a.filial_id = %d;",
                                    filialId)) <= 0)
        return;
    if (readCount(CDatabase::format("select count(a.rubrika_id) from rubrika_sprav a where "
                                    "a.rubrika_id = %d;",
                                    rubricId)) <= 0)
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
    if (!read(CDatabase::format("select a.podrubrika_id, %d, %d from podrubrika_sprav a where "
                                "a.rubrika_id = %d;",
                                filialId, rate, rubricId),
              [&](const CDbRow& row) {
                  subs.push_back({row.toInt(0), row.toInt(1), row.toInt(2)});
              }))
        return;
    for (const Sub& s : subs)
        write(CDatabase::format("update podrubrika%d set rate = %d where filial_id = %d;", s.id,
                                s.rate, s.filial));
}

void CUpdateRunner::replayNote(int rowid) {
    int filialId = -1;
    QString notes;
    if (!read(CDatabase::format(
                  "select a.filial_id, a.notes from l.notes_change_sprav a where a.rowid = %d;",
                  rowid),
              [&](const CDbRow& row) {
                  filialId = row.toInt(0);
                  notes = row.text(1);
              }))
        return;
    if (filialId == -1)
        return;
    // The note goes in as a bound value: whatever the user typed stays text.
    CStatement update(m_db, "update filial_sprav set filial_notes = ? where filial_id = ?;");
    update.bind(1, notes).bind(2, filialId);
    if (m_refused.ok() && !update.run())
        m_refused = failedRead(update.status());
}
