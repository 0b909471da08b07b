#pragma once

#include <QHash>
#include <QString>

// The ids of a directory that an earlier import wrote, so that a new import
// gives the same things the same ids: a user's notes and ratings name
// filials and rubrics by id, and they must find the same filial and rubric
// after an update.
struct OldDirectory {
    QHash<QString, int> filialBySource; // "n123" -> filial id
    QHash<QString, int> orgBySource;    // "n123" -> its organisation's id
    QHash<QString, int> rubricByName;
    QHash<QString, int> subrubricByKey; // see subrubricKey()
    QHash<QString, int> keywordByName;
    QHash<QString, int> streetByKey; // name, tab, kind word
    QHash<QString, int> kindByName;
    QHash<QString, int> stationByName;
    QHash<QString, int> serviceByName;
    int maxFilial = 0;
    int maxOrg = 0;
    int maxRubric = 0;
    int maxSubrubric = 0;
    int maxKeyword = 0;
    int maxStreet = 1;
    int maxKind = 0;
    int maxStation = 0;
    int maxService = 0;
    int version = 0;

    static QString subrubricKey(int rubricId, const QString& name, bool brand) {
        return QString::number(rubricId) + QLatin1Char(brand ? 'b' : 's') + name;
    }

    // Reads the ids from DIR/test.db. False with a message when the folder
    // holds no directory, or one that the import did not make.
    bool read(const QString& dir, QString* error);
};
