#pragma once

#include "data/DbStatus.h"

#include <QByteArray>

struct sqlite3;
class CDatabase;

// The order of the filial lists kept as one integer rank per filial and per
// order the list offers, so that SQLite can hand out a list's rows in list
// order by walking an index instead of sorting every match. Every rank puts
// the odd org_is_vip values first, as the lists do, then the order's own
// key, then the name, then the filial id; a filial appears when it has its
// organisation and its name row, as in every list of filials.
//
// The ranks are derived from the directory by SQL alone, so whoever fills or
// changes a directory rebuilds them with the same statement and they cannot
// disagree with the rows they order.
namespace CListOrder {
// The rank column of an order: "name_rank", "addr_rank", "metro_rank" or
// "addr_metro_rank", chosen by the address and metro sort bits.
QByteArray rankColumn(bool address, bool metro);
// Drops and fills list_order and its indexes from the directory's rows. The
// name order is that of nameTable's filial_name: the folded copy where the
// directory has one, since the searches then join and sort by it.
QByteArray rebuildSql(const char* nameTable = "filial_name_sprav");
// Whether the main file carries the ranks. Older files do not.
bool present(CDatabase& db);
bool present(sqlite3* db);
// Whether every name row of the directory is a listed filial, as the file
// claims it (see Trust for what is believed).
bool namesListed(CDatabase& db);

// What the ranks of a directory are worth. A file may lie: rows of
// list_order deleted, a rank NULL, negative or past the count, an index
// gone or narrowed, list_order_info claiming every name is listed. A list
// read a page at a time along such ranks would drop filials silently, so
// the ranks are believed only when they hold (checked by counts and ranges,
// a few index probes and counts of whole tables, no sort).
struct Trust {
    bool usable = false;      // the ranks order every listed filial exactly once
    bool namesListed = false; // every name row is a listed filial
};
// Checks the ranks now.
Trust check(CDatabase& db);
// The check of the connection, made once and again only when another
// connection (an update, an import tool) has committed to the main file
// since.
Trust trusted(CDatabase& db);
// Forgets what trusted() knew of a connection that is being closed.
void forget(sqlite3* db);
// After an update, inside its transaction: ranks that do not hold are
// rebuilt whole, and dropped when even that fails (the lists then take the
// full statement). Not ok: a write was refused, and the update must not
// be committed.
CDbStatus checkAfterUpdate(CDatabase& db);
// Rebuilds the ranks when the file carries them; true when it does not or
// when the rebuild succeeded. touched names a table of filial ids (column
// id) outside which nothing that orders the lists changed: the ranks are
// then rebuilt only when one of those filials left its place.
bool refresh(CDatabase& db, const char* touched = nullptr);
} // namespace CListOrder
