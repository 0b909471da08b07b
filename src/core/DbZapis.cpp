#include "results/DbZapis.h"

#include "results/ListState.h"

CDbZapisArray& dbZapisArray() {
    static CDbZapisArray rows;
    return rows;
}

CListState& listState() {
    static CListState state;
    return state;
}
