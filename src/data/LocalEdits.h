#pragma once

#include "data/Database.h"
#include "data/DbWrite.h"

#include <QList>
#include <QString>

class CDatabase;

// The user's own edits of the directory: ratings of a filial in its rubrics
// and the filial's note. Each is written into the directory, so lists and
// cards show it at once, and into the journal in local.db, so a database
// update can apply it again to the new directory. One object is one save
// and one transaction, closed by commit(): the first statement that fails
// stops the save, and commit() then rolls all of it back.
class CLocalEdits {
public:
    static constexpr int kNoteMaxLength = 255;

    explicit CLocalEdits(CDatabase& db);

    // A rubric as the card showed it when the user saved.
    struct Rating {
        int rubricId = 0;
        int rate = 0;
        QList<int> subrubricIds;
    };

    // Every rubric shown, changed or not: journal row, rate_sprav, the
    // rubric's list table and its sub-rubrics' tables; then each brand's
    // list table takes the filial's rating in the brand's parent rubric.
    void saveRatings(int filialId, const QList<Rating>& ratings, const QList<int>& brandIds);
    // The note as typed, bound as a value so any text is stored unchanged.
    void saveNote(int filialId, const QString& note);
    // What came of the save: ok only when all of it was committed.
    CDbStatus commit();

    // The part of an edited note that is kept: the first 255 characters,
    // one fewer when the cut would split a surrogate pair.
    static QString cutNote(const QString& text);

private:
    CDatabase& m_db;
    CDbWrite m_write;
};

// When each filial of the history was last viewed: a table of its own,
// l.last_time (filial_id, viewed), which the program adds at start beside
// l.last_sprav, whose columns stay as every writer and reader of the
// history knows them. The tools leave local.db as it is. A local.db made
// before gains the table when the file takes it; one that will not
// (read-only, or not the program's) keeps its history without times.
namespace CLocalHistory {
// Makes l.last_time when it is missing, in a write of its own inside the
// standing transaction. Ok when it is there afterwards; otherwise why it
// could not be made.
[[nodiscard]] CDbStatus addTimeTable(CDatabase& db);
// Whether local.db has the table; a failed read says why.
[[nodiscard]] CDbValue<bool> keepsViewedTime(CDatabase& db);
} // namespace CLocalHistory
