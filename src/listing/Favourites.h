#pragma once

#include "data/Database.h"
#include "data/DbStatus.h"

#include <QByteArray>
#include <QHash>
#include <QList>

// The user's favourite filials in l.mem_sprav and the recently viewed ones in
// l.last_sprav: at most 100 each, seq 1 the oldest and seq N the newest, each
// filial at most once. Every write is committed at once, or, when it cannot
// be, rolled back whole; the caller tells the user what came of it.
class CFavourites {
public:
    static constexpr int kCapacity = 100;

    [[nodiscard]] static CDbValue<bool> isFavourite(CDatabase& db, int filialId);
    // Adds the filial as the newest entry unless it is already there; a full
    // list drops its oldest entry. The card and the grid write the same row
    // with their own column order.
    static CDbStatus addFromCard(CDatabase& db, int filialId, int vip);
    static CDbStatus addFromGrid(CDatabase& db, int filialId, int vip);
    // Removes the filial; the entries newer than it move down by one, so seq
    // keeps running from 1 to N.
    static CDbStatus remove(CDatabase& db, int filialId);

    // A card opened from a list: the filial becomes the newest entry of the
    // history, moving up if it was there already; a full history drops its
    // oldest entry.
    // The time is stored where local.db keeps times (CLocalHistory), in
    // seconds since the epoch; 0 takes the present moment.
    static CDbStatus recordViewed(CDatabase& db, int filialId, int vip, qint64 viewedAt = 0);
    // Empties the history; not ok when the write did not reach the disk (the
    // history then stays as it was).
    static CDbStatus clearHistory(CDatabase& db);
    // When each of the filials was last viewed, by filial id: none known
    // (empty, ok) when local.db keeps no times; a failed read says why.
    [[nodiscard]] static CDbValue<QHash<int, qint64>> viewedTimes(CDatabase& db,
                                                                  const QList<int>& filialIds);

private:
    static CDbStatus add(CDatabase& db, int filialId, int vip, bool cardOrder);
};
