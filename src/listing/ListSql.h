#pragma once

#include "listing/ListSource.h"
#include "listing/ListState.h"

#include <QByteArray>
#include <QList>
#include <optional>

// Every statement a list runs, written from its typed source. Nothing else in
// the program spells list SQL, so what the search builds and what the list
// reads cannot drift apart.
namespace CListSql {
// The list's statement without its order tail: the base the order starts in.
QByteArray base(const CListSource& source);
// The sort keys between the base's first key and the name (or the table's
// own row order). It starts with a blank so that every key follows ", "
// after the base's "order by ... desc".
QByteArray orderTail(ListKind kind, SortKeys sortBits);
// The whole list in its order.
QByteArray statement(const CListSource& source, SortKeys sortBits);
// The lines --explain prints: the base, the kind and the whole statement.
QByteArray explain(const CListSource& source, SortKeys sortBits);

// The filial ids of a search over the filials that the list ranks can order
// (CListOrder), without order; none for every other list.
std::optional<QByteArray> matchSet(const CListSource& source);
// The temporary match set of a streamed list, its count and the ranks' end.
QByteArray dropMatchTable();
QByteArray createMatchTable();
QByteArray fillMatchTable(const QByteArray& matchSet);
QByteArray matchCount(bool namesListed);
QByteArray lastRank();
// One page of a streamed list along a rank column: the rows after the key ?1
// going forward, or before it going backward (then last first), at most ?2
// of them after skipping ?3. Walking, the rank index leads; otherwise the
// match set does.
QByteArray rankedPage(const QByteArray& rankColumn, bool walk, bool forward);

// The rows of any other list, read a page at a time: the first ?1 rows
// after skipping ?2, in list order (filials of the same name by id).
QByteArray window(const CListSource& source, SortKeys sortBits);
// How many rows the list has.
QByteArray count(const CListSource& source);

// Over filial_hours h: a range holds the minute of the week (weekday 0
// Monday), a range past the day before's midnight included.
QByteArray openCondition(int weekday, int minute);
// Each filial of the batch that has hours, and whether it is open then (1/0).
QByteArray openStates(const QList<int>& filialIds, int weekday, int minute);

// The texts of a batch of rows, by filial id.
QByteArray rowTexts(const QList<int>& filialIds);
} // namespace CListSql
