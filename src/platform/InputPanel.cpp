/*
 * Lays out, paints and works an on-screen keyboard. buildKeys turns the layout, the shift state
 * and the widget's size into the list m_keys, which painting and hit testing both read, so a
 * change of any of the three has to rebuild it. A mouse press only marks a key; the release over
 * the same key hands it to press, which either switches the panel's own state or sends key events
 * to the focused widget. Only an actual change of visibility in raisePanel or lowerPanel emits
 * upChanged.
 */
#include "platform/InputPanel.h"

#include "platform/AppFonts.h"
#include "platform/DeviceScreen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>

namespace {
// Codes the panel handles itself. They are negative, so they meet neither 0, which marks a text
// key, nor the positive Qt key codes.
constexpr int kShift = -1;
constexpr int kNextLayout = -2;
constexpr int kDigitsLayout = -3;

const QColor kPanelColour(0xd5, 0xdc, 0xe6);
const QColor kKeyColour(0xfb, 0xfc, 0xfe);
const QColor kSpecialColour(0xb9, 0xc5, 0xd6);
const QColor kDownColour(0x7f, 0xa4, 0xd6);
const QColor kTextColour(0x1c, 0x2c, 0x44);

QStringList rowsFor(CInputPanel::Layout layout) {
    switch (layout) {
    case CInputPanel::Russian:
        return {QStringLiteral("йцукенгшщзхъ"), QStringLiteral("фывапролджэ"),
                QStringLiteral("ячсмитьбюё")};
    case CInputPanel::Latin:
        return {QStringLiteral("qwertyuiop"), QStringLiteral("asdfghjkl"),
                QStringLiteral("zxcvbnm")};
    case CInputPanel::Digits:
        return {QStringLiteral("1234567890"), QStringLiteral("-/:;()&@\"'"),
                QStringLiteral(".,?!%*+")};
    }
    return {};
}
} // namespace

CInputPanel::CInputPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("inputPanel"));
    // A tap on the panel must leave the focus on the edited control, because press looks up its
    // target with focusWidget.
    setFocusPolicy(Qt::NoFocus);
    // With this attribute Qt does not clear the background first, so paintEvent has to fill the
    // whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

void CInputPanel::raisePanel() {
    if (isVisible())
        return;
    show();
    raise();
    emit upChanged(true);
}

void CInputPanel::lowerPanel() {
    if (!isVisible())
        return;
    hide();
    emit upChanged(false);
}

void CInputPanel::raiseForFocus() {
    if (m_opensOnFocus)
        raisePanel();
}

void CInputPanel::lowerForFocus() {
    if (m_opensOnFocus)
        lowerPanel();
}

bool CInputPanel::lacksHardwareKeyboard() {
    if (qEnvironmentVariableIntValue("ZORVIK_NO_KEYBOARD") == 1)
        return true;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("android") || platform == QLatin1String("ios");
}

void CInputPanel::toggle() {
    if (isVisible())
        lowerPanel();
    else
        raisePanel();
}

void CInputPanel::setLayout(Layout layout) {
    m_layout = layout;
    m_shift = false;
    buildKeys();
    update();
}

void CInputPanel::resizeEvent(QResizeEvent*) {
    buildKeys();
}

void CInputPanel::buildKeys() {
    m_keys.clear();
    const QStringList rows = rowsFor(m_layout);
    const int rowH = height() / 4;
    // Keys share the width of the longest row, so rows line up as on paper.
    int longest = 0;
    for (const QString& r : rows)
        longest = qMax(longest, static_cast<int>(r.size()));
    // The longest row sets the key width: 240 pixels and the 12 letters of the first Russian row
    // give 20. The last row fits with its two extra keys because its 10 letters make 12 as well; a
    // longer one would run past the edges.
    const int keyW = width() / qMax(longest, 1);
    for (int r = 0; r < rows.size(); ++r) {
        const QString& row = rows[r];
        const bool last = r == rows.size() - 1;
        const int extra = last ? 2 : 0; // shift and Backspace flank the last row
        const int rowW = (row.size() + extra) * keyW;
        int x = (width() - rowW) / 2;
        const int y = r * rowH;
        if (last && m_layout != Digits) {
            m_keys.push_back({QRect(x, y, keyW, rowH), QStringLiteral("⇧"), kShift});
            x += keyW;
        } else if (last) {
            // Digits have no shift; the empty cell keeps the row's centring, which counted two
            // extra keys.
            x += keyW;
        }
        for (const QChar c : row) {
            const QString t = m_shift ? QString(c).toUpper() : QString(c);
            m_keys.push_back({QRect(x, y, keyW, rowH), t, 0});
            x += keyW;
        }
        if (last)
            m_keys.push_back({QRect(x, y, keyW, rowH), QStringLiteral("⌫"), Qt::Key_Backspace});
    }
    // Bottom row: layout keys, space, Enter.
    const int y = 3 * rowH;
    // Takes what the division by four left over: at a height of 82 the rows are 20 high and this
    // one 22.
    const int h = height() - y;
    const int w = width();
    const int unit = w / 8;
    m_keys.push_back({QRect(0, y, unit, h),
                      m_layout == Latin ? QStringLiteral("РУ") : QStringLiteral("EN"),
                      kNextLayout});
    m_keys.push_back({QRect(unit, y, unit, h),
                      m_layout == Digits ? QStringLiteral("абв") : QStringLiteral("123"),
                      kDigitsLayout});
    m_keys.push_back({QRect(2 * unit, y, 4 * unit, h), QStringLiteral(" "), 0});
    // Enter takes the rest of the width, so no strip is left at the right: at 250 pixels the unit
    // is 31 and Enter gets 64.
    m_keys.push_back({QRect(6 * unit, y, w - 6 * unit, h), QStringLiteral("↵"), Qt::Key_Return});
}

const CInputPanel::Key* CInputPanel::keyAt(const QPoint& pos) const {
    for (const Key& k : m_keys)
        if (k.rect.contains(pos))
            return &k;
    return nullptr;
}

void CInputPanel::paintEvent(QPaintEvent*) {
    const int s = CDeviceScreen::scaleOf(this);
    QPainter p(this);
    p.fillRect(rect(), kPanelColour);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(CAppFonts::tahoma(11 * s));
    for (int i = 0; i < m_keys.size(); ++i) {
        const Key& k = m_keys[i];
        const QRectF r = QRectF(k.rect).adjusted(s, s, -s, -s);
        const QColor fill = i == m_down                                     ? kDownColour
                            : (k.code != 0 || k.text == QLatin1String(" ")) ? kSpecialColour
                                                                            : kKeyColour;
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(r, 2 * s, 2 * s);
        p.setPen(kTextColour);
        p.drawText(r, Qt::AlignCenter, k.text);
    }
}

void CInputPanel::mousePressEvent(QMouseEvent* e) {
    const Key* k = keyAt(e->position().toPoint());
    // Kept as an index, since a pointer would dangle once buildKeys refills the list.
    m_down = k ? static_cast<int>(k - m_keys.constData()) : -1;
    update();
}

void CInputPanel::mouseReleaseEvent(QMouseEvent* e) {
    const int down = m_down;
    m_down = -1;
    update();
    const Key* k = keyAt(e->position().toPoint());
    if (!k || static_cast<int>(k - m_keys.constData()) != down)
        return;
    press(*k);
}

void CInputPanel::press(const Key& key) {
    if (key.code == kShift) {
        m_shift = !m_shift;
        buildKeys();
        update();
        return;
    }
    if (key.code == kNextLayout) {
        // setLayout rebuilds m_keys, and key refers into that list, so nothing may read key after
        // this call.
        setLayout(m_layout == Latin ? Russian : Latin);
        return;
    }
    if (key.code == kDigitsLayout) {
        setLayout(m_layout == Digits ? Russian : Digits);
        return;
    }
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return;
    // Letters, digits and space go out as Key_unknown, so the receiver has to take them from the
    // event's text.
    const Qt::Key code = key.code ? static_cast<Qt::Key>(key.code) : Qt::Key_unknown;
    const QString text = key.code == Qt::Key_Backspace ? QString()
                         : key.code == Qt::Key_Return  ? QStringLiteral("\r")
                                                       : key.text;
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
    // Shift holds for one key sent; with nothing focused the early return leaves it on.
    if (m_shift) {
        m_shift = false;
        buildKeys();
        update();
    }
}
