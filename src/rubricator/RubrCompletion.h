#pragma once

#include <QString>

class CDatabase;
class CTreeNode;

// What the category edit's type-ahead found last: the name that completes the
// typed prefix (the prefix itself when nothing matched), whether a name was
// found, and whether it is a rubric name rather than a sub-rubric of the
// selected rubric.
class CRubrCompletion {
public:
    // Looks up the first sub-rubric of the selected node's rubric that
    // begins with the prefix (as the toggles show them), failing that the
    // first such rubric. The prefix reaches SQLite as one bound value.
    void lookUp(CDatabase& db, const CTreeNode* selected, const QString& prefix,
                bool showSubrubrics, bool showBrands);

    static bool firstSubrubric(CDatabase& db, int rubricId, const QString& prefix,
                               bool showSubrubrics, bool showBrands, QString* name);
    static bool firstRubric(CDatabase& db, const QString& prefix, QString* name);

    QString m_text;
    bool m_found = false;
    bool m_isRubric = false;
};
