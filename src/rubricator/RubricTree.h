#pragma once

#include "data/DbStatus.h"
#include "rubricator/TreeNode.h"
#include "text/HyphenWrap.h"

#include <QByteArray>
#include <QFont>
#include <QString>
#include <functional>

class CDatabase;

// The nodes of the rubric tree: every rubric with its sub-rubrics and brands,
// each label wrapped once for the portrait and once for the landscape width,
// so that a turn of the device only switches line sets. Filled once per run
// by the tree query.
class CRubricTree {
public:
    // Each row is one (rubric, sub-rubric) pair; the descending order makes
    // the head insertion give ascending names and ascending sub-rubric ids.
    static const QByteArray kTreeQuery;

    CRubricTree();

    // Wrap widths of one line set: rubric labels and their children's, which
    // start one indent further right.
    struct Widths {
        int rubric = 0;
        int child = 0;
    };
    // How labels are wrapped: the measure of the tree font and the widths of
    // the two line sets (the same width at both levels when given one).
    void setWrap(CHyphenWrap::Measure measure, Widths portrait, Widths landscape);
    void setWrap(CHyphenWrap::Measure measure, int portraitWidth, int landscapeWidth);
    // The same with the tree font's own metrics.
    void setWrapFont(const QFont& font, Widths portrait, Widths landscape);

    CTreeNode* root() { return &m_root; }
    const CTreeNode* root() const { return &m_root; }
    CTreeNode* firstRubric() const { return m_root.m_firstChild; }

    // A new node at the head of the parent's children (the root for a
    // rubric), its label wrapped for both orientations.
    CTreeNode* addNode(CTreeNode* parent, const QString& name, const QString& label);
    CTreeNode* findRubric(int id) const;

    // Runs the tree query and adds its rows. A failing query leaves no
    // rubric at all (part of the tree would pass for the whole) and is
    // returned, and kept for the sheet to say.
    CDbStatus load(CDatabase& db);
    const CDbStatus& readFailure() const { return m_readFailure; }
    // One row of the tree query, in the order delivered.
    void addRow(int rubricId, const QString& rubricName, int rubricCount, int subId,
                const QString& subName, int subCount, bool brand, const QString& nameIndex);

    bool isLoaded() const { return m_loaded; }
    void setLoaded(bool loaded) { m_loaded = loaded; }

    void collapseAll();
    int nodeCount() const;

    static QString label(const QString& name, int count);
    QStringList wrapLabel(const QString& label, int width) const;

private:
    void clear();

    CTreeNode m_root;
    CDbStatus m_readFailure;
    CHyphenWrap::Measure m_measure;
    Widths m_portrait{102, 102};
    Widths m_landscape{180, 180};
    bool m_loaded = false;
};
