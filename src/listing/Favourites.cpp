/*
 * Keeps two capped, ordered lists of filials, favourites and viewing history, in the tables of l.
 * Each change reads the list's count and the filial's seq inside a CDbWrite, then renumbers with
 * plain updates so that seq runs from 1 to N without gaps. The count therefore doubles as the
 * newest seq, and all branches depend on that. Viewing times sit in a separate table, which is
 * touched only when CLocalHistory says it is kept.
 */
#include "listing/Favourites.h"

#include "data/Database.h"
#include "data/DbWrite.h"
#include "data/LocalEdits.h"

#include <QDateTime>

#include <utility>

namespace {
// How many entries a list holds and the filial's place in it (-1: not
// there), read inside the write so that a failed read ends the write.
std::pair<int, int> placeOf(CDbWrite& w, const char* table, int filialId) {
    int count = 0;
    int seq = -1;
    w.readInt(CDatabase::format("select count(*) from l.%s;", table), count);
    w.readInt(
        CDatabase::format("select a.seq from l.%s a where a.filial_id = %d;", table, filialId),
        seq);
    return {count, seq};
}
} // namespace

// The status of the count is passed on, so a failed read can be told from a filial that is not a
// favourite.
CDbValue<bool> CFavourites::isFavourite(CDatabase& db, int filialId) {
    const CDbValue<int> count = db.readInt(
        CDatabase::format("select count(*) from l.mem_sprav where filial_id = %d;", filialId));
    return {count.status(), count.value() != 0, count.found()};
}

CDbStatus CFavourites::addFromCard(CDatabase& db, int filialId, int vip) {
    return add(db, filialId, vip, true);
}

CDbStatus CFavourites::addFromGrid(CDatabase& db, int filialId, int vip) {
    return add(db, filialId, vip, false);
}

CDbStatus CFavourites::add(CDatabase& db, int filialId, int vip, bool cardOrder) {
    CDbWrite w(db);
    const auto [n, seq] = placeOf(w, "mem_sprav", filialId);
    if (w.failed())
        return w.finish();
    // A filial already in the list is left untouched, with its old seq and vip.
    if (seq == -1) {
        if (n < kCapacity) {
            if (cardOrder)
                w.exec(CDatabase::format(
                    "insert into l.mem_sprav (filial_id, vip, seq) values (%d, %d, %d);", filialId,
                    vip, n + 1));
            else
                w.exec(CDatabase::format(
                    "insert into l.mem_sprav (filial_id, seq, vip) values (%d, %d, %d);", filialId,
                    n + 1, vip));
        } else {
            // The oldest row is reused for the new filial and parked at 101, one above the highest
            // seq of a full list.
            w.exec(CDatabase::format(
                "update l.mem_sprav set filial_id = %d, seq = 101, vip = %d where seq = 1;",
                filialId, vip));
            // Moves 2..100 down to 1..99 and the parked 101 to 100, so the new filial ends up
            // newest.
            w.exec(QByteArray("update l.mem_sprav set seq = seq-1 where seq > 1;"));
        }
    }
    return w.finish();
}

CDbStatus CFavourites::remove(CDatabase& db, int filialId) {
    CDbWrite w(db);
    // Read before the delete, since the row that holds the seq is gone afterwards.
    int seq = -1;
    w.readInt(
        CDatabase::format("select a.seq from l.mem_sprav a where a.filial_id = %d;", filialId),
        seq);
    w.exec(CDatabase::format("delete from l.mem_sprav where filial_id = %d;", filialId));
    // Closing the gap keeps the next addition's seq N + 1 unique and the
    // oldest entry at seq 1 for the replacement of a full list.
    if (seq != -1)
        w.exec(CDatabase::format("update l.mem_sprav set seq = seq-1 where seq > %d;", seq));
    return w.finish();
}

CDbStatus CFavourites::recordViewed(CDatabase& db, int filialId, int vip, qint64 viewedAt) {
    // Asked before the write: a local.db that cannot say whether it keeps
    // times still records the filial, without its time.
    const bool keepsTime = CLocalHistory::keepsViewedTime(db).valueOr(false);
    CDbWrite w(db);
    const auto [n, seq] = placeOf(w, "last_sprav", filialId);
    // After a failed read, n and seq may still be their defaults and must not steer the updates
    // below.
    if (w.failed())
        return w.finish();
    if (n < kCapacity) {
        if (seq == -1) {
            w.exec(CDatabase::format(
                "insert into l.last_sprav(filial_id, vip, seq) values (%d, %s, %d);", filialId,
                QByteArray::number(vip).constData(), n + 1));
        } else {
            // The filial goes above the newest entry, then everything over its old place moves
            // down. With n = 5 and seq = 2 it goes to 6, and 3, 4, 5, 6 become 2, 3, 4, 5.
            w.exec(
                CDatabase::format("update l.last_sprav set seq = %d where seq = %d;", n + 1, seq));
            w.exec(CDatabase::format("update l.last_sprav set seq = seq-1 where seq > %d;", seq));
        }
    } else if (seq == -1) {
        w.exec(CDatabase::format(
            "update l.last_sprav set filial_id = %d, seq = 101, vip = %d where seq = 1;", filialId,
            vip));
        w.exec(QByteArray("update l.last_sprav set seq = seq-1 where seq > 1;"));
    } else {
        // The same move in a full list: from seq 40 the filial goes to 101, then 41..101 become
        // 40..100. No entry drops out.
        w.exec(CDatabase::format(
            "update l.last_sprav set filial_id = %d, seq = 101, vip = %d where seq = %d;", filialId,
            vip, seq));
        w.exec(CDatabase::format("update l.last_sprav set seq = seq-1 where seq > %d;", seq));
    }
    // Part of the same write as the history, so an entry and its time are committed or rolled back
    // together.
    if (keepsTime) {
        w.exec(CDatabase::format(
            "insert or replace into l.last_time(filial_id, viewed) values (%d, %s);", filialId,
            QByteArray::number(viewedAt > 0 ? viewedAt : QDateTime::currentSecsSinceEpoch())
                .constData()));
        // The times of filials that dropped out of a full history go with them.
        w.exec(QByteArray("delete from l.last_time where filial_id not in (select filial_id from "
                          "l.last_sprav);"));
    }
    return w.finish();
}

CDbStatus CFavourites::clearHistory(CDatabase& db) {
    // If this cannot be answered, the history is still emptied but the times are not touched.
    const bool keepsTime = CLocalHistory::keepsViewedTime(db).valueOr(false);
    CDbWrite w(db);
    w.exec(QByteArray("delete from l.last_sprav;"));
    if (keepsTime)
        w.exec(QByteArray("delete from l.last_time;"));
    return w.finish();
}

CDbValue<QHash<int, qint64>> CFavourites::viewedTimes(CDatabase& db, const QList<int>& filialIds) {
    QHash<int, qint64> times;
    const CDbValue<bool> kept = CLocalHistory::keepsViewedTime(db);
    // An empty id list also ends here, before a query is built around it.
    if (!kept.ok() || !kept.value() || filialIds.isEmpty())
        return {kept.status(), times, true};
    // Builds a comma-separated list such as 3,7,12; the ids are integers, so they need no quoting.
    QByteArray ids;
    for (int id : filialIds)
        ids += (ids.isEmpty() ? "" : ",") + QByteArray::number(id);
    CDbStatus read =
        db.read("select filial_id, viewed from l.last_time where viewed is not null and "
                "filial_id in (" +
                    ids + ");",
                [&times](const CDbRow& row) {
                    // A double holds whole numbers exactly up to 2^53, far above any present-day
                    // count of seconds.
                    times.insert(row.toInt(0), static_cast<qint64>(row.toDouble(1)));
                });
    // Times gathered before the failure are dropped rather than returned as if complete.
    if (!read.ok())
        return {std::move(read), {}, false};
    // Filials without a stored time are simply absent from the hash.
    return {std::move(read), times, true};
}
