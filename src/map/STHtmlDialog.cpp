/*
 * Stacks a title strip over a white client area and puts a scrolling viewer in the client. The
 * constructor makes the client, and initDialog() later makes the viewer from the client's size at
 * that moment. Until then m_frame and m_viewer are null, and the calls that fill or move the
 * viewer do nothing. Later resizes refit the strip and client here, while the viewer's frame moves
 * through moveViewer().
 */
#include "map/STHtmlDialog.h"

#include "map/HtmlView.h"
#include "map/MapIds.h"
#include "map/MapTexts.h"
#include "platform/Display.h"
#include "shell/TitleStrip.h"

#include <QEvent>
#include <QScrollArea>

CSTHtmlDialog::CSTHtmlDialog(int resourceId, QWidget* deviceScreen)
    : CDeviceDialog(deviceScreen), m_resourceId(resourceId) {
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("htmlDialogClient"));
    m_client->setAutoFillBackground(true);
    QPalette pal = m_client->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_client->setPalette(pal);
    followScreen();
}

CSTHtmlDialog::~CSTHtmlDialog() = default;

void CSTHtmlDialog::screenFollowed() {
    if (!deviceScreen())
        resize(deviceMetrics().screenSize());
    // A dialog not shown yet gets its resize event only when it is shown;
    // the viewer is made before that, in the client area's final size.
    layOutFrame();
}

// Needs m_client, so the constructor makes it before followScreen(). A dialog lower than the strip
// gives the client height 0, not a negative one.
void CSTHtmlDialog::layOutFrame() {
    const int strip = deviceMetrics().stripHeight();
    titleStrip()->setGeometry(0, 0, width(), strip);
    m_client->setGeometry(0, strip, width(), qMax(0, height() - strip));
}

void CSTHtmlDialog::resizeEvent(QResizeEvent* event) {
    CDeviceDialog::resizeEvent(event);
    layOutFrame();
}

// Judged without the strip: a nearly square dialog may be portrait while its client is landscape.
bool CSTHtmlDialog::clientIsLandscape() const {
    return CDisplay::isLandscape(m_client->size());
}

bool CSTHtmlDialog::initDialog() {
    titleStrip()->setTitle(windowTitle());
    createViewer();
    return true;
}

QRect CSTHtmlDialog::viewerArea() const {
    return CMapLayout::make(scale(), clientIsLandscape()).viewer;
}

void CSTHtmlDialog::createViewer() {
    const QRect area = viewerArea();
    m_frame = new QScrollArea(m_client);
    m_frame->setObjectName(QStringLiteral("htmlViewFrame"));
    m_frame->setFrameShape(QFrame::NoFrame);
    // Texts wrap to the frame's width; a picture keeps its size and scrolls.
    m_frame->setWidgetResizable(true);
    // QRect's bottom() is the last row inside, hence the + 1: rows 0 to 234 make a height of 235.
    m_frame->setGeometry(0, area.top(), m_client->width(), area.bottom() + 1);
    m_viewer = new CHtmlView(m_frame);
    m_viewer->setObjectName(QStringLiteral("htmlView"));
    m_viewer->setProperty("controlId", MapIds::IDC_HTML_VIEW);
    m_frame->setWidget(m_viewer);
    m_viewer->clearSource();
    m_frame->show();
    m_viewer->setFocus();
}

// The loading text is ended as a complete source before navigate() starts on the address.
void CSTHtmlDialog::setContentAndNavigate(const QUrl& url) {
    if (!m_viewer)
        return;
    m_viewer->clearSource();
    m_viewer->addText(QString::fromUtf8(MapTexts::kLoading));
    m_viewer->endOfSource();
    m_viewer->navigate(url);
}

void CSTHtmlDialog::moveViewer(const QRect& rect) {
    if (!m_frame)
        return;
    m_frame->setGeometry(rect);
    m_viewer->update();
}
