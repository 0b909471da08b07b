#pragma once

#include "listing/ListRows.h"
#include "listing/ListState.h"

#include <QObject>

class CDatabase;

// The list that is shown: its state and its rows. The composition root owns
// the one model of the program and hands it to the pages through their host;
// whoever changes the stored favourites says so here, and the list page
// follows.
class CListModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    CListState& state() { return m_state; }
    const CListState& state() const { return m_state; }
    CListRows& rows() { return m_rows; }
    const CListRows& rows() const { return m_rows; }

    // The rows follow a change of the list they show: the favourites list in
    // grid mode 0, the history in grid mode -1. Other lists are left as they
    // are. Not ok when the list could not be read.
    [[nodiscard]] CDbStatus refreshFavourites(CDatabase& db);
    [[nodiscard]] CDbStatus refreshHistory(CDatabase& db);

    // The stored favourites changed (a card added or removed its filial).
    void announceFavouritesChanged() { emit favouritesChanged(); }

signals:
    void favouritesChanged();

private:
    CDbStatus refresh(CDatabase& db, GridMode gridMode, const CListQuery& query);

    CListState m_state;
    CListRows m_rows;
};
