#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>
#include <functional>

class QWidget;

// One thing a widget paints itself that a user can read or act on: a row of
// the result list, a button of a strip, an entry of the card. Assistive
// technology meets it as a child of the widget.
struct CAccessiblePart {
    QAccessible::Role role = QAccessible::StaticText;
    QString name;
    QString description;
    QRect rect; // in the widget's co-ordinates
    QAccessible::State state;
    // What a press does; empty: the part only reads.
    std::function<void()> press;
};

// A widget that paints its own parts says what they are through this; the
// factory of CAccessibleParts gives it an interface whose children are its
// child widgets followed by its parts. Parts are asked for one by one, so a
// long list reads only the rows a reader visits.
class IAccessibleParts {
public:
    virtual ~IAccessibleParts() = default;
    virtual QAccessible::Role accessibleRole() const = 0;
    virtual int accessiblePartCount() const = 0;
    virtual CAccessiblePart accessiblePart(int index) const = 0;

protected:
    IAccessibleParts() = default;
    IAccessibleParts(const IAccessibleParts&) = default;
    IAccessibleParts& operator=(const IAccessibleParts&) = default;
};

namespace CAccessibleParts {
// Installs the factory once; every widget implementing IAccessibleParts
// calls it when it is made.
void install();
// The interface of a part (null when there is no such part or no
// interface for the widget).
QAccessibleInterface* partInterface(QWidget* widget, int index);
// The widget's own painting moved its focus or selection onto a part: the
// accessible focus follows while the keyboard focus is on the widget or on
// a parent handing it the keys.
void notifyFocus(QWidget* widget, int index);
// The parts' names or number changed.
void notifyChanged(QWidget* widget);
} // namespace CAccessibleParts
