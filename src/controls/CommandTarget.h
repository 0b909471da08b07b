#pragma once

// Whatever owns a control's window and takes its commands: a button's click
// goes to the widget it sits on, as a button's command goes to its parent
// window on the handheld.
class ICommandTarget {
public:
    virtual ~ICommandTarget() = default;
    virtual void onControlCommand(int id) = 0;
};
