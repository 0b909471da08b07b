/*
 * Builds the search inputs, fills their selection lists from the database and carries the form's
 * content to and from search criteria, history entries and stored settings. create() must come
 * before the methods that use the fields, and the lists must be loaded before selections are put
 * back, because a selection is kept as a position in its list. Ten inputs belong to the form and
 * are lent to a window by attach() and detach(); the keyword input belongs to the window. The
 * check array sets the text colours and decides which sub-rubrics and brands are listed.
 */
#include "search/SearchForm.h"

#include "data/Database.h"
#include "platform/AppFonts.h"
#include "platform/Hints.h"
#include "platform/SettingsStore.h"
#include "search/ItemEdit.h"
#include "search/SearchComboBox.h"
#include "search/SearchEdit.h"
#include "search/ZVColorEdit.h"
#include "search/ZVComboBox.h"
#include "search/ZVKeyWordEdit.h"

#include <QWidget>
#include <utility>

using namespace SearchIds;

namespace {

// restore() takes the presence of this key as the sign that a form was saved at all.
const QString kParamsKey = QStringLiteral("SearchParams");
const QString kChecksKey = QStringLiteral("SearchChecks");

// Indexed by criterion, so the order must follow the SearchIds constants. These are the names of
// stored values: after a rename, restore() no longer finds what was saved under the old one.
const std::array<const char*, kCriterionCount> kCheckNames = {
    "OrgNameCheck",       "OrgStreetCheck", "OrgHomeCheck",   "OrgKorpusCheck",
    "OrgOfficeCheck",     "OrgMetroCheck",  "OrgPhoneCheck",  "OrgRybrikaCheck",
    "OrgPodrybrikaCheck", "OrgBrendCheck",  "OrgKeywordCheck"};

const std::array<const char*, kCriterionCount> kObjectNames = {
    "searchName",      "searchStreet", "searchHouse",   "searchKorpus",
    "searchOffice",    "searchMetro",  "searchPhone",   "searchRubric",
    "searchSubrubric", "searchBrand",  "searchKeywords"};

const std::array<const char*, kCriterionCount> kHints = {
    "Для поиска введите название\nорганизации и нажмите кнопку\n\"Найти\"",
    "Для поиска выберите название\nулицы и нажмите кнопку \"Найти\"",
    "Для поиска введите номер\nдома и нажмите кнопку \"Найти\"",
    "Для поиска введите корпус\nи нажмите кнопку \"Найти\"",
    "Для поиска введите номер\nофиса и нажмите кнопку \"Найти\"",
    "Для поиска выберите название\nстанции метро и нажмите\nкнопку \"Найти\"",
    "Для поиска введите номер\nтелефона и нажмите кнопку \"Найти\"",
    "Для поиска выберите название\nрубрики и нажмите кнопку \"Найти\"",
    "Для поиска выберите название\nподрубрики и нажмите кнопку \"Найти\"",
    "Для поиска выберите бренд\nи нажмите кнопку \"Найти\"",
    "Для поиска введите ключевые\nслова через запятую и\nнажмите кнопку \"Найти\""};

constexpr int kNameLimit = 150;
constexpr int kStreetLimit = 100;
constexpr int kHouseLimit = 4;
constexpr int kKorpusLimit = 6;
constexpr int kOfficeLimit = 10;
constexpr int kPhoneLimit = 13;
// Used in three places, because the keyword input may not exist when limits are applied or a saved
// text is restored.
constexpr int kKeywordLimit = 50;

// Sorted by id, not by name. snapshot() and save() keep the position of the chosen row, so another
// order would make stored positions point at other streets. The inner join leaves out a street
// whose prefix has no row.
const char kStreets[] =
    "select a.street_id, a.street_name||' '||b.street_prefix_name from streets_sprav a inner join "
    "street_prefix_sprav b on (a.street_prefix = b.street_prefix_id) order by 1;";
const char kMetros[] = "select a.metro_id, a.metro_name from metro_sprav a where "
                       "length(trim(a.metro_name))>0 order by 1;";
const char kRubrics[] = "select a.rubrika_id, a.rubrika_name from rubrika_sprav a order by 1;";
// The %d takes the rubric's id. One table holds both sub-rubrics and brands, told apart by the
// brand column, so this query and kBrandsOf differ only in that value.
const char kSubrubricsOf[] =
    "select a.podrubrika_id, a.podrubrika_name from podrubrika_sprav a where a.rubrika_id = %d and "
    "a.pdrubrika_is_brand=0 and length(trim(a.podrubrika_name)) > 0 order by 2;";
const char kBrandsOf[] =
    "select a.podrubrika_id, a.podrubrika_name from podrubrika_sprav a where a.rubrika_id = %d and "
    "a.pdrubrika_is_brand=1 and length(trim(a.podrubrika_name)) > 0 order by 2;";
// With all rubrics mixed, the rubric's name is added so that equal sub-rubric names can be told
// apart. The rows are sorted by that joined text, so an entry's position here differs from its
// position in the list of a single rubric.
const char kAllSubrubrics[] =
    "select a.podrubrika_id, a.podrubrika_name||' : '||b.rubrika_name from podrubrika_sprav a "
    "inner "
    "join rubrika_sprav b on (a.rubrika_id = b.rubrika_id) where a.pdrubrika_is_brand=0 and "
    "length(trim(a.podrubrika_name)) > 0 order by 2;";
const char kAllBrands[] =
    "select a.podrubrika_id, a.podrubrika_name||' : '||b.rubrika_name from podrubrika_sprav a "
    "inner "
    "join rubrika_sprav b on (a.rubrika_id = b.rubrika_id) where a.pdrubrika_is_brand=1 and "
    "length(trim(a.podrubrika_name)) > 0 order by 2;";

// A list that cannot be read stays empty and its failure is kept, the
// first of them, for the page to tell.
QList<CTypeAheadCombo::Entry> rows(CDatabase& db, const QByteArray& sql, CDbStatus& failure,
                                   bool skipShortIds = false) {
    QList<CTypeAheadCombo::Entry> entries;
    const CDbStatus read = db.read(sql, [&](const CDbRow& row) {
        // Street ids 0 to 9 are the directory's placeholders, not streets.
        if (skipShortIds && row.text(0).size() == 1)
            return;
        entries.push_back({row.toInt(0), row.text(1)});
    });
    // Rows gathered before the failure are dropped, so a list is either whole or empty. A later
    // failure does not replace one still waiting in takeListFailure().
    if (!read.ok()) {
        if (failure.ok())
            failure = read;
        return {};
    }
    return entries;
}

// Gives no value when nothing is chosen, so that callers need not pick an id to stand for "none".
std::optional<int> selection(const CTypeAheadCombo* list) {
    if (!list || list->currentIndex() < 0)
        return std::nullopt;
    return list->selectedId();
}

} // namespace

CSearchForm::CSearchForm(CDatabase& db, const CSizeW& settings, Checks& checks)
    : m_db(db), m_settings(settings), m_checks(checks) {}

// The keyword input is left out because its parent window deletes it. Before create() there is
// nothing to delete, and deleting a null pointer does nothing.
CSearchForm::~CSearchForm() {
    for (QWidget* w : {static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_street),
                       static_cast<QWidget*>(m_house), static_cast<QWidget*>(m_korpus),
                       static_cast<QWidget*>(m_office), static_cast<QWidget*>(m_metro),
                       static_cast<QWidget*>(m_phone), static_cast<QWidget*>(m_rubric),
                       static_cast<QWidget*>(m_subrubric), static_cast<QWidget*>(m_brand)})
        delete w;
}

// The inputs are made without a parent; attach() gives them one later. Each check flag is built
// from its criterion's own element of the check array, so the indices here must match those in
// control().
void CSearchForm::create(int scale) {
    m_name = new CSearchEdit;
    m_street = new CZVComboBox(IDC_STREET, true);
    m_street->setSorted(false);
    m_house = new CZVColorEdit(IDC_HOUSE);
    m_korpus = new CZVColorEdit(IDC_KORPUS);
    m_office = new CZVColorEdit(IDC_OFFICE);
    m_metro = new CZVComboBox(IDC_METRO, false);
    m_phone = new CZVColorEdit(IDC_PHONE);
    m_rubric = new CSearchComboBox(IDC_RUBRIC);
    m_subrubric = new CZVComboBox(IDC_SUBRUBRIC, false);
    m_brand = new CZVComboBox(IDC_BRAND, false);
    for (CTypeAheadCombo* list :
         {static_cast<CTypeAheadCombo*>(m_street), static_cast<CTypeAheadCombo*>(m_metro),
          static_cast<CTypeAheadCombo*>(m_rubric), static_cast<CTypeAheadCombo*>(m_subrubric),
          static_cast<CTypeAheadCombo*>(m_brand)})
        list->setScale(scale);

    m_name->setCheckFlag(CCheckFlag(m_checks[kName]));
    m_street->setCheckFlag(CCheckFlag(m_checks[kStreet]));
    m_house->setCheckFlag(CCheckFlag(m_checks[kHouse]));
    m_korpus->setCheckFlag(CCheckFlag(m_checks[kKorpus]));
    m_office->setCheckFlag(CCheckFlag(m_checks[kOffice]));
    m_metro->setCheckFlag(CCheckFlag(m_checks[kMetro]));
    m_phone->setCheckFlag(CCheckFlag(m_checks[kPhone]));
    m_rubric->setCheckFlag(CCheckFlag(m_checks[kRubric]));
    m_subrubric->setCheckFlag(CCheckFlag(m_checks[kSubrubric]));
    m_brand->setCheckFlag(CCheckFlag(m_checks[kBrand]));
    // control() gives null for the keyword input until createKeywords() has run, which sets that
    // object name itself.
    for (int i = 0; i < kCriterionCount; ++i)
        if (QWidget* w = control(i))
            w->setObjectName(QString::fromLatin1(kObjectNames[i]));
}

void CSearchForm::attach(QWidget* window) {
    for (int i = 0; i < kCriterionCount; ++i) {
        QWidget* w = control(i);
        if (!w || i == kKeywords)
            continue;
        // Qt hides a widget when its parent changes, so show() has to follow setParent().
        w->setParent(window);
        w->show();
    }
}

// Must run before the window is destroyed: Qt deletes a window's children with it, and the inputs
// would lose their texts and selections. Without a parent they are the form's own again, ready for
// the next attach().
void CSearchForm::detach() {
    for (int i = 0; i < kCriterionCount; ++i) {
        QWidget* w = control(i);
        if (!w || i == kKeywords)
            continue;
        w->hide();
        w->setParent(nullptr);
    }
}

// Makes a new input for each window, as the old one goes with its parent. The text therefore has
// to be kept by the caller between windows and handed in here.
void CSearchForm::createKeywords(QWidget* window, const QString& text) {
    m_keywords = new CZVKeyWordEdit(&m_db, &m_settings, window);
    m_keywords->setObjectName(QString::fromLatin1(kObjectNames[kKeywords]));
    m_keywords->setCheckFlag(CCheckFlag(m_checks[kKeywords]));
    m_keywords->setMaxLength(kKeywordLimit);
    m_keywords->setText(text);
    m_keywords->show();
}

// The one mapping from criterion to input, used by the loops over all criteria. The result is null
// for an unknown criterion and for an input not yet created, so callers have to test it.
QWidget* CSearchForm::control(int criterion) const {
    switch (criterion) {
    case kName:
        return m_name;
    case kStreet:
        return m_street;
    case kHouse:
        return m_house;
    case kKorpus:
        return m_korpus;
    case kOffice:
        return m_office;
    case kMetro:
        return m_metro;
    case kPhone:
        return m_phone;
    case kRubric:
        return m_rubric;
    case kSubrubric:
        return m_subrubric;
    case kBrand:
        return m_brand;
    case kKeywords:
        return m_keywords;
    default:
        return nullptr;
    }
}

bool CSearchForm::created() const {
    return !m_name.isNull();
}
CSearchComboBox* CSearchForm::rubric() const {
    return m_rubric;
}
CSearchEdit* CSearchForm::nameEdit() const {
    return m_name;
}
CZVKeyWordEdit* CSearchForm::keywords() const {
    return m_keywords;
}

QList<CTypeAheadCombo*> CSearchForm::lists() const {
    return {m_street, m_metro, m_rubric, m_subrubric, m_brand};
}

// The offset is how far the form is scrolled up, in pixels: with an offset of 100, a field laid
// out at y = 300 is placed at y = 200. A list also gets the height it may drop to from the layout.
void CSearchForm::place(const CSearchLayout& layout, int offset) {
    for (int i = 0; i < kCriterionCount; ++i) {
        QWidget* w = control(i);
        if (!w)
            continue;
        w->setGeometry(layout.controlRect(i).translated(0, -offset));
        if (auto* list = qobject_cast<CTypeAheadCombo*>(w))
            list->setDroppedHeight(layout.field[i].height());
    }
}

void CSearchForm::applyFonts(int pixelHeight) {
    const QFont font = CAppFonts::tahoma(pixelHeight);
    for (int i = 0; i < kCriterionCount; ++i)
        if (QWidget* w = control(i))
            w->setFont(font);
}

void CSearchForm::applyLimits() {
    m_name->setMaxLength(kNameLimit);
    // A combo box has a line edit only while it is editable, hence the test.
    if (m_street->lineEdit())
        m_street->lineEdit()->setMaxLength(kStreetLimit);
    m_house->setMaxLength(kHouseLimit);
    m_korpus->setMaxLength(kKorpusLimit);
    m_office->setMaxLength(kOfficeLimit);
    m_phone->setMaxLength(kPhoneLimit);
    if (m_keywords)
        m_keywords->setMaxLength(kKeywordLimit);
}

void CSearchForm::applyHints() {
    for (int i = 0; i < kCriterionCount; ++i)
        CHints::add(control(i), QString::fromUtf8(kHints[i]));
}

// The edit classes are called by their own types, while the lists share a base class and go
// through the default branch. An unknown criterion ends there too: the cast of a null control
// gives null and nothing happens.
void CSearchForm::updateColour(int criterion) {
    switch (criterion) {
    case kName:
        m_name->updateColour();
        break;
    case kHouse:
        m_house->updateColour();
        break;
    case kKorpus:
        m_korpus->updateColour();
        break;
    case kOffice:
        m_office->updateColour();
        break;
    case kPhone:
        m_phone->updateColour();
        break;
    case kKeywords:
        if (m_keywords)
            m_keywords->updateColour();
        break;
    default:
        if (auto* list = qobject_cast<CTypeAheadCombo*>(control(criterion)))
            list->updateColour();
        break;
    }
}

void CSearchForm::updateColours() {
    for (int i = 0; i < kCriterionCount; ++i)
        updateColour(i);
}

void CSearchForm::closeDropDowns() {
    // The entries are null before create(), so this can be called at any time.
    for (CTypeAheadCombo* list : lists())
        if (list)
            list->hidePopup();
}

// --- selection lists ---------------------------------------------------------------

void CSearchForm::loadMainLists() {
    m_street->setEntries(rows(m_db, kStreets, m_listFailure, true));
    m_metro->setEntries(rows(m_db, kMetros, m_listFailure));
    m_rubric->setEntries(rows(m_db, kRubrics, m_listFailure));
}

// Refills both lists, with one rubric's entries or, without an id, those of all rubrics. Positions
// taken from the earlier lists do not carry over: position 3 in one rubric's list is usually
// another entry in the full one.
void CSearchForm::loadSubLists(std::optional<int> rubricId) {
    if (rubricId) {
        m_subrubric->setEntries(
            rows(m_db, CDatabase::format(kSubrubricsOf, *rubricId), m_listFailure));
        m_brand->setEntries(rows(m_db, CDatabase::format(kBrandsOf, *rubricId), m_listFailure));
    } else {
        m_subrubric->setEntries(rows(m_db, kAllSubrubrics, m_listFailure));
        m_brand->setEntries(rows(m_db, kAllBrands, m_listFailure));
    }
}

// Hands over the first failure and resets it in one step, so the same failure is not told twice
// and the next one can be recorded.
CDbStatus CSearchForm::takeListFailure() {
    return std::exchange(m_listFailure, CDbStatus());
}

void CSearchForm::loadSubListsForCheck() {
    if (m_checks[kRubric])
        loadSubLists(selectedRubricId());
    else
        loadSubLists(std::nullopt);
}

// A negative index leaves the list's selection alone; it does not clear it, as setCurrentIndex(-1)
// would.
void CSearchForm::selectSubLists(int subrubric, int brand) {
    if (subrubric >= 0)
        m_subrubric->setCurrentIndex(subrubric);
    if (brand >= 0)
        m_brand->setCurrentIndex(brand);
}

int CSearchForm::selectedRubricId() const {
    return m_rubric->selectedId();
}
int CSearchForm::subrubricIndex() const {
    return m_subrubric->currentIndex();
}
int CSearchForm::brandIndex() const {
    return m_brand->currentIndex();
}
// Empty while the input does not exist. That is why snapshot() and save() take the keyword text as
// an argument: the caller may still hold a text that no input shows.
QString CSearchForm::keywordText() const {
    return m_keywords ? m_keywords->text() : QString();
}

// --- the form's content ------------------------------------------------------------

CSearchCriteria CSearchForm::criteria() const {
    // Values are filled in for unchecked criteria too, so a reader must test the flag that goes
    // with each. With no entry chosen, street and metro get id -1 beside their text, while rubric,
    // sub-rubric and brand get an empty optional.
    CSearchCriteria c;
    c.m_name = {m_checks[kName] != 0, m_name->text()};
    c.m_street = {m_checks[kStreet] != 0, m_street->currentText(),
                  selection(m_street).value_or(-1)};
    c.m_house = {m_checks[kHouse] != 0, m_house->text()};
    c.m_korpus = {m_checks[kKorpus] != 0, m_korpus->text()};
    c.m_office = {m_checks[kOffice] != 0, m_office->text()};
    c.m_metro = {m_checks[kMetro] != 0, m_metro->currentText(), selection(m_metro).value_or(-1)};
    c.m_phone = {m_checks[kPhone] != 0, m_phone->text()};
    c.m_rubric = {m_checks[kRubric] != 0, selection(m_rubric)};
    c.m_subrubric = {m_checks[kSubrubric] != 0, selection(m_subrubric)};
    c.m_brand = {m_checks[kBrand] != 0, selection(m_brand)};
    c.m_keywords = {m_checks[kKeywords] != 0, keywordText()};
    return c;
}

CSearchDlgOldWindow CSearchForm::snapshot(const QString& keywordText) const {
    // Selections are kept as list positions, not ids, so an entry only makes sense with the same
    // lists loaded. returnPage stays null here for the caller to set.
    CSearchDlgOldWindow e;
    e.checks = m_checks;
    e.street = m_street->currentIndex();
    e.metro = m_metro->currentIndex();
    e.rubric = m_rubric->currentIndex();
    e.subrubric = m_subrubric->currentIndex();
    e.brand = m_brand->currentIndex();
    e.name = m_name->text();
    e.house = m_house->text();
    e.korpus = m_korpus->text();
    e.office = m_office->text();
    e.phone = m_phone->text();
    e.keywords = keywordText;
    return e;
}

// Leaves out the sub-rubric, brand and keywords of the entry. The first two are positions in lists
// that depend on the rubric and its check, so the caller first reloads those lists with
// loadSubListsForCheck() and then calls selectSubLists().
void CSearchForm::apply(const CSearchDlgOldWindow& e) {
    m_checks = e.checks;
    m_street->setCurrentIndex(e.street);
    m_metro->setCurrentIndex(e.metro);
    // The page reloads the sub-rubric lists itself when it shows the form.
    m_rubric->setSuppressReload(true);
    m_rubric->setCurrentIndex(e.rubric);
    m_rubric->setSuppressReload(false);
    m_name->setText(e.name);
    m_house->setText(e.house);
    m_korpus->setText(e.korpus);
    m_office->setText(e.office);
    m_phone->setText(e.phone);
    updateColours();
}

void CSearchForm::clear() {
    m_name->clear();
    m_house->clear();
    m_korpus->clear();
    m_office->clear();
    m_phone->clear();
    if (m_keywords)
        m_keywords->clear();
    // Keeps the loop's change of rubric from reloading the sub-lists. Their entries stay as they
    // are, so a caller that wants the full lists back has to reload them after the checks are
    // cleared.
    m_rubric->setSuppressReload(true);
    for (CTypeAheadCombo* list : lists()) {
        list->setCurrentIndex(-1);
        // An editable list can hold typed text that matches no entry, so the text is cleared as
        // well as the selection.
        if (list->isEditable())
            list->clearEditText();
    }
    m_rubric->setSuppressReload(false);
    // Has to come before updateColours(), which takes the colours from these flags; the other way
    // round the fields would keep their checked colour.
    m_checks.fill(0);
    updateColours();
}

// Texts are stored trimmed and selections as positions, -1 for none. All the checks are written,
// but restore() reads back only the rubric's, to learn which lists the sub-rubric and brand
// positions were counted in.
void CSearchForm::save(CSettingsStore& store, const QString& keywordText) const {
    auto text = [&](const char* name, const QString& value) {
        store.writeString(kParamsKey, QString::fromLatin1(name), value.trimmed());
    };
    auto index = [&](const char* name, int value) {
        store.writeNumber(kParamsKey, QString::fromLatin1(name), value);
    };
    text("OrgName", m_name->text());
    text("OrgHouse", m_house->text());
    text("OrgKorpus", m_korpus->text());
    text("OrgOffice", m_office->text());
    text("OrgPhone", m_phone->text());
    text("OrgKeyWord", keywordText);
    index("OrgStreet", m_street->currentIndex());
    index("OrgMetro", m_metro->currentIndex());
    index("OrgRybrika", m_rubric->currentIndex());
    index("OrgPodrybrika", m_subrubric->currentIndex());
    index("OrgBrend", m_brand->currentIndex());
    for (int i = 0; i < kCriterionCount; ++i)
        store.writeNumber(kChecksKey, QString::fromLatin1(kCheckNames[i]), m_checks[i]);
}

std::optional<QString> CSearchForm::restore(const CSettingsStore& store) {
    if (!store.hasKey(kParamsKey))
        return std::nullopt;
    // Each text is cut to its field's own limit by the field.
    auto text = [&](const char* name) {
        // A missing text empties its field, whereas a missing number below leaves its list as it
        // was.
        return store.readString(kParamsKey, QString::fromLatin1(name)).value_or(QString());
    };
    auto index = [&](const char* name, CTypeAheadCombo* list) {
        if (const std::optional<qint32> v = store.readNumber(kParamsKey, QString::fromLatin1(name)))
            list->setCurrentIndex(*v);
    };
    m_name->setText(text("OrgName"));
    m_house->setText(text("OrgHouse"));
    m_korpus->setText(text("OrgKorpus"));
    m_office->setText(text("OrgOffice"));
    m_phone->setText(text("OrgPhone"));
    // Cut here because there may be no input to do it: a stored text of 60 characters comes back
    // as its first 50. The result is also returned, so that the caller can pass it to
    // createKeywords() later.
    QString keywords = text("OrgKeyWord").left(kKeywordLimit);
    if (m_keywords)
        m_keywords->setText(keywords);
    index("OrgStreet", m_street);
    index("OrgMetro", m_metro);
    // Must be set before selectedRubricId() is read below. If the rubric was unchecked when saved,
    // the sub-lists are not reloaded here, so the caller must have loaded the full ones already.
    index("OrgRybrika", m_rubric);
    // The sub-rubric and brand indices count entries of the lists shown when
    // they were saved: the chosen rubric's own while the rubric was checked,
    // every sub-rubric and brand otherwise. They are applied to those lists,
    // and the entries they name are then found again in the lists this run
    // shows (checks start cleared).
    const bool fromRubric =
        store.readNumber(kChecksKey, QString::fromLatin1(kCheckNames[kRubric])).value_or(0) != 0;
    if (fromRubric)
        loadSubLists(selectedRubricId());
    index("OrgPodrybrika", m_subrubric);
    index("OrgBrend", m_brand);
    if (fromRubric) {
        // Ids survive the change of lists, positions do not. Say position 2 of the rubric's list
        // is id 57: after the reload the same entry may stand at position 340 of the full list,
        // and findData(57) finds it there. An id that is not in the new list gives -1, which
        // leaves nothing selected.
        const int subrubricId = m_subrubric->selectedId();
        const int brandId = m_brand->selectedId();
        loadSubListsForCheck();
        m_subrubric->setCurrentIndex(m_subrubric->findData(subrubricId));
        m_brand->setCurrentIndex(m_brand->findData(brandId));
    }
    return keywords;
}

// Both keys go together, so that no checks are left behind without the positions they explain.
void CSearchForm::removeStored(CSettingsStore& store) {
    store.removeKey(kParamsKey);
    store.removeKey(kChecksKey);
}
