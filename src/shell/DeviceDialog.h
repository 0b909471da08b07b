#pragma once

#include "platform/Display.h"

#include <QDialog>
#include <QPointer>

class CTitleStrip;

// A dialog that covers the device screen, as the handheld's full-screen
// dialogs do: a title strip whose OK button accepts it, the rest for the
// dialog's own drawing and controls. It follows the screen when the device
// turns or the window moves.
class CDeviceDialog : public QDialog {
    Q_OBJECT
public:
    // deviceScreen: the main window's screen, which the dialog covers.
    explicit CDeviceDialog(QWidget* deviceScreen);
    ~CDeviceDialog() override;

    CTitleStrip* titleStrip() const { return m_title; }
    QWidget* deviceScreen() const { return m_screen; }
    // The device the dialog covers: its scale, orientation and place.
    CDeviceMetrics deviceMetrics() const;
    int scale() const { return deviceMetrics().scale; }

protected:
    // Takes the screen's place; a derived dialog calls it once it is built.
    void followScreen();
    // The dialog has just followed the screen.
    virtual void screenFollowed();

    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_screen;
    CTitleStrip* m_title = nullptr;
};
