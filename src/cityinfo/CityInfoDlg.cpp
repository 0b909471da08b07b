/*
 * Runs the city information page: reads the services, lays them out as a scrolled sheet and keeps
 * one real button widget over the sheet for each telephone. Creation, and later each change of
 * orientation, sets the layout first, then loads entries and buttons, then sets up scrolling,
 * since each step uses the result of the one before. Scrolling moves the buttons and repaints, so
 * widgets and drawn text stay together. Keys reach the page through an event filter on the window
 * and on every dial button. Taps and keys both end in dial(), which looks the number up by entry
 * and telephone index.
 */
#include "cityinfo/CityInfoDlg.h"

#include "cardmodel/CityServices.h"
#include "cityinfo/CityInfoData.h"
#include "cityinfo/CityInfoIds.h"
#include "controls/GrButtonPhone.h"
#include "platform/Display.h"
#include "platform/Launcher.h"
#include "shell/CommandIds.h"
#include "shell/PageHost.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

using namespace CityInfoIds;

namespace {
constexpr int kDialFrames = 2; // normal, pressed
}

CCityInfoDlg::CCityInfoDlg(IPageHost& host, INavigator& navigator, QObject* parent)
    : CPage(host, navigator, QStringLiteral("cityInfoPage"), parent) {
    // The sheet is painted but the dial buttons are widgets, so each scroll has to move them as
    // well as repaint.
    connect(&m_scroller, &CScrolledSheet::scrolled, this, [this] {
        placeButtons();
        update();
    });
}

// --- creation and loading ------------------------------------------------------

void CCityInfoDlg::onCreate() {
    setUp();
}

CPage::Chrome CCityInfoDlg::chrome() const {
    return {CommandIds::kMenuCityInfo, QStringLiteral("Общегородская информация"), true};
}

void CCityInfoDlg::onDestroy() {
    // The buttons and the scroll bar go with the window.
    m_dial.clear();
    // From here paint(), resized(), wheel() and keyPress() do nothing with the sheet, and the
    // event filter hands everything to CPage, until setUp() runs again.
    m_set = false;
}

void CCityInfoDlg::setUp() {
    m_landscape = CDisplay::isLandscape(window()->size());
    // The layout comes first: the bar's place, the wrap width and the button sizes are all taken
    // from it.
    m_sheet.setLayout(CCityInfoLayout::make(host().scale(), m_landscape));
    QScrollBar* bar = m_scroller.createBar(window(), QStringLiteral("cityInfoScroll"));
    bar->setGeometry(m_sheet.layout().scrollBar);
    bar->show();
    window()->installEventFilter(this);
    m_set = true;
    load();
    setUpScroll();
}

// Replaces the entries and the buttons together, because dialButton(), placeButtons() and dial()
// rely on m_dial and m_entries having the same indices. After a failed read both are empty and
// only the notice remains.
void CCityInfoDlg::load() {
    for (const auto& buttons : std::as_const(m_dial))
        for (const QPointer<CGrButtonPhone>& b : buttons)
            if (b) {
                // deleteLater() destroys the button only once control is back in the event loop,
                // so it is hidden now to keep it from showing among the new ones.
                b->hide();
                b->deleteLater();
            }
    m_dial.clear();

    const QFontMetrics metrics(m_sheet.font());
    CDbStatus read;
    m_entries = CCityInfoData::load(host().db(), m_sheet.layout().wrapWidth,
                                    CHyphenWrap::fontMeasure(metrics), &read);
    // A list read in part would show services without the numbers that
    // failed to come: the page says it was not read instead.
    if (!read.ok())
        m_entries.clear();
    m_notice = !read.ok()            ? CCityServices::notRead(read)
               : m_entries.isEmpty() ? CCityServices::nothingToShow()
                                     : QString();
    m_dialling = CCityDialling::read(host().db());

    const CCityInfoLayout& l = m_sheet.layout();
    for (int k = 0; k < m_entries.size(); ++k) {
        QList<QPointer<CGrButtonPhone>> buttons;
        for (int h = 0; h < m_entries[k].phones.size(); ++h) {
            auto* b = new CGrButtonPhone(QString(), QRect(0, 0, l.dialWidth, l.dialHeight),
                                         window(), IDC_CITY_DIAL_BASE + k + h);
            b->setObjectName(QStringLiteral("cityDial%1_%2").arg(k).arg(h));
            b->setPictureStrip(l.dialPicture, kDialFrames, l.s);
            b->setOptions(CGrButton::Option::SizeToFrame, CGrButton::Option::SizeToFrame);
            // These indices come back as group() and item(), and they are how the key handling and
            // reveal() find the button's entry and telephone.
            b->setItemIndices(k, h);
            b->setAccessibleName(QStringLiteral("Позвонить ") + m_entries[k].name);
            b->setAccessibleDescription(m_entries[k].phones[h].number);
            b->setDialHook([this](int group, int item) { dial(group, item); });
            b->installEventFilter(this);
            b->show();
            buttons << b;
        }
        m_dial << buttons;
    }
    placeButtons();
}

CGrButtonPhone* CCityInfoDlg::dialButton(int entry, int phone) const {
    if (entry < 0 || entry >= m_dial.size() || phone < 0 || phone >= m_dial[entry].size())
        return nullptr;
    return m_dial[entry][phone];
}

// Button geometry is in window pixels with the scroll offset already taken off. At scale 1 and
// position 20 the first entry's top is -20, so its first button sits at y = -20 + 8 = -12, partly
// above the window.
void CCityInfoDlg::placeButtons() {
    const QList<int> tops = m_sheet.entryTops(m_entries, m_scroller.position());
    for (int k = 0; k < m_dial.size() && k < tops.size(); ++k)
        for (int h = 0; h < m_dial[k].size(); ++h)
            if (m_dial[k][h])
                m_dial[k][h]->setGeometry(m_sheet.dialRect(tops[k], h));
}

// --- turning -----------------------------------------------------------------

void CCityInfoDlg::resized() {
    // A resize that keeps the orientation only repaints; the entries are not read again.
    if (m_set && CDisplay::isLandscape(window()->size()) != m_landscape)
        applyTurn(!m_landscape);
    update();
}

void CCityInfoDlg::applyTurn(bool landscape) {
    m_sheet.setLayout(CCityInfoLayout::make(host().scale(), landscape));
    // Names have to be wrapped again for the new width, and the buttons made with the new size and
    // picture.
    load();
    if (QScrollBar* bar = m_scroller.bar())
        bar->setGeometry(m_sheet.layout().scrollBar);
    m_landscape = landscape;
    setUpScroll();
}

// --- drawing -----------------------------------------------------------------

void CCityInfoDlg::paint(QPainter& painter) {
    if (!m_set)
        return;
    // Checked here as well as in resized(), so that a paint arriving with the old orientation
    // still in place turns the page before drawing.
    if (CDisplay::isLandscape(window()->size()) != m_landscape)
        applyTurn(!m_landscape);
    if (!m_notice.isEmpty())
        m_sheet.paintNotice(painter, m_notice);
    else
        m_sheet.paint(painter, m_entries, m_scroller.position());
    // The dial pictures have no focused look of their own.
    if (const CGrButtonPhone* b = focusedDial())
        CScrolledSheet::paintFocusRing(painter, b->geometry().adjusted(-1, -1, 0, 0));
}

// --- scrolling ---------------------------------------------------------------

void CCityInfoDlg::setUpScroll() {
    const int total = m_sheet.totalHeight(m_entries);
    const int page = m_sheet.layout().scrollPage;
    const bool fits = total <= page;
    // The total and page are handed over first, so that lastPosition() in the second call is asked
    // after the new extents are set.
    m_scroller.reset(total, page, m_scroller.position());
    // A shorter sheet after a reload or a turn cannot leave the view past
    // its end: the bar could not show such a position.
    m_scroller.reset(total, page,
                     fits ? 0 : std::clamp(m_scroller.position(), 0, m_scroller.lastPosition()));
    m_scroller.setStill(fits);
    if (QScrollBar* bar = m_scroller.bar()) {
        m_scroller.showOnBar(bar->geometry());
        // A sheet that fits the page has nothing to scroll and shows no bar.
        bar->setVisible(!fits);
    }
    placeButtons();
    update();
}

void CCityInfoDlg::wheel(QWheelEvent* event) {
    if (m_set)
        m_scroller.wheel(event);
}

// --- keys --------------------------------------------------------------------

namespace {
bool plainKey(const QKeyEvent* key) {
    // Shift is let through on purpose: Shift+Tab has to count as a plain key.
    return !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}
bool isTab(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && plainKey(key);
}
bool isActivation(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
           key->key() == Qt::Key_Space;
}
} // namespace

// Also called from eventFilter() for a focused dial button. While a notice stands in for the
// entries no key scrolls.
bool CCityInfoDlg::keyPress(QKeyEvent* event) {
    return m_set && m_notice.isEmpty() && plainKey(event) && m_scroller.key(event->key());
}

CGrButtonPhone* CCityInfoDlg::focusedDial() const {
    const QWidget* focus = QApplication::focusWidget();
    for (const auto& buttons : m_dial)
        for (const QPointer<CGrButtonPhone>& b : buttons)
            if (b && b == focus)
                return b;
    return nullptr;
}

// Watches the window and every dial button. Returning true swallows the event; false lets it go on
// to the watched object.
bool CCityInfoDlg::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (!m_set || !window())
        return CPage::eventFilter(watched, event);
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        update(); // the focus ring moves
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyPress && isTab(key) && !m_dial.isEmpty()) {
        // Shift+Tab may arrive as Backtab or as Tab with Shift held; both go backwards.
        moveFocus(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
        return true;
    }
    auto* button = qobject_cast<CGrButtonPhone*>(watched);
    if (!button)
        return false;
    // A dial button dials at once on Enter or Space, as the pen's tap does;
    // the scrolling keys scroll the sheet under it.
    if (isActivation(key)) {
        // Only the first press dials, so holding the key down does not call again. Repeats and the
        // release are swallowed too, which keeps the button's own key handling from seeing any
        // part of the stroke.
        if (type == QEvent::KeyPress && !key->isAutoRepeat())
            dial(button->group(), button->item());
        return true;
    }
    // A key that did not scroll, and every other release, goes on to the button.
    return type == QEvent::KeyPress && keyPress(key);
}

// Service by service, each service's telephones in their order.
void CCityInfoDlg::moveFocus(bool forward) {
    QList<CGrButtonPhone*> order;
    for (const auto& buttons : std::as_const(m_dial))
        for (const QPointer<CGrButtonPhone>& b : buttons)
            if (b)
                order << b;
    if (order.isEmpty())
        return;
    const int n = static_cast<int>(order.size());
    const int now = static_cast<int>(order.indexOf(focusedDial()));
    // With no dial button focused, indexOf() gives -1 and the round starts at the first or the
    // last button. Otherwise it wraps: of 3 buttons, going back from 0 gives (0 + 2) % 3 = 2.
    // Adding n - 1 instead of subtracting 1 keeps the remainder from going negative.
    const int next = now < 0 ? (forward ? 0 : n - 1) : (now + (forward ? 1 : n - 1)) % n;
    reveal(order[next]);
    order[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    update();
}

// Scrolls as little as it takes to show the button's service whole, with its
// name, or at least the button's own telephone line.
void CCityInfoDlg::reveal(const CGrButtonPhone* button) {
    const int position = m_scroller.position();
    const CCityInfoLayout& l = m_sheet.layout();
    // Adding the position turns window pixels back into sheet pixels. Taking dialTop off the top
    // reaches the top of the telephone's line, and half a margin is added below.
    QRect onSheet =
        button->geometry().translated(0, position).adjusted(0, -l.dialTop, 0, l.margin / 2);
    const int entry = button->group();
    const QList<int> tops = m_sheet.entryTops(m_entries, 0);
    if (entry >= 0 && entry < tops.size()) {
        const QRect whole(0, tops[entry], l.right, m_sheet.entryHeight(m_entries[entry]));
        // An entry taller than the page cannot be shown whole, so then only the telephone's line
        // is asked for.
        if (whole.height() <= l.scrollPage)
            onSheet = onSheet.united(whole);
    }
    m_scroller.reveal(onSheet, position, l.scrollPage);
}

// --- commands ----------------------------------------------------------------

bool CCityInfoDlg::onCommand(int id) {
    // A dial button's own command: the dialling follows from the button,
    // which knows its entry and telephone.
    return id >= IDC_CITY_DIAL_BASE && id <= IDC_CITY_DIAL_LAST;
}

void CCityInfoDlg::dial(int entry, int phone) {
    // The indices may come from any caller, so one outside the current entries is ignored.
    if (entry < 0 || entry >= m_entries.size() || phone < 0 ||
        phone >= m_entries[entry].phones.size())
        return;
    CLauncher::dial(window(),
                    CCityInfoData::dialUrl(m_entries[entry].phones[phone].number, m_dialling));
}
