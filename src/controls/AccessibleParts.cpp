/*
 * Gives assistive technology a child for each part a widget paints itself. Once install() has run,
 * factory() wraps a widget that implements IAccessibleParts in a CWidgetWithParts, which makes a
 * CPartInterface for a part when it is first asked for and keeps it by index. A part's interface
 * passes each question through its owner to the widget, so answers follow the widget's present
 * state. notifyFocus() and notifyChanged() send the events that make a reader ask again.
 */
#include "controls/AccessibleParts.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {

class CWidgetWithParts;

// A part's interface holds only its index; what it says is asked of the
// widget each time, so it never speaks of a row that has gone.
class CPartInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // owner is a plain pointer; it stays good because the owner's destructor deletes its parts'
    // interfaces.
    CPartInterface(CWidgetWithParts* owner, int index) : m_owner(owner), m_index(index) {}

    bool isValid() const override;
    // A part is no QObject, so events about it have to be made from its interface.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return part().role; }
    QAccessible::State state() const override;
    // The action interface is offered only while the part has a press, so a part that only reads
    // shows no action.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface && part().press
                   ? static_cast<QAccessibleActionInterface*>(this)
                   : nullptr;
    }

    QStringList actionNames() const override {
        return part().press ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        // The part is held by value while its press runs, so the press may change the widget's
        // rows without destroying the function being called.
        const CAccessiblePart p = part();
        if (name == pressAction() && p.press)
            p.press();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int index() const { return m_index; }

private:
    CAccessiblePart part() const;

    CWidgetWithParts* m_owner;
    int m_index;
};

class CWidgetWithParts : public QAccessibleWidget {
public:
    CWidgetWithParts(QWidget* w, IAccessibleParts* parts)
        : QAccessibleWidget(w, parts->accessibleRole()), m_parts(parts) {}
    // The interfaces were registered with QAccessible, which owns them from then on, so they are
    // deleted through it by id and not with delete.
    ~CWidgetWithParts() override {
        for (CPartInterface* kid : std::as_const(m_kids))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(kid));
    }

    IAccessibleParts* parts() const { return m_parts; }
    // isValid() comes first: m_parts points into the widget and must not be followed once the
    // widget is gone.
    int partCount() const { return isValid() ? m_parts->accessiblePartCount() : 0; }
    // An index out of range gives an empty part: static text with no name, no rectangle and no
    // press.
    CAccessiblePart part(int index) const {
        return index >= 0 && index < partCount() ? m_parts->accessiblePart(index)
                                                 : CAccessiblePart{};
    }

    // Returns the same interface for an index each time, so a reader's hold on a part stays good
    // between questions. Null when the index is outside the present parts.
    CPartInterface* kid(int index) const {
        if (index < 0 || index >= partCount())
            return nullptr;
        CPartInterface*& kid = m_kids[index];
        if (!kid) {
            kid = new CPartInterface(const_cast<CWidgetWithParts*>(this), index);
            QAccessible::registerAccessibleInterface(kid);
        }
        return kid;
    }

    int childCount() const override { return QAccessibleWidget::childCount() + partCount(); }
    // Child widgets come first, then the parts: with 2 child widgets and 5 parts, child(4) is part
    // 2. indexOfChild() has to keep the same order.
    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        return index < widgets ? QAccessibleWidget::child(index) : kid(index - widgets);
    }
    // Only interfaces already handed out can be asked about, so the search through m_kids is
    // enough. One whose row has gone gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (auto it = m_kids.cbegin(); it != m_kids.cend(); ++it)
            if (it.value() == child)
                return it.key() < partCount() ? QAccessibleWidget::childCount() + it.key() : -1;
        return QAccessibleWidget::indexOfChild(child);
    }
    // x and y are screen co-ordinates while the parts' rectangles are in the widget's. Where a
    // part and a child widget overlap, the part is returned.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < partCount(); ++i)
            if (part(i).rect.contains(local))
                return kid(i);
        return QAccessibleWidget::childAt(x, y);
    }
    QAccessibleInterface* focusChild() const override {
        for (int i = 0; i < partCount(); ++i)
            if (part(i).state.focused)
                return kid(i);
        return QAccessibleWidget::focusChild();
    }

private:
    IAccessibleParts* m_parts;
    // Mutable because child() and its like are const and yet make interfaces on first use.
    mutable QHash<int, CPartInterface*> m_kids;
};

// An interface outlives its row when the list shrinks: with 3 parts left, the one for index 5 is
// kept but reports itself invalid.
bool CPartInterface::isValid() const {
    return m_owner->isValid() && m_index < m_owner->partCount();
}

QWindow* CPartInterface::window() const {
    return m_owner->window();
}

QAccessibleInterface* CPartInterface::parent() const {
    return m_owner;
}

CAccessiblePart CPartInterface::part() const {
    return m_owner->part(m_index);
}

QString CPartInterface::text(QAccessible::Text t) const {
    const CAccessiblePart p = part();
    if (t == QAccessible::Name)
        return p.name;
    if (t == QAccessible::Description)
        return p.description;
    return {};
}

// Moves the rectangle to screen co-ordinates: a part at (0, 20) in a widget whose corner is at
// (10, 50) on the screen is reported at (10, 70). The size is unchanged.
QRect CPartInterface::rect() const {
    const auto* w = qobject_cast<const QWidget*>(m_owner->object());
    const QRect r = part().rect;
    return w && r.isValid() ? QRect(w->mapToGlobal(r.topLeft()), r.size()) : QRect();
}

QAccessible::State CPartInterface::state() const {
    const CAccessiblePart p = part();
    QAccessible::State s = p.state;
    const auto* w = qobject_cast<const QWidget*>(m_owner->object());
    // A part scrolled out of its widget is there but not on the screen.
    if (w && !p.rect.intersects(w->rect()))
        s.offscreen = s.invisible = true;
    if (p.press)
        s.focusable = true;
    return s;
}

// IAccessibleParts is no QObject class, so it takes a dynamic_cast to find it. Null leaves the
// object to Qt's other factories.
QAccessibleInterface* factory(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    auto* parts = dynamic_cast<IAccessibleParts*>(object);
    return w && parts ? new CWidgetWithParts(w, parts) : nullptr;
}

// The widget may have another kind of interface or none; the cast gives null in both cases.
CWidgetWithParts* withParts(QWidget* widget) {
    return widget ? dynamic_cast<CWidgetWithParts*>(QAccessible::queryAccessibleInterface(widget))
                  : nullptr;
}

} // namespace

namespace CAccessibleParts {

void install() {
    static bool installed = false;
    if (installed)
        return;
    // A second call must not add the factory to Qt's list again.
    installed = true;
    QAccessible::installFactory(factory);
}

QAccessibleInterface* partInterface(QWidget* widget, int index) {
    CWidgetWithParts* iface = withParts(widget);
    return iface ? iface->kid(index) : nullptr;
}

void notifyFocus(QWidget* widget, int index) {
    if (!widget)
        return;
    // The focus is on the widget or on the page that holds it and hands it
    // the keys, whether or not the platform has made the window active yet.
    const QWidget* holder = widget->window()->focusWidget();
    if (holder != widget && !(holder && holder->isAncestorOf(widget)))
        return;
    if (QAccessibleInterface* kid = partInterface(widget, index)) {
        // Both events are made from the part's interface, so they name the part and not the whole
        // widget: first the focus, then the selection.
        QAccessibleEvent focus(kid, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
        QAccessibleEvent selected(kid, QAccessible::Selection);
        QAccessible::updateAccessibility(&selected);
    }
}

void notifyChanged(QWidget* widget) {
    if (!widget)
        return;
    // The reorder event names the widget itself, whose children are then to be read anew.
    QAccessibleEvent changed(widget, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&changed);
}

} // namespace CAccessibleParts
