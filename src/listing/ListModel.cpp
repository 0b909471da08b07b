#include "listing/ListModel.h"

#include "listing/Favourites.h"
#include "listing/ListQuery.h"

void CListModel::refreshFavourites(CDatabase& db) {
    refresh(db, GridMode::Favourites, CFavourites::listQuery());
}

void CListModel::refreshHistory(CDatabase& db) {
    refresh(db, GridMode::History, CFavourites::historyListQuery());
}

void CListModel::refresh(CDatabase& db, GridMode gridMode, const QByteArray& statement) {
    if (m_state.m_gridMode != gridMode)
        return;
    CListQuery(statement, ListKind::OwnOrder).requery(db, m_state.m_sortBits, m_rows.fullRows());
    m_rows.useFullRows();
}
