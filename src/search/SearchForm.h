#pragma once

#include "data/DbStatus.h"
#include "listing/SearchCriteria.h"
#include "search/SearchDlgOldWindow.h"
#include "search/SearchIds.h"
#include "search/SearchLayout.h"

#include <QPointer>
#include <array>
#include <optional>

class CDatabase;
class CSearchComboBox;
class CSearchEdit;
class CSettingsStore;
class CTypeAheadCombo;
class CZVColorEdit;
class CZVComboBox;
class CZVKeyWordEdit;
class CSizeW;
class QWidget;

// The eleven inputs of the search form with their selection lists. Ten of
// them are made once and kept for the run, moving from one page window to
// the next, so their texts, choices and loaded lists survive page switches;
// the keyword field belongs to its page window.
class CSearchForm {
public:
    using Checks = std::array<int, SearchIds::kCriterionCount>;

    // settings: whether the keyword field completes as it is typed.
    CSearchForm(CDatabase& db, const CSizeW& settings, Checks& checks);
    ~CSearchForm();
    CSearchForm(const CSearchForm&) = delete;
    CSearchForm& operator=(const CSearchForm&) = delete;

    bool created() const;
    // Makes the ten kept inputs, tied to the check flags, at the device's
    // scale.
    void create(int scale);
    // Puts the kept inputs into the page window, or takes them out of it
    // before the window goes.
    void attach(QWidget* window);
    void detach();
    void createKeywords(QWidget* window, const QString& text);

    // Moves every input to its rectangle, moved up by offset pixels.
    void place(const CSearchLayout& layout, int offset);
    void applyFonts(int pixelHeight);
    void applyLimits();
    void applyHints();
    void updateColours();
    void updateColour(int criterion);
    void closeDropDowns();

    QWidget* control(int criterion) const;
    CSearchComboBox* rubric() const;
    CSearchEdit* nameEdit() const;
    CZVKeyWordEdit* keywords() const;

    // Selection lists.
    void loadMainLists();
    // Sub-rubrics and brands of a rubric; all of them, each with " : " and
    // its rubric's name, when rubricId is nullopt.
    void loadSubLists(std::optional<int> rubricId);
    void loadSubListsForCheck();
    // The first selection list that could not be read since the last call
    // (the list stays empty); ok when every one was read.
    [[nodiscard]] CDbStatus takeListFailure();
    void selectSubLists(int subrubric, int brand);
    int selectedRubricId() const;

    CSearchCriteria criteria() const;
    // The form as a history entry, and back (the keyword text is the
    // caller's: the field may not exist yet).
    CSearchDlgOldWindow snapshot(const QString& keywordText) const;
    void apply(const CSearchDlgOldWindow& entry);
    int subrubricIndex() const;
    int brandIndex() const;
    QString keywordText() const;

    void clear();
    void save(CSettingsStore& store, const QString& keywordText) const;
    // Returns the stored keyword text, if any.
    std::optional<QString> restore(const CSettingsStore& store);
    // "Очистить поля" forgets the stored form as well.
    static void removeStored(CSettingsStore& store);

private:
    QList<CTypeAheadCombo*> lists() const;

    CDatabase& m_db;
    const CSizeW& m_settings;
    Checks& m_checks;
    CDbStatus m_listFailure;
    QPointer<CSearchEdit> m_name;
    QPointer<CZVComboBox> m_street;
    QPointer<CZVColorEdit> m_house;
    QPointer<CZVColorEdit> m_korpus;
    QPointer<CZVColorEdit> m_office;
    QPointer<CZVComboBox> m_metro;
    QPointer<CZVColorEdit> m_phone;
    QPointer<CSearchComboBox> m_rubric;
    QPointer<CZVComboBox> m_subrubric;
    QPointer<CZVComboBox> m_brand;
    QPointer<CZVKeyWordEdit> m_keywords;
};
