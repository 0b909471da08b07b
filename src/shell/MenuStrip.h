#pragma once

#include "controls/AccessibleParts.h"
#include "shell/MenuBars.h"

#include <QFont>
#include <QWidget>

class QMenu;

// The strip at the bottom of the device screen: the pop-up "Меню" at the
// left edge, the on-screen keyboard button in the middle and the page's one
// command at the right edge. A reader meets the three as buttons.
class CMenuStrip : public QWidget, public IAccessibleParts {
    Q_OBJECT
public:
    explicit CMenuStrip(QWidget* parent);

    // nullptr: no menu bar.
    void setMenuBar(const CMenuBarDef* menu);
    const CMenuBarDef* menuBar() const { return m_menu; }
    void setKeyboardUp(bool up);

    QRect menuRect() const;
    // Centred, unless the page's command needs the room to its right: then
    // it moves next to "Меню". The two tap areas never overlap.
    QRect keyboardRect() const;
    // From the keyboard button to the right edge.
    QRect commandRect() const;
    // The strip's text font and the margin its texts keep from the edges.
    QFont textFont() const;
    int textMargin() const;
    // Opens the pop-up above the strip; returns when it closes.
    void openMenu();
    // The same from the keyboard (F10): the first item is the current one.
    void openMenuByKey();
    // The right soft key pressed from the keyboard (F2, Ctrl+Return): the
    // page's one command, whatever it says; nothing where the page has none.
    void pressCommand();
    // The soft keys' keyboard keys, answered wherever the focus is inside
    // window: F10 for "Меню", F2 and Ctrl+Return for the right soft key.
    void bindKeys(QWidget* window);
    QMenu* popup() const { return m_popup; }

    // The buttons the strip shows, in their order from the left: "Меню"
    // (when the page has a menu), the keyboard, the page's command (when
    // it has one).
    QAccessible::Role accessibleRole() const override { return QAccessible::ToolBar; }
    int accessiblePartCount() const override;
    CAccessiblePart accessiblePart(int index) const override;

signals:
    void command(int id);
    void keyboardToggled();
    // The pop-up is about to open: the page shown may put items of its
    // own into it, before it is measured and placed.
    void opening(QMenu* popup);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect centredKeyboard() const;
    bool commandFitsRightOf(const QRect& keyboard) const;

    enum Part { None, Menu, Keyboard, Command };
    Part partAt(const QPoint& pos) const;
    Part shownPart(int index) const;

    const CMenuBarDef* m_menu = nullptr;
    QMenu* m_popup = nullptr;
    Part m_down = None;
    bool m_keyboardUp = false;
};
