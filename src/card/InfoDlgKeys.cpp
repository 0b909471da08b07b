// The card from the keyboard: the scrolling keys, and one Tab ring through
// everything on the card that acts, whether a button or a drawn link.
#include "card/InfoDlg.h"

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
bool isTab(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}
bool isBackwards(const QKeyEvent* key) {
    return key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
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

// In the order the keyboard visits them: the telephones' dial buttons, the
// web site, the e-mail, the rubrics with their sub-rubrics, the brands and
// keywords, the ratings, the map and the note. The organisation note's
// arrows come first, at the top of the sheet.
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
    for (int i = 0; i < m_minus.size(); ++i) {
        button(m_minus[i], m_sheet.minusRects().value(i));
        button(m_plus[i], m_sheet.plusRects().value(i));
    }
    button(m_map, m_sheet.mapRect());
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
    showSheetRect(stop.rect);
    if (stop.widget)
        stop.widget->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    else
        window()->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    update();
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
        const int entry = CGrButtonSpin::entryOf(button->id());
        if (entry < 0 || entry >= m_data.m_rubrics.size())
            return;
        const int rating = m_data.m_rubrics[entry].rating;
        const int next = CGrButtonSpin::stepped(rating, CGrButtonSpin::isPlus(button->id()));
        if (next != rating) {
            m_data.m_rubrics[entry].rating = next;
            m_ratingsChanged = true;
            update();
        }
        return;
    }
    onCommand(button->id());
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
    // keeps both for its text).
    auto* widget = qobject_cast<QWidget*>(watched);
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

// A dotted frame around whatever holds the keyboard focus, drawn on the
// sheet around buttons whose pictures have no focused look of their own.
void CInfoDlg::paintFocus(QPainter& painter) const {
    const QList<FocusStop> stops = focusStops();
    const int now = currentStop(stops);
    if (now < 0 || stops[now].widget == m_noteEdit)
        return;
    CScrolledSheet::paintFocusRing(
        painter, stops[now].rect.translated(0, sheetOffset()).adjusted(-1, -1, 0, 0));
}
