#pragma once

#include "platform/Display.h"

class CDatabase;
class CInputPanel;
class CListModel;
class CSizeW;
class QString;
class QWidget;

// What a page needs from the window it is shown in: the database session,
// the settings, the list that is shown, the device's orientation and scale,
// the device screen that dialogs cover, the on-screen keyboard, and the
// title and menu strips around it. Pages take these from here alone.
class IPageHost {
public:
    virtual ~IPageHost() = default;

    virtual CDatabase& db() const = 0;
    // The settings the pages read and the settings dialog writes.
    virtual CSizeW& settings() const = 0;
    // The list page's state and rows.
    virtual CListModel& listModel() const = 0;
    // The device: scale, orientation and where its screen is.
    virtual CDeviceMetrics metrics() const = 0;
    bool isLandscape() const { return metrics().landscape; }
    int scale() const { return metrics().scale; }
    // The screen that dialogs cover.
    virtual QWidget* deviceScreen() const = 0;
    virtual CInputPanel* inputPanel() const = 0;

    virtual void setTitle(const QString& title) = 0;
    virtual void showOkButton(bool show) = 0;
    // Loads a menu bar by its id; an unknown id leaves the page without one.
    virtual void loadMenuBar(int menuId) = 0;
};
