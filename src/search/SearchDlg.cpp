#include "search/SearchDlg.h"

#include "controls/AccessibleParts.h"
#include "controls/PictureResources.h"
#include "data/Database.h"
#include "listing/ListQuery.h"
#include "listing/ListState.h"
#include "listing/QueryBuilder.h"
#include "platform/AppFonts.h"
#include "platform/Display.h"
#include "platform/InputPanel.h"
#include "platform/MessageBox.h"
#include "platform/Pictures.h"
#include "platform/SettingsStore.h"
#include "platform/WaitCursor.h"
#include "search/SearchComboBox.h"
#include "search/SearchEdit.h"
#include "search/ZVColorEdit.h"
#include "search/ZVComboBox.h"
#include "search/ZVKeyWordEdit.h"
#include "shell/CommandIds.h"
#include "shell/Navigator.h"
#include "shell/PageHost.h"
#include "text/DbTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <algorithm>

using namespace SearchIds;

namespace {
const QColor kBackground(236, 244, 239);
const QRect kCheckSource(0, 0, 26, 24);

const char kNothingChecked[] = "Для поиска не отмечено ни одно поле";
const char kNothingFilled[] = "Для поиска не заполнено ни одно поле";

struct Label {
    int criterion;
    const char* text;
};
const Label kBoldLabels[] = {{kName, "Название организации"},
                             {kRubric, "Рубрика"},
                             {kSubrubric, "Подрубрика"},
                             {kBrand, "Бренд"},
                             {kKeywords, "Ключевые слова"}};
const Label kNormalLabels[] = {{kStreet, "Улица"},        {kHouse, "Дом"},
                               {kKorpus, "Корпус"},       {kOffice, "Офис"},
                               {kMetro, "Станция метро"}, {kPhone, "Номер телефона"}};

QString labelOf(int criterion) {
    for (const Label& l : kBoldLabels)
        if (l.criterion == criterion)
            return QString::fromUtf8(l.text);
    for (const Label& l : kNormalLabels)
        if (l.criterion == criterion)
            return QString::fromUtf8(l.text);
    return {};
}

// Which alphabet a text is written in, by the letters it has most of.
enum class Script { None, Latin, Cyrillic };
Script scriptOf(const QString& text) {
    int latin = 0;
    int cyrillic = 0;
    for (const QChar c : text) {
        if (!c.isLetter())
            continue;
        if (c.script() == QChar::Script_Latin)
            ++latin;
        else if (c.script() == QChar::Script_Cyrillic)
            ++cyrillic;
    }
    if (latin == 0 && cyrillic == 0)
        return Script::None;
    return latin > cyrillic ? Script::Latin : Script::Cyrillic;
}

QString fieldText(const QWidget* control) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* list = qobject_cast<const QComboBox*>(control))
        return list->currentText();
    return {};
}

bool isEnter(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
} // namespace

CSearchDlg::CSearchDlg(IPageHost& host, INavigator& navigator, QObject* parent)
    : CPage(host, navigator, QStringLiteral("searchPage"), parent),
      m_form(host.db(), host.settings(), m_checks) {}

CSearchDlg::~CSearchDlg() = default;

// --- life of the page window -------------------------------------------------------

void CSearchDlg::onCreate() {
    initialise();
}

CPage::Chrome CSearchDlg::chrome() const {
    return {CommandIds::kMenuSearch, QStringLiteral("Поиск"), true};
}

// The form welcomes typing: it opens in the field last used.
QWidget* CSearchDlg::initialFocus() const {
    return m_form.control(m_lastField);
}

void CSearchDlg::initialise() {
    QWidget* w = window();
    // A tap on the form itself leaves the focus where it is, as on the
    // handheld: a tap on a check picture must find the form where it was.
    w->setFocusPolicy(Qt::TabFocus);
    m_panelShown = false;
    m_landscape = CDisplay::isLandscape(w->size());
    m_layout = CSearchLayout::make(host().scale(), m_landscape);
    m_offset = 0;
    m_page = m_layout.page;

    m_form.createKeywords(w, m_rememberedKeywords);
    if (m_firstTime) {
        m_form.create(host().scale());
        // The name and the rubric keep the form in place when the keyboard
        // comes up; the other inputs move it by the shift of the layout the
        // form was made in.
        const auto followShift = [this, normal = m_layout.panelShift](bool stays) {
            m_panelShift = stays ? 0 : normal;
        };
        connect(m_form.nameEdit(), &CSearchEdit::formStaysForKeyboard, this, followShift);
        connect(m_form.rubric(), &CSearchComboBox::formStaysForKeyboard, this, followShift);
        connect(m_form.rubric(), &CSearchComboBox::reloadRequested, this, [this] {
            m_form.loadSubLists(m_form.selectedRubricId());
            update();
            tellListFailure();
        });
        // However the rubric gets checked, the sub-rubric and brand lists
        // follow, so a chosen sub-rubric index always means the entry shown.
        connect(m_form.rubric(), &CSearchComboBox::checkedByUser, this, [this] {
            m_form.loadSubLists(m_form.selectedRubricId());
            update();
            tellListFailure();
        });
        CPictureResources::init();
        m_checked = CPictures::load(kCheckedPicture, m_layout.scale);
        m_unchecked = CPictures::load(kUncheckedPicture, m_layout.scale);
    }
    m_form.attach(w);
    // A reader names each field by the label drawn beside it.
    for (int i = 0; i < kCriterionCount; ++i) {
        QWidget* c = m_form.control(i);
        if (!c)
            continue;
        c->setAccessibleName(labelOf(i));
        // A list one can type into is met as its own text field too.
        if (auto* combo = qobject_cast<QComboBox*>(c); combo && combo->lineEdit())
            combo->lineEdit()->setAccessibleName(labelOf(i));
    }
    // The window's own chain follows the screen too, from the top down.
    for (int i = 1; i < kCriterionCount; ++i)
        if (m_form.control(i - 1) && m_form.control(i))
            QWidget::setTabOrder(m_form.control(i - 1), m_form.control(i));
    watchFocus();
    placeControls();
    m_form.applyLimits();
    m_form.applyFonts(m_layout.fontPx);
    m_form.updateColours();
    m_form.loadSubListsForCheck();
    m_form.selectSubLists(m_rememberedSubrubric, m_rememberedBrand);
    m_form.applyHints();

    if (m_firstTime) {
        CWaitCursor wait;
        host().db().attachMemory();
        m_form.loadMainLists();
        CSettingsStore store;
        if (const std::optional<QString> keywords = m_form.restore(store))
            m_rememberedKeywords = *keywords;
        m_firstTime = false;
    }

    setUpScrollBar();
    w->setFocus();
    m_panelShift = m_layout.panelShift;
    pageTo(m_lastField);
    // Ctrl+L is "Очистить поля" wherever the focus is on the form.
    auto* clearKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), w);
    clearKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(clearKey, &QShortcut::activated, this, &CSearchDlg::clearFields);
    // The "Открыто сейчас" check is drawn, not a field Tab reaches: Ctrl+O
    // flips it from anywhere on the form, as a tap on it does.
    auto* openKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), w);
    openKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(openKey, &QShortcut::activated, this, &CSearchDlg::toggleOpenNow);
    tellListFailure();
}

void CSearchDlg::onDestroy() {
    // The window goes, the form stays: the kept inputs leave the window, and
    // what only the window's own inputs hold is remembered for the next one.
    rememberForm();
    m_form.detach();
}

void CSearchDlg::rememberForm() {
    if (!m_form.created())
        return;
    m_rememberedSubrubric = m_form.subrubricIndex();
    m_rememberedBrand = m_form.brandIndex();
    if (m_form.keywords())
        m_rememberedKeywords = m_form.keywordText();
}

// --- layout, scrolling and the on-screen keyboard ---------------------------------

QRect CSearchDlg::checkRect(int criterion) const {
    return m_layout.check[criterion].translated(0, -m_offset);
}

void CSearchDlg::placeControls() {
    m_form.place(m_layout, m_offset);
}

void CSearchDlg::setUpScrollBar() {
    m_scrollBar = new QScrollBar(Qt::Vertical, window());
    m_scrollBar->setObjectName(QStringLiteral("searchScrollBar"));
    m_scrollBar->setGeometry(m_layout.scrollBar);
    m_scrollBar->setRange(1, std::max(1, m_layout.scrollMax - m_page + 1));
    m_scrollBar->setPageStep(m_page);
    m_scrollBar->setSingleStep(m_page);
    m_scrollBar->setValue(scrollPosition());
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    connect(m_scrollBar, &QScrollBar::actionTriggered, this, &CSearchDlg::onScrollAction);
    m_scrollBar->show();
}

void CSearchDlg::onScrollAction(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderPageStepAdd:
        scrollDown();
        break;
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepSub:
        scrollUp();
        break;
    default:
        // The form moves by whole pages only.
        break;
    }
    placeControls();
    m_scrollBar->setSliderPosition(scrollPosition());
    update();
}

void CSearchDlg::scrollDown() {
    if (scrollPosition() < m_layout.scrollMax - m_page)
        m_offset += m_page;
}

void CSearchDlg::scrollUp() {
    if (m_offset >= m_page)
        m_offset -= m_page;
    else
        m_offset = 0;
}

void CSearchDlg::inputPanelChanged(bool up) {
    if (!window() || !m_scrollBar)
        return;
    const int panel = m_layout.panelShift;
    if (up) {
        if (m_panelShown)
            return;
        m_panelShown = true;
        m_form.closeDropDowns();
        m_offset += m_panelShift;
        m_page -= panel;
        m_scrollBar->setFixedHeight(m_layout.panelBarHeight);
    } else {
        if (!m_panelShown)
            return;
        m_form.closeDropDowns();
        m_page += panel;
        // Back to the start of the page the form was on.
        m_offset = (m_offset / m_page) * m_page;
        m_scrollBar->setFixedHeight(m_layout.scrollBar.height());
        m_panelShown = false;
    }
    placeControls();
    m_scrollBar->setRange(1, std::max(1, m_layout.scrollMax - m_page + 1));
    m_scrollBar->setPageStep(m_page);
    m_scrollBar->setSingleStep(m_page);
    m_scrollBar->setValue(scrollPosition());
    // A field the user tapped was in view; only the form's move can take it
    // out of view. A field reached by the keyboard may have been anywhere.
    if (up && (m_panelShift != 0 || m_revealFocus))
        keepFocusVisible();
    m_revealFocus = false;
    update();
}

void CSearchDlg::watchFocus() {
    for (int i = 0; i < kCriterionCount; ++i) {
        if (QWidget* c = m_form.control(i)) {
            c->installEventFilter(this);
            if (auto* list = qobject_cast<QComboBox*>(c); list && list->lineEdit())
                list->lineEdit()->installEventFilter(this);
        }
    }
}

bool CSearchDlg::eventFilter(QObject* watched, QEvent* event) {
    // Only focus and keys concern the fields; the fields' destruction passes
    // here too, when they are no longer the controls they were.
    const QEvent::Type type = event->type();
    if (!window() || (type != QEvent::FocusIn && type != QEvent::KeyPress))
        return CPage::eventFilter(watched, event);
    const int criterion = criterionOf(watched);
    if (event->type() == QEvent::FocusIn && criterion >= 0)
        onFieldFocus(criterion, static_cast<QFocusEvent*>(event)->reason());
    if (event->type() == QEvent::KeyPress && criterion >= 0 &&
        fieldKey(static_cast<QKeyEvent*>(event)))
        return true;
    return CPage::eventFilter(watched, event);
}

int CSearchDlg::criterionOf(const QObject* object) const {
    for (int i = 0; i < kCriterionCount; ++i) {
        const QWidget* c = m_form.control(i);
        if (c && (c == object || c->isAncestorOf(qobject_cast<const QWidget*>(object))))
            return i;
    }
    return -1;
}

// Runs before the field's own focus handling, which may raise the keyboard:
// the keyboard comes up in the field's layout. Tab and Backtab bring the
// field into view even where no tap could reach it: by whole pages at once,
// and over the keyboard when it is up or as it rises.
void CSearchDlg::onFieldFocus(int criterion, Qt::FocusReason reason) {
    m_lastField = criterion;
    // Back from the field's own drop-down, the layout the user may have
    // switched to stays.
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
        chooseKeyboardLayout(criterion);
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
        return;
    if (m_panelShown) {
        keepFocusVisible();
        return;
    }
    pageTo(criterion);
    m_revealFocus = true;
}

bool CSearchDlg::fieldKey(const QKeyEvent* key) {
    if (isEnter(key)) {
        // Held down, the key must not also open the first card of the list.
        if (!key->isAutoRepeat())
            find(ListOpening::SwallowEnter);
        return true;
    }
    const Qt::KeyboardModifiers others = key->modifiers() & ~Qt::ShiftModifier;
    if (others != Qt::NoModifier)
        return false;
    const int from = criterionOf(QApplication::focusWidget());
    if (key->key() == Qt::Key_Tab && from >= 0) {
        focusField((from + 1) % kCriterionCount, Qt::TabFocusReason);
        return true;
    }
    if (key->key() == Qt::Key_Backtab && from >= 0) {
        focusField((from + kCriterionCount - 1) % kCriterionCount, Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

void CSearchDlg::focusField(int criterion, Qt::FocusReason reason) {
    if (QWidget* c = m_form.control(criterion))
        c->setFocus(reason);
}

// Enter on the form itself, when no field has the focus (a check picture
// was just cleared), searches as well.
bool CSearchDlg::keyPress(QKeyEvent* event) {
    if (!isEnter(event))
        return false;
    if (!event->isAutoRepeat())
        find(ListOpening::SwallowEnter);
    return true;
}

// Digits for the house and the telephone; otherwise the alphabet of what
// the field holds, or of the directory while it holds no letters: Latin for
// a directory whose rubrics are not written in Cyrillic.
void CSearchDlg::chooseKeyboardLayout(int criterion) {
    CInputPanel* panel = host().inputPanel();
    if (!panel)
        return;
    if (criterion == kHouse || criterion == kPhone) {
        panel->setLayout(CInputPanel::Digits);
        return;
    }
    Script script = scriptOf(fieldText(m_form.control(criterion)));
    if (script == Script::None && m_form.rubric()) {
        QString sample;
        const int n = std::min(m_form.rubric()->count(), 20);
        for (int i = 0; i < n; ++i)
            sample += m_form.rubric()->itemText(i);
        script = scriptOf(sample);
    }
    panel->setLayout(script == Script::Latin ? CInputPanel::Latin : CInputPanel::Russian);
}

void CSearchDlg::pageTo(int criterion) {
    if (!window() || criterion < 0)
        return;
    const QRect field = m_layout.controlRect(criterion);
    const int visible = visibleHeight();
    if (field.top() >= m_offset && field.bottom() < m_offset + visible)
        return;
    const int last = std::max(0, m_layout.scrollMax - m_page);
    m_offset = std::min((field.top() / m_page) * m_page, last);
    placeControls();
    if (m_scrollBar)
        m_scrollBar->setValue(scrollPosition());
    update();
}

int CSearchDlg::focusedCriterion() const {
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return -1;
    for (int i = 0; i < kCriterionCount; ++i) {
        const QWidget* c = m_form.control(i);
        if (c && (c == focus || c->isAncestorOf(focus)))
            return i;
    }
    return -1;
}

int CSearchDlg::visibleHeight() const {
    const CInputPanel* panel = host().inputPanel();
    if (!panel || !panel->isVisible())
        return window()->height();
    const int panelTop = window()->mapFromGlobal(panel->mapToGlobal(QPoint(0, 0))).y();
    return std::clamp(panelTop, 0, window()->height());
}

// The form's fixed move over the keyboard suits a field in the lower half
// of a portrait form; a field near the top (the street field of the
// landscape form) or far down would leave the visible part. The form then
// moves only as far as it takes to show the field with its check and label.
void CSearchDlg::keepFocusVisible() {
    if (!window() || !m_panelShown)
        return;
    const int criterion = focusedCriterion();
    if (criterion < 0)
        return;
    const int visible = visibleHeight();
    const QRect field = m_layout.controlRect(criterion);
    const QRect whole = field.united(m_layout.check[criterion]).united(m_layout.label[criterion]);
    const QRect wanted = whole.height() <= visible ? whole : field;
    int offset = m_offset;
    if (wanted.bottom() - offset >= visible)
        offset = wanted.bottom() + 1 - visible;
    if (wanted.top() - offset < 0)
        offset = wanted.top();
    offset = std::max(0, offset);
    if (offset == m_offset)
        return;
    m_offset = offset;
    placeControls();
    if (m_scrollBar)
        m_scrollBar->setValue(scrollPosition());
    update();
}

void CSearchDlg::relayout(bool landscape) {
    m_landscape = landscape;
    m_layout = CSearchLayout::make(host().scale(), landscape);
    // A turned form starts again at its top.
    m_offset = 0;
    m_page = m_layout.page - (m_panelShown ? m_layout.panelShift : 0);
    placeControls();
    m_form.applyFonts(m_layout.fontPx);
    if (m_scrollBar) {
        m_scrollBar->setGeometry(m_layout.scrollBar);
        if (m_panelShown)
            m_scrollBar->setFixedHeight(m_layout.panelBarHeight);
        else
            m_scrollBar->setFixedHeight(m_layout.scrollBar.height());
        m_scrollBar->setRange(1, std::max(1, m_layout.scrollMax - m_page + 1));
        m_scrollBar->setPageStep(m_page);
        m_scrollBar->setSingleStep(m_page);
        m_scrollBar->setValue(scrollPosition());
    }
}

void CSearchDlg::resized() {
    if (window() && CDisplay::isLandscape(window()->size()) != m_landscape)
        relayout(!m_landscape);
    update();
}

// --- drawing --------------------------------------------------------------------

void CSearchDlg::paint(QPainter& painter) {
    if (CDisplay::isLandscape(window()->size()) != m_landscape)
        relayout(!m_landscape);
    drawForm(painter);
}

QList<CAccessiblePart> CSearchDlg::accessibleParts() const {
    QList<CAccessiblePart> parts;
    auto* self = const_cast<CSearchDlg*>(this);
    for (int i = 0; i < kCriterionCount; ++i) {
        CAccessiblePart part{QAccessible::CheckBox, labelOf(i), {}, checkRect(i), {}, {}};
        part.state.checkable = true;
        part.state.checked = m_checks[i] != 0;
        part.press = [self, i] { self->toggleCheck(i); };
        parts.append(part);
    }
    CAccessiblePart open{
        QAccessible::CheckBox, QStringLiteral("Открыто сейчас"), {}, openCheckRect(), {}, {}};
    open.state.checkable = true;
    open.state.checked = m_openNow;
    open.press = [self] { self->toggleOpenNow(); };
    parts.append(open);
    return parts;
}

void CSearchDlg::drawForm(QPainter& p) {
    p.fillRect(m_layout.background, kBackground);
    for (int i = 0; i < kCriterionCount; ++i) {
        const QImage& picture = m_checks[i] ? m_checked : m_unchecked;
        if (!picture.isNull())
            p.drawImage(checkRect(i), picture, kCheckSource);
    }
    p.setPen(Qt::black);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    auto at = [&](const QRect& r) { return r.translated(0, -m_offset); };
    p.setFont(CAppFonts::tahoma(m_layout.fontPx, true));
    if (!m_layout.landscape)
        p.drawText(at(m_layout.caption), flags, QStringLiteral("Контактная информация"));
    for (const Label& l : kBoldLabels)
        p.drawText(at(m_layout.label[l.criterion]), flags, QString::fromUtf8(l.text));
    p.setFont(CAppFonts::tahoma(m_layout.fontPx, false));
    for (const Label& l : kNormalLabels)
        p.drawText(at(m_layout.label[l.criterion]), flags, QString::fromUtf8(l.text));
    const QImage& open = m_openNow ? m_checked : m_unchecked;
    if (!open.isNull())
        p.drawImage(openCheckRect(), open, kCheckSource);
    p.drawText(at(m_layout.openLabel), flags, QStringLiteral("Открыто сейчас"));
}

QRect CSearchDlg::openCheckRect() const {
    return m_layout.openCheck.translated(0, -m_offset);
}

void CSearchDlg::toggleOpenNow() {
    m_openNow = !m_openNow;
    update();
}

// --- the pen on the check pictures ------------------------------------------------

void CSearchDlg::mousePress(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    for (int i = 0; i < kCriterionCount; ++i) {
        if (checkRect(i).contains(point)) {
            toggleCheck(i);
            event->accept();
            return;
        }
    }
    if (openCheckRect().contains(point) ||
        m_layout.openLabel.translated(0, -m_offset).contains(point)) {
        toggleOpenNow();
        event->accept();
        return;
    }
    event->ignore();
}

void CSearchDlg::toggleCheck(int criterion) {
    m_checks[criterion] = m_checks[criterion] ? 0 : 1;
    if (criterion == kRubric) {
        update();
        refreshSubLists();
        return;
    }
    if (QWidget* control = m_form.control(criterion); control && m_checks[criterion])
        control->setFocus(Qt::MouseFocusReason);
    else
        window()->setFocus(Qt::MouseFocusReason);
    m_form.updateColour(criterion);
    update();
}

void CSearchDlg::refreshSubLists() {
    if (m_checks[kRubric]) {
        m_form.rubric()->setFocus(Qt::MouseFocusReason);
        m_form.updateColour(kRubric);
        m_form.loadSubLists(m_form.selectedRubricId());
    } else {
        window()->setFocus(Qt::MouseFocusReason);
        m_form.updateColour(kRubric);
        m_form.loadSubLists(std::nullopt);
    }
    update();
    tellListFailure();
}

void CSearchDlg::tellListFailure() {
    const CDbStatus failure = m_form.takeListFailure();
    if (!failure.ok())
        CMessageBox::show(window(), CReadTexts::listsUnread(failure), IMessageBox::Exclamation);
}

// --- commands ---------------------------------------------------------------------

bool CSearchDlg::onCommand(int id) {
    switch (id) {
    case CommandIds::ID_SEARCH_FIND:
        find();
        return true;
    case CommandIds::ID_CLEAR_FIELDS:
        clearFields();
        return true;
    default:
        return false;
    }
}

void CSearchDlg::find(ListOpening opening) {
    if (!m_openNow &&
        std::none_of(m_checks.begin(), m_checks.end(), [](int c) { return c != 0; })) {
        CMessageBox::show(window(), QString::fromUtf8(kNothingChecked), IMessageBox::Exclamation);
        return;
    }
    CSearchQuery query;
    {
        CWaitCursor wait;
        CQueryBuilder builder(host().db());
        CSearchCriteria criteria = m_form.criteria();
        criteria.m_openNow = {m_openNow, QDateTime::currentDateTime()};
        query = builder.build(criteria);
    }
    if (query.m_nothingFilled) {
        CMessageBox::show(window(), QString::fromUtf8(kNothingFilled), IMessageBox::Exclamation);
        return;
    }
    CSearchDlgOldWindow entry = m_form.snapshot(m_form.keywordText());
    entry.returnPage = returnPage();
    m_history.append(entry);
    navigator().showList(CListQuery::search(query), 0, GridMode::List, this, opening);
}

void CSearchDlg::clearFields() {
    {
        CSettingsStore store;
        CSearchForm::removeStored(store);
    }
    m_form.clear();
    m_openNow = false;
    update();
}

void CSearchDlg::onBack() {
    rememberForm();
    CPage* target = returnPage();
    if (!target)
        target = navigator().page(PageIds::kStart);
    target->restoreOnReturn(PageIds::kSearch);
    navigator().switchPage(this, target);
}

void CSearchDlg::restoreOnReturn(int) {
    restoreFromHistory();
}

void CSearchDlg::restoreFromHistory() {
    if (m_history.isEmpty())
        return;
    const CSearchDlgOldWindow entry = m_history.takeLast();
    setReturnPage(entry.returnPage);
    m_form.apply(entry);
    m_rememberedSubrubric = entry.subrubric;
    m_rememberedBrand = entry.brand;
    m_rememberedKeywords = entry.keywords;
    if (m_form.keywords())
        m_form.keywords()->setText(entry.keywords);
}

void CSearchDlg::clearHistory() {
    m_history.clear();
}

void CSearchDlg::saveOnExit() {
    // A run that never showed the form has nothing of its own to save and
    // must not overwrite what the last run stored.
    if (m_firstTime)
        return;
    CSettingsStore store;
    m_form.save(store, m_form.keywords() ? m_form.keywordText() : m_rememberedKeywords);
    store.sync();
}
