// The card from the keyboard: the scrolling keys, and one Tab ring through
// everything on the card that acts, whether a button or a drawn link.
#include "card/InfoDlg.h"
#include "controls/AccessibleParts.h"

#include "controls/GrButton.h"
#include "controls/GrButtonSpin.h"
#include "platform/InputPanel.h"
#include "shell/PageHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <algorithm>

namespace {
// The focus frame's width at scale 1.
constexpr int kFocusFrame = 2;

bool isTab(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}
bool isBackwards(const QKeyEvent* key) {
    return key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
}
// "+" and "-", from the main keys or the keypad, without Ctrl or Alt.
int ratingStepOf(const QKeyEvent* key) {
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return 0;
    if (key->key() == Qt::Key_Plus)
        return 1;
    return key->key() == Qt::Key_Minus ? -1 : 0;
}
bool isActivation(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
           key->key() == Qt::Key_Space;
}
// A drawn entry's frame: as wide as its widest line.
QRect entryRect(const QRect& tap, const QList<int>& widths) {
    if (widths.isEmpty())
        return tap;
    return QRect(tap.left(), tap.top(), *std::max_element(widths.begin(), widths.end()) + 1,
                 tap.height());
}
} // namespace

// In the order they stand on the sheet, top to bottom and left to right:
// the organisation note's arrows, the map button (in the address block's
// caption), the telephones' dial buttons, the web site, the e-mail, each
// rubric followed by its rating's minus and plus and its sub-rubrics, the
// brands, the keywords and the note.
QList<CInfoDlg::FocusStop> CInfoDlg::focusStops() const {
    QList<FocusStop> stops;
    const auto button = [&](CGrButton* b, const QRect& r) {
        if (b && !r.isEmpty() && b->isVisible())
            stops.append({b, {}, r});
    };
    if (m_sheet.orgNoteScrolls()) {
        button(m_orgUp, m_sheet.orgUpRect());
        button(m_orgDown, m_sheet.orgDownRect());
    }
    button(m_map, m_sheet.mapRect());
    for (int i = 0; i < m_dial.size(); ++i)
        button(m_dial[i], m_sheet.dialRects().value(i));
    if (!m_sheet.siteArea().isEmpty())
        stops.append({nullptr, {CCardSheet::HitSite, -1, -1}, m_sheet.siteArea()});
    if (!m_sheet.mailArea().isEmpty())
        stops.append({nullptr, {CCardSheet::HitMail, -1, -1}, m_sheet.mailArea()});
    const QList<CCardSheet::RubricPlace>& rubrics = m_sheet.rubricPlaces();
    for (int i = 0; i < rubrics.size(); ++i) {
        const CCardSheet::RubricPlace& r = rubrics[i];
        stops.append(
            {nullptr, {CCardSheet::HitRubric, i, -1}, entryRect(r.name.tap, r.name.widths)});
        if (i < m_minus.size() && i < m_plus.size()) {
            button(m_minus[i], m_sheet.minusRects().value(i));
            button(m_plus[i], m_sheet.plusRects().value(i));
        }
        for (int j = 0; j < r.subrubrics.size(); ++j)
            stops.append({nullptr, {CCardSheet::HitSubrubric, i, j}, r.subrubrics[j].tap});
    }
    const QList<CCardSheet::EntryPlace>& brands = m_sheet.brandPlaces();
    for (int i = 0; i < brands.size(); ++i)
        stops.append(
            {nullptr, {CCardSheet::HitBrand, i, -1}, entryRect(brands[i].tap, brands[i].widths)});
    const QList<CCardSheet::EntryPlace>& keywords = m_sheet.keywordPlaces();
    for (int i = 0; i < keywords.size(); ++i)
        stops.append({nullptr,
                      {CCardSheet::HitKeyword, i, -1},
                      entryRect(keywords[i].tap, keywords[i].widths)});
    if (m_noteEdit)
        stops.append({m_noteEdit.data(), {}, m_sheet.noteRect()});
    return stops;
}

int CInfoDlg::currentStop(const QList<FocusStop>& stops) const {
    const QWidget* focus = QApplication::focusWidget();
    for (int i = 0; i < stops.size(); ++i) {
        if (stops[i].widget && stops[i].widget == focus)
            return i;
    }
    if (focus && focus == window() && m_areaFocus >= 0 && m_areaFocus < stops.size() &&
        !stops[m_areaFocus].widget)
        return m_areaFocus;
    return -1;
}

int CInfoDlg::focusStop() const {
    return m_loaded ? currentStop(focusStops()) : -1;
}

void CInfoDlg::moveFocus(bool forward) {
    const QList<FocusStop> stops = focusStops();
    if (stops.isEmpty())
        return;
    const int n = static_cast<int>(stops.size());
    const int now = currentStop(stops);
    const int next = now < 0 ? (forward ? 0 : n - 1) : (now + (forward ? 1 : n - 1)) % n;
    const FocusStop& stop = stops[next];
    m_areaFocus = stop.widget ? -1 : next;
    // The stop comes into view with its focus frame.
    const int margin = (kFocusFrame + 1) * m_sheet.layout().s;
    showSheetRect(stop.rect.adjusted(-margin, -margin, margin, margin));
    if (stop.widget)
        stop.widget->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    else
        window()->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    update();
    // A drawn link has no widget of its own to take the reader there.
    if (!stop.widget)
        CAccessibleParts::notifyFocus(window(), accessiblePartOfStop(next));
}

// Scrolls as little as it takes to show the rectangle of the sheet above the
// input panel, its top first when it is taller than the view.
void CInfoDlg::showSheetRect(const QRect& r) {
    int view = window()->height();
    if (const CInputPanel* panel = host().inputPanel(); panel && panel->isVisible())
        view = std::clamp(window()->mapFromGlobal(panel->mapToGlobal(QPoint(0, 0))).y(), 0, view);
    m_scroller.reveal(r, -sheetOffset(), view);
}

void CInfoDlg::activate(const FocusStop& stop) {
    if (!stop.widget) {
        act(stop.hit);
        return;
    }
    auto* button = qobject_cast<CGrButton*>(stop.widget.data());
    if (!button)
        return;
    // A rating button moves its rating after a tap of its own; from the keys
    // the card moves it here, within the same limits.
    if (qobject_cast<CGrButtonSpin*>(button)) {
        stepRating(CGrButtonSpin::entryOf(button->id()), CGrButtonSpin::isPlus(button->id()));
        return;
    }
    onCommand(button->id());
}

int CInfoDlg::ratingEntryOf(const FocusStop& stop) {
    if (!stop.widget)
        return stop.hit.kind == CCardSheet::HitRubric ? stop.hit.index : -1;
    const auto* spin = qobject_cast<const CGrButtonSpin*>(stop.widget.data());
    return spin ? CGrButtonSpin::entryOf(spin->id()) : -1;
}

void CInfoDlg::stepRating(int entry, bool up) {
    if (entry < 0 || entry >= m_data.m_rubrics.size())
        return;
    const int rating = m_data.m_rubrics[entry].rating;
    const int next = CGrButtonSpin::stepped(rating, up);
    if (next == rating)
        return;
    m_data.m_rubrics[entry].rating = next;
    m_ratingsChanged = true;
    update();
}

// "+" and "-" on a rubric or either of its rating's buttons move that
// rating; false when the focus is elsewhere.
bool CInfoDlg::ratingKey(const QKeyEvent* key) {
    const int step = ratingStepOf(key);
    if (step == 0)
        return false;
    const QList<FocusStop> stops = focusStops();
    const int now = currentStop(stops);
    const int entry = now < 0 ? -1 : ratingEntryOf(stops[now]);
    if (entry < 0)
        return false;
    stepRating(entry, step > 0);
    return true;
}

void CInfoDlg::watchKeys() {
    QList<QWidget*> watched = {window(), m_orgUp, m_orgDown, m_map, m_noteEdit};
    for (const QList<QPointer<CGrButton>>* buttons : {&m_dial, &m_minus, &m_plus})
        for (CGrButton* b : *buttons)
            watched << b;
    for (QWidget* w : watched)
        if (w)
            w->installEventFilter(this);
}

bool CInfoDlg::eventFilter(QObject* watched, QEvent* event) {
    if (!m_loaded || !window())
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        if (watched != window() && type == QEvent::FocusIn)
            m_areaFocus = -1;
        update();
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyPress && isTab(key)) {
        moveFocus(!isBackwards(key));
        return true;
    }
    // Enter and Space on a button of the card act at once (the note editor
    // keeps both for its text, and its "+" and "-").
    auto* widget = qobject_cast<QWidget*>(watched);
    if (type == QEvent::KeyPress && widget != m_noteEdit && ratingKey(key))
        return true;
    if (!widget || widget == window() || widget == m_noteEdit || !isActivation(key))
        return false;
    if (type == QEvent::KeyPress && !key->isAutoRepeat()) {
        for (const FocusStop& stop : focusStops())
            if (stop.widget == widget)
                activate(stop);
    }
    return true;
}

bool CInfoDlg::keyPress(QKeyEvent* event) {
    if (!m_loaded)
        return false;
    if (m_scroller.key(event->key()))
        return true;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        const QList<FocusStop> stops = focusStops();
        const int now = currentStop(stops);
        if (now < 0)
            return false;
        activate(stops[now]);
        return true;
    }
    default:
        return false;
    }
}

// A frame around whatever holds the keyboard focus, drawn on the sheet
// around buttons whose pictures have no focused look of their own: two
// pixels per scale in the highlight colour, a pixel clear of the control, so
// that it reads at a glance on the small screen as well as the large one.
void CInfoDlg::paintFocus(QPainter& painter) const {
    const QList<FocusStop> stops = focusStops();
    const int now = currentStop(stops);
    if (now < 0 || stops[now].widget == m_noteEdit || stops[now].widget == m_map)
        return;
    const int s = m_sheet.layout().s;
    const int width = kFocusFrame * s;
    const QRect inner = stops[now].rect.translated(0, sheetOffset()).adjusted(-s, -s, s, s);
    const QRect outer = inner.adjusted(-width, -width, width, width);
    const QColor colour = window()->palette().color(QPalette::Active, QPalette::Highlight);
    painter.fillRect(QRect(outer.topLeft(), QSize(outer.width(), width)), colour);
    painter.fillRect(QRect(QPoint(outer.left(), inner.bottom() + 1), QSize(outer.width(), width)),
                     colour);
    painter.fillRect(QRect(QPoint(outer.left(), inner.top()), QSize(width, inner.height())),
                     colour);
    painter.fillRect(QRect(QPoint(inner.right() + 1, inner.top()), QSize(width, inner.height())),
                     colour);
}
