#pragma once

#include "data/DirectoryModel.h"

#include <QList>
#include <QString>
#include <QVariant>

// The user's own data in the local.db of a folder that an import replaces:
// favourites, history, notes and ratings. They name filials and rubrics by
// the old directory's ids, so they are carried by what those ids stood for:
// a filial by the OpenStreetMap object it came from (filial_source), a
// rubric by its name. A row whose filial or rubric the new directory lacks
// is not carried and is counted.
class CLocalCarry {
public:
    // Reads DIR's local.db. False, with the reason, when it holds rows of the
    // user's that cannot be carried: it cannot be read, or the directory
    // beside it was not made by zorvik-import (its ids say nothing of the
    // new one). No local.db, or one without such rows, carries nothing.
    bool read(const QString& dir, QString* error);
    bool empty() const { return m_rows.isEmpty(); }

    // Puts the notes and ratings into the new city, before it is written,
    // as the card would have saved them.
    void applyTo(DirCity& city);
    // Writes the rows into the new local.db (written empty beside the new
    // city) with the new ids.
    bool write(const QString& localDb, QString* error);

    // What came over and what did not, for the summary.
    QString summary() const;

private:
    enum Table { Favourites, History, Notes, Ratings, kTables };
    struct Row {
        Table table;
        QString source; // the filial's object
        QString rubric; // ratings: the rubric's name
        QVariant a;     // favourites, history: seq; notes: the text; ratings: the rate
        Vip vip = Vip::Ordinary;
        int newFilial = 0;
        int newRubric = 0;
    };
    QList<Row> m_rows;
    int m_carried[kTables] = {};
    int m_lost[kTables] = {};
};
