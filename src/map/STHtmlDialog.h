#pragma once

#include "map/HtmlView.h"
#include "map/MapLayout.h"

#include "shell/DeviceDialog.h"

#include <QPointer>
#include <QScrollArea>
#include <QUrl>

// A dialog with an HTML viewer: a derived dialog shows a text in it and then
// has it load an address into the same area. The dialog covers the device
// screen under a title strip whose OK button accepts it; the controls stand
// in the client area below the strip and follow the screen when it turns.
class CSTHtmlDialog : public CDeviceDialog {
    Q_OBJECT
public:
    CSTHtmlDialog(int resourceId, QWidget* deviceScreen);
    ~CSTHtmlDialog() override;

    int resourceId() const { return m_resourceId; }
    // The platform's part of the dialog's initialisation, then the viewer.
    // False when the dialog has already ended and is not to be shown.
    virtual bool initDialog();
    // Makes the viewer in the viewer area of the current layout.
    virtual void createViewer();

    // Empties the viewer, shows the loading text and loads the address.
    void setContentAndNavigate(const QUrl& url);
    void moveViewer(const QRect& rect);

    CHtmlView* viewer() const { return m_viewer; }
    // The viewer's window: it scrolls a picture larger than itself.
    QScrollArea* viewerFrame() const { return m_frame; }
    QWidget* client() const { return m_client; }
    // Orientation of the client area.
    bool clientIsLandscape() const;

protected:
    // The viewer area of the current layout.
    virtual QRect viewerArea() const;

    void screenFollowed() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOutFrame();

    int m_resourceId;
    QWidget* m_client = nullptr;
    QPointer<QScrollArea> m_frame;
    QPointer<CHtmlView> m_viewer;
};
