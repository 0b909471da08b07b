/*
 * Draws the bottom strip and turns taps, shortcut keys and a reader's presses into command() and
 * keyboardToggled(). The areas are worked out afresh from the strip's size, the screen's scale and
 * the current menu definition; painting, hit testing and the reader's parts share these
 * rectangles, so what is drawn is what is hit. setMenuBar() swaps the definition and refills the
 * pop-up, while m_down carries a held press between the mouse handlers and the painting. Opening
 * the pop-up blocks the caller until it closes.
 */
#include "shell/MenuStrip.h"

#include "platform/AppFonts.h"
#include "platform/DeviceScreen.h"

#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTimer>

namespace {
const QColor kStripColour(0xe9, 0xee, 0xf4);
const QColor kLineColour(0xa8, 0xb4, 0xc4);
const QColor kTextColour(0x1c, 0x40, 0x78);
const QColor kDownColour(0xc8, 0xd6, 0xe8);
// Unscaled lengths, multiplied by the screen's scale where they are used: at scale 2 the keyboard
// button is 72 wide.
constexpr int kTextCell = 14;
constexpr int kTextMargin = 6;
constexpr int kKeyboardWidth = 36;
} // namespace

CMenuStrip::CMenuStrip(QWidget* parent) : QWidget(parent) {
    CAccessibleParts::install();
    setObjectName(QStringLiteral("menuStrip"));
    setAccessibleName(QStringLiteral("Меню"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("menuPopup"));
}

void CMenuStrip::setMenuBar(const CMenuBarDef* menu) {
    // Only the pointer is kept, so the definition must stay alive until another call replaces it.
    m_menu = menu;
    m_popup->clear();
    if (m_menu) {
        for (const CMenuItem& item : m_menu->popup) {
            QAction* a = m_popup->addAction(item.text);
            const int id = item.id;
            connect(a, &QAction::triggered, this, [this, id] { emit command(id); });
        }
    }
    update();
    CAccessibleParts::notifyChanged(this);
}

void CMenuStrip::setKeyboardUp(bool up) {
    m_keyboardUp = up;
    update();
}

QRect CMenuStrip::menuRect() const {
    const int s = CDeviceScreen::scaleOf(this);
    return QRect(0, 0, 64 * s, height());
}

QFont CMenuStrip::textFont() const {
    return CAppFonts::tahoma(kTextCell * CDeviceScreen::scaleOf(this), true);
}

int CMenuStrip::textMargin() const {
    return kTextMargin * CDeviceScreen::scaleOf(this);
}

QRect CMenuStrip::centredKeyboard() const {
    const int s = CDeviceScreen::scaleOf(this);
    return QRect((width() - kKeyboardWidth * s) / 2, 0, kKeyboardWidth * s, height());
}

bool CMenuStrip::commandFitsRightOf(const QRect& keyboard) const {
    if (!m_menu || m_menu->command.id == 0)
        return true;
    // QRect::right() is the last column inside, hence the - 1. At scale 1 and width 240 the
    // centred button covers 102 to 137, which leaves 240 - 137 - 1 - 12 = 90 for the text. A wider
    // text moves the button to 64 and then has 128.
    const int room = width() - keyboard.right() - 1 - 2 * textMargin();
    return QFontMetrics(textFont()).horizontalAdvance(m_menu->command.text) <= room;
}

QRect CMenuStrip::keyboardRect() const {
    const QRect centred = centredKeyboard();
    if (commandFitsRightOf(centred))
        return centred;
    return QRect(menuRect().right() + 1, 0, centred.width(), height());
}

QRect CMenuStrip::commandRect() const {
    const int left = keyboardRect().right() + 1;
    return QRect(left, 0, width() - left, height());
}

void CMenuStrip::openMenu() {
    if (!m_menu || m_menu->popup.isEmpty())
        return;
    emit opening(m_popup);
    const QSize hint = m_popup->sizeHint();
    m_popup->exec(mapToGlobal(QPoint(0, -hint.height())));
}

void CMenuStrip::openMenuByKey() {
    if (!m_menu || m_menu->popup.isEmpty())
        return;
    // Opened from the keyboard, the menu starts on its first item, so that
    // Enter at once does something and the arrows show where they are.
    // Looked up once it is open: the page may have put items of its own first.
    QTimer::singleShot(0, m_popup, [popup = m_popup] {
        if (popup->isVisible() && !popup->activeAction())
            popup->setActiveAction(popup->actions().value(0));
    });
    openMenu();
}

void CMenuStrip::pressCommand() {
    if (m_menu && m_menu->command.id != 0)
        emit command(m_menu->command.id);
}

// Meant for one call per window: each call adds new shortcuts owned by the window, and two with
// the same keys are ambiguous to Qt, which then no longer emits activated().
void CMenuStrip::bindKeys(QWidget* window) {
    // The keypad's Enter is the same key to the user as Return.
    const QKeySequence commandKeys[] = {
        QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_Return),
        QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter)),
        QKeySequence(Qt::CTRL | Qt::Key_Enter)};
    for (const QKeySequence& seq : commandKeys) {
        auto* key = new QShortcut(seq, window);
        connect(key, &QShortcut::activated, this, &CMenuStrip::pressCommand);
    }
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), window);
    connect(menuKey, &QShortcut::activated, this, &CMenuStrip::openMenuByKey);
}

CMenuStrip::Part CMenuStrip::partAt(const QPoint& pos) const {
    if (m_menu && !m_menu->popup.isEmpty() && menuRect().contains(pos))
        return Menu;
    if (keyboardRect().contains(pos))
        return Keyboard;
    if (m_menu && m_menu->command.id != 0 && commandRect().contains(pos))
        return Command;
    return None;
}

void CMenuStrip::paintEvent(QPaintEvent*) {
    const int s = CDeviceScreen::scaleOf(this);
    QPainter p(this);
    // With WA_OpaquePaintEvent Qt clears nothing beforehand, so the whole area has to be filled
    // first.
    p.fillRect(rect(), kStripColour);
    p.setPen(QPen(kLineColour, s));
    p.drawLine(0, 0, width(), 0);
    p.setFont(textFont());
    // Starts one scaled line lower to spare the top border, and has to run before the part's text
    // or outline is drawn.
    const auto downFill = [&](Part part, const QRect& r) {
        if (m_down == part)
            p.fillRect(r.adjusted(0, s, 0, 0), kDownColour);
    };
    p.setPen(kTextColour);
    if (m_menu && !m_menu->popup.isEmpty()) {
        downFill(Menu, menuRect());
        p.drawText(menuRect(), Qt::AlignCenter, QStringLiteral("Меню"));
    }
    if (m_menu && m_menu->command.id != 0) {
        const QRect r = commandRect();
        downFill(Command, r);
        p.drawText(r.adjusted(textMargin(), 0, -textMargin(), 0), Qt::AlignVCenter | Qt::AlignRight,
                   m_menu->command.text);
    }
    // Keyboard button: a small key cap outline.
    const QRect k = keyboardRect();
    downFill(Keyboard, k);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF cap(k.center().x() - 11 * s + 0.5, k.center().y() - 7 * s + 0.5, 22 * s, 14 * s);
    p.setPen(QPen(kTextColour, s));
    p.setBrush(m_keyboardUp ? kDownColour : Qt::NoBrush);
    p.drawRoundedRect(cap, 2 * s, 2 * s);
    // In units of the 22 by 14 cap, the four keys start at 3, 7.5, 12 and 16.5 and the last ends
    // at 19, so 3 stays free on both sides. The rows start at 3 and 6.5, above the long key at 10.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col)
            p.fillRect(QRectF(cap.left() + (3 + col * 4.5) * s, cap.top() + (3 + row * 3.5) * s,
                              2.5 * s, 2 * s),
                       kTextColour);
    p.fillRect(QRectF(cap.left() + 6 * s, cap.top() + 10 * s, 10 * s, 1.5 * s), kTextColour);
}

void CMenuStrip::mousePressEvent(QMouseEvent* e) {
    m_down = partAt(e->position().toPoint());
    update();
    // openMenu() comes back after the pop-up has closed, so the button stays drawn as pressed
    // meanwhile. Clearing m_down here makes a later release do nothing.
    if (m_down == Menu) {
        openMenu();
        m_down = None;
        update();
    }
}

void CMenuStrip::mouseReleaseEvent(QMouseEvent* e) {
    // Cleared before any signal goes out, since a receiver may change the menu or run a loop of
    // its own. A release counts only on the part that was pressed, so sliding off cancels the tap.
    const Part was = m_down;
    m_down = None;
    update();
    if (was == None || partAt(e->position().toPoint()) != was)
        return;
    if (was == Keyboard)
        emit keyboardToggled();
    else if (was == Command && m_menu)
        emit command(m_menu->command.id);
}

// The keyboard is in the list even without a menu bar: it has index 1 after a menu, else 0. An
// index outside the list gives None, which accessiblePartCount() takes as the end.
CMenuStrip::Part CMenuStrip::shownPart(int index) const {
    QList<Part> shown;
    if (m_menu && !m_menu->popup.isEmpty())
        shown << Menu;
    shown << Keyboard;
    if (m_menu && m_menu->command.id != 0)
        shown << Command;
    return shown.value(index, None);
}

int CMenuStrip::accessiblePartCount() const {
    int n = 0;
    while (shownPart(n) != None)
        ++n;
    return n;
}

CAccessiblePart CMenuStrip::accessiblePart(int index) const {
    CAccessiblePart part;
    part.role = QAccessible::PushButton;
    auto* self = const_cast<CMenuStrip*>(this);
    switch (shownPart(index)) {
    case Menu:
        part.role = QAccessible::ButtonMenu;
        part.name = QStringLiteral("Меню");
        part.rect = menuRect();
        // A reader's press returns at once; the menu then runs its own loop.
        part.press = [self] { QTimer::singleShot(0, self, [self] { self->openMenuByKey(); }); };
        break;
    case Keyboard:
        part.name = QStringLiteral("Экранная клавиатура");
        part.rect = keyboardRect();
        part.state.checkable = true;
        part.state.checked = m_keyboardUp;
        part.press = [self] { emit self->keyboardToggled(); };
        break;
    case Command:
        part.name = m_menu->command.text;
        part.rect = commandRect();
        part.press = [self] { self->pressCommand(); };
        break;
    case None:
        break;
    }
    // An index past the end gives None, which equals m_down when nothing is held; the rectangle
    // test keeps that empty part from being reported as pressed.
    part.state.pressed = part.rect.isValid() && m_down == shownPart(index);
    return part;
}
