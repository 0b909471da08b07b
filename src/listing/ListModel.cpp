/*
 * Reopens the shown rows with the current sort order when the stored favourites or history behind
 * them changed.
 */
#include "listing/ListModel.h"

#include "listing/ListQuery.h"

CDbStatus CListModel::refreshFavourites(CDatabase& db) {
    return refresh(db, GridMode::Favourites, CListQuery::favourites());
}

CDbStatus CListModel::refreshHistory(CDatabase& db) {
    return refresh(db, GridMode::History, CListQuery::history());
}

CDbStatus CListModel::refresh(CDatabase& db, GridMode gridMode, const CListQuery& query) {
    // Another list is showing: ok, with nothing read.
    if (m_state.m_gridMode != gridMode)
        return {};
    return m_rows.open(db, query, m_state.m_sortBits);
}
