#pragma once

#include <QList>
#include <QString>

class CDatabase;

// The user's own edits of the directory: ratings of a filial in its rubrics
// and the filial's note. Each is written into the directory, so lists and
// cards show it at once, and into the journal in local.db, so a database
// update can apply it again to the new directory. The writer never commits
// by itself: one save is one transaction, closed by commit().
class CLocalEdits {
public:
    static constexpr int kNoteMaxLength = 255;

    // A rubric as the card showed it when the user saved.
    struct Rating {
        int rubricId = 0;
        int rate = 0;
        QList<int> subrubricIds;
    };

    // Every rubric shown, changed or not: journal row, rate_sprav, the
    // rubric's list table and its sub-rubrics' tables; then each brand's
    // list table takes the filial's rating in the brand's parent rubric.
    static void saveRatings(CDatabase& db, int filialId, const QList<Rating>& ratings,
                            const QList<int>& brandIds);
    // The note as typed, bound as a value so any text is stored unchanged.
    static void saveNote(CDatabase& db, int filialId, const QString& note);
    static void commit(CDatabase& db);

    // The part of an edited note that is kept.
    static QString cutNote(const QString& text) { return text.left(kNoteMaxLength); }
};
