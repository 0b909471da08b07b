#pragma once

class CDatabase;
class CInputPanel;
class QString;
class QWidget;

// What a page needs from the window it is shown in: the database session,
// the device's orientation and scale, the device screen that dialogs cover,
// the on-screen keyboard, and the title and menu strips around it.
class IPageHost {
public:
    virtual ~IPageHost() = default;

    virtual CDatabase& db() const = 0;
    virtual bool isLandscape() const = 0;
    virtual int scale() const = 0;
    virtual QWidget* deviceScreen() const = 0;
    virtual CInputPanel* inputPanel() const = 0;

    virtual void setTitle(const QString& title) = 0;
    virtual void showOkButton(bool show) = 0;
    // Loads a menu bar by its id; an unknown id leaves the page without one.
    virtual void loadMenuBar(int menuId) = 0;
};
