/*
 * Reloads the favourites or history rows after a change, but only while that same list is on show.
 */
#include "core/ListModel.h"

#include "core/Favourites.h"
#include "core/ListQuery.h"

void CListModel::refreshFavourites(CDatabase& db) {
    refresh(db, CListState::kModeFavourites, CFavourites::listQuery());
}

void CListModel::refreshHistory(CDatabase& db) {
    refresh(db, CListState::kModeHistory, CFavourites::historyListQuery());
}

void CListModel::refresh(CDatabase& db, int gridMode, const QByteArray& statement) {
    // With another list on show, its rows must stay untouched.
    if (m_state.m_gridMode != gridMode)
        return;
    CListQuery(statement, CListQuery::kKindOwnOrder)
        .requery(db, m_state.m_sortBits, m_rows.fullRows());
    // The query filled the full rows, so the model switches to them only afterwards; a failed
    // query leaves an empty list.
    m_rows.useFullRows();
}
