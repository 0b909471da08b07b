#pragma once

#include <QByteArray>

class CDatabase;

// The user's favourite filials in l.mem_sprav: at most 100, seq 1 the oldest
// and seq N the newest, each filial at most once. Every write is committed
// at once.
class CFavourites {
public:
    static constexpr int kCapacity = 100;

    static bool isFavourite(CDatabase& db, int filialId);
    static int count(CDatabase& db);
    // Adds the filial as the newest entry unless it is already there; a full
    // list drops its oldest entry. The card and the grid write the same row
    // with their own column order.
    static void addFromCard(CDatabase& db, int filialId, int vip);
    static void addFromGrid(CDatabase& db, int filialId, int vip);
    // Removes the filial; the entries newer than it move down by one, so seq
    // keeps running from 1 to N.
    static void remove(CDatabase& db, int filialId);

    // The list statements (rate, vip, filial id) with their own order, newest
    // first: each stored filial through its organisation's vip.
    static QByteArray listQuery();
    static QByteArray historyListQuery();

private:
    static void add(CDatabase& db, int filialId, int vip, bool cardOrder);
};
