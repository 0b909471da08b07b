#include "map/STHtmlDialog.h"

#include "app/TitleStrip.h"
#include "map/HtmlView.h"
#include "map/MapIds.h"
#include "map/MapTexts.h"
#include "platform/Display.h"

#include <QEvent>
#include <QScrollArea>

CSTHtmlDialog::CSTHtmlDialog(int resourceId, QWidget* deviceScreen)
    : QDialog(deviceScreen, Qt::Dialog | Qt::FramelessWindowHint), m_resourceId(resourceId),
      m_screen(deviceScreen) {
    setModal(true);
    m_title = new CTitleStrip(this);
    m_title->setOkVisible(true);
    connect(m_title, &CTitleStrip::okClicked, this, &QDialog::accept);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("htmlDialogClient"));
    m_client->setAutoFillBackground(true);
    QPalette pal = m_client->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_client->setPalette(pal);
    if (m_screen)
        m_screen->installEventFilter(this);
    followScreen();
}

CSTHtmlDialog::~CSTHtmlDialog() {
    if (m_screen)
        m_screen->removeEventFilter(this);
}

void CSTHtmlDialog::followScreen() {
    if (m_screen)
        setGeometry(QRect(m_screen->mapToGlobal(QPoint(0, 0)), m_screen->size()));
    else
        resize(CDisplay::screenSize(false));
    // A dialog not shown yet gets its resize event only when it is shown;
    // the viewer is made before that, in the client area's final size.
    layOutFrame();
}

void CSTHtmlDialog::layOutFrame() {
    const int strip = CDisplay::kStripHeight * CDisplay::scale();
    m_title->setGeometry(0, 0, width(), strip);
    m_client->setGeometry(0, strip, width(), qMax(0, height() - strip));
}

bool CSTHtmlDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_screen && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        followScreen();
    return QDialog::eventFilter(watched, event);
}

void CSTHtmlDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layOutFrame();
}

bool CSTHtmlDialog::clientIsLandscape() const {
    return CDisplay::isLandscape(m_client->size());
}

bool CSTHtmlDialog::initDialog() {
    m_title->setTitle(windowTitle());
    createViewer();
    return true;
}

QRect CSTHtmlDialog::viewerArea() const {
    return CMapLayout::make(CDisplay::scale(), clientIsLandscape()).viewer;
}

void CSTHtmlDialog::createViewer() {
    const QRect area = viewerArea();
    m_frame = new QScrollArea(m_client);
    m_frame->setObjectName(QStringLiteral("htmlViewFrame"));
    m_frame->setFrameShape(QFrame::NoFrame);
    // Texts wrap to the frame's width; a picture keeps its size and scrolls.
    m_frame->setWidgetResizable(true);
    m_frame->setGeometry(0, area.top(), m_client->width(), area.bottom() + 1);
    m_viewer = new CHtmlView(m_frame);
    m_viewer->setObjectName(QStringLiteral("htmlView"));
    m_viewer->setProperty("controlId", MapIds::IDC_HTML_VIEW);
    m_frame->setWidget(m_viewer);
    m_viewer->clearSource();
    m_frame->show();
    m_viewer->setFocus();
}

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
