/*
 * Holds the program's one row array and one list state, each built on first use.
 */
#include "core/DbZapis.h"

#include "core/ListState.h"

CDbZapisArray& dbZapisArray() {
    static CDbZapisArray rows;
    return rows;
}

CListState& listState() {
    static CListState state;
    return state;
}
