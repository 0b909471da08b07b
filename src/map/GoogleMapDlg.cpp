#include "map/GoogleMapDlg.h"

#include "config/MapService.h"
#include "config/SizeW.h"
#include "controls/GrButton.h"
#include "map/GoogleSlider.h"
#include "map/HtmlView.h"
#include "map/MapCanvas.h"
#include "map/MapHeading.h"
#include "map/MapIds.h"
#include "map/MapTexts.h"
#include "map/StaticMapRequest.h"
#include "platform/AppFonts.h"
#include "platform/Display.h"
#include "platform/MessageBox.h"
#include "platform/PictureIds.h"
#include "platform/Pictures.h"
#include "text/DbTexts.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <algorithm>

using namespace MapIds;

namespace {
// The marker button: its side and its distance from the map's corner, at
// scale 1.
constexpr int kCentreSide = 31;
constexpr int kCentreInset = 4;
} // namespace

CGoogleMapDlg::CGoogleMapDlg(CDatabase& db, CSizeW& settings, QWidget* deviceScreen)
    : CSTHtmlDialog(IDD_MAP, deviceScreen), m_db(db), m_settings(settings) {
    setObjectName(QStringLiteral("mapDialog"));
    setWindowTitle(QString::fromUtf8(MapTexts::kCaption));
}

CGoogleMapDlg::~CGoogleMapDlg() = default;

int CGoogleMapDlg::runFor(CDatabase& db, CSizeW& settings, QWidget* deviceScreen, int filialId,
                          const QString& summary) {
    CGoogleMapDlg dlg(db, settings, deviceScreen);
    dlg.setFilial(filialId, summary);
    return dlg.run();
}

void CGoogleMapDlg::setFilial(int filialId, const QString& summary) {
    m_filialId = filialId;
    m_summary = summary;
}

int CGoogleMapDlg::run() {
    if (!initDialog())
        return result();
    return exec();
}

// --- initialisation ------------------------------------------------------------

bool CGoogleMapDlg::initDialog() {
    const int a = scale();
    m_font = CAppFonts::tahoma(12 * a);

    m_coords = CMapCoords::load(m_db, m_filialId);
    if (!m_coords.status.ok() || m_coords.missing()) {
        CMessageBox::show(parentWidget(),
                          m_coords.status.ok() ? QString::fromUtf8(MapTexts::kNoCoordinates)
                                               : CReadTexts::searchFailed(m_coords.status),
                          IMessageBox::Exclamation);
        setResult(QDialog::Accepted);
        return false;
    }

    m_renderer = std::make_unique<CMapRenderer>(m_db);
    if (m_renderer->hasMap())
        setWindowTitle(QString::fromUtf8(MapTexts::kOwnMapCaption));
    else
        m_renderer.reset();

    CSTHtmlDialog::initDialog();
    if (viewer())
        viewer()->setFont(m_font);

    m_landscape = clientIsLandscape();
    m_layout = CMapLayout::make(a, m_landscape);

    m_slider = new CGoogleSlider(Qt::Horizontal, client());
    m_slider->setObjectName(QStringLiteral("mapSlider"));
    m_slider->setAccessibleName(QStringLiteral("Масштаб"));
    m_slider->setProperty("controlId", IDC_MAP_SLIDER);
    m_slider->setVertical(m_layout.verticalSlider);
    m_slider->setGeometry(m_layout.slider);
    m_slider->setRange(kZoomMin, kZoomMax);
    m_slider->setPageStep(1);
    m_slider->setSingleStep(1);
    m_slider->setValue(m_settings.m_googleMapZoom);
    m_slider->show();
    // A drag loads nothing until the pen is lifted; clicks on the groove and
    // keys end their move at once.
    connect(m_slider, &QSlider::sliderReleased, this, &CGoogleMapDlg::showMap);
    // The device's own map is redrawn all along the drag.
    connect(m_slider, &QSlider::valueChanged, this, [this] {
        if (!m_slider->isSliderDown() || m_canvas)
            showMap();
    });

    m_heading = new QWidget(client());
    m_heading->setObjectName(QStringLiteral("mapHeading"));
    m_heading->setProperty("controlId", IDC_MAP_HEADING);
    m_heading->setGeometry(m_layout.heading);
    m_heading->installEventFilter(this);
    m_heading->lower();
    m_heading->show();

    if (m_canvas)
        makeCentreButton();
    makeKeys();

    // The heading's lines are known now that its font exists: the viewer
    // goes below them before the dialog is first drawn, and the picture is
    // asked for at the viewer's own size.
    placeHeadingAndViewer();
    if (m_canvas)
        m_canvas->setPlace(m_coords.x, m_coords.y);
    showMap();
    m_ready = true;
    return true;
}

void CGoogleMapDlg::createViewer() {
    if (!m_renderer)
        return CSTHtmlDialog::createViewer();
    m_canvas = new CMapCanvas(*m_renderer, scale(), client());
    m_canvas->setObjectName(QStringLiteral("mapCanvas"));
    m_canvas->setProperty("controlId", IDC_HTML_VIEW);
    m_canvas->setGeometry(viewerArea());
    m_canvas->show();
    m_canvas->setFocus();
}

int CGoogleMapDlg::headingWrapWidth() const {
    const CMapLayout& l = m_layout;
    int right = l.heading.right() + 1;
    if (l.verticalSlider)
        right = std::min(right, l.slider.left());
    return std::min(l.wrapWidth, right - 2 * l.margin);
}

void CGoogleMapDlg::placeHeadingAndViewer() {
    const QFontMetrics metrics(m_font);
    m_lines = CMapHeading::lines(m_summary, headingWrapWidth(), CHyphenWrap::fontMeasure(metrics));
    const QRect viewer = m_layout.viewerBelowHeading(m_lines.size());
    moveViewer(viewer);
    if (m_canvas)
        m_canvas->setGeometry(viewer);
    // The drawn heading and the map are the place's, to a reader too.
    for (QWidget* w : {static_cast<QWidget*>(m_canvas.data()),
                       static_cast<QWidget*>(this->viewer()), m_heading.data()})
        if (w)
            w->setAccessibleName(m_summary);
    if (m_centre) {
        const int a = m_layout.a;
        m_centre->setGeometry(viewer.right() + 1 - (kCentreSide + kCentreInset) * a,
                              viewer.top() + kCentreInset * a, kCentreSide * a, kCentreSide * a);
        m_centre->raise();
    }
    if (m_heading) {
        // A heading of more lines than its area holds grows down to the viewer.
        QRect heading = m_layout.heading;
        heading.setBottom(std::max(heading.bottom(), viewer.top() - 1));
        m_heading->setGeometry(heading);
        m_heading->update();
    }
}

void CGoogleMapDlg::showMap() {
    if (m_canvas && m_slider)
        return m_canvas->setZoom(m_slider->value());
    if (!viewer() || !m_slider)
        return;
    const CMapService& service = m_settings.m_mapService;
    switch (service.status()) {
    case CMapService::NotConfigured:
        viewer()->showMessage(QString::fromUtf8(MapTexts::kNotConfigured));
        return;
    case CMapService::Invalid:
        viewer()->showMessage(QString::fromUtf8(MapTexts::kBadAddress));
        return;
    case CMapService::Ready:
        break;
    }
    // The picture fills the viewer as it stands: no scroll bars hide the
    // marker.
    const QSize size = viewerFrame() ? viewerFrame()->size() : m_layout.image;
    setContentAndNavigate(
        CStaticMapRequest::url(service, m_coords.x, m_coords.y, m_slider->value(), size));
}

// --- keys ------------------------------------------------------------------------

void CGoogleMapDlg::makeKeys() {
    // Shortcuts of the whole dialog: they reach it whether the map, the
    // slider or the marker button holds the focus.
    const auto bind = [this](const QKeySequence& keys, auto&& action) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    // The keypad's "+" and "-" find these too: the shortcut map tries a
    // keypad key without its keypad modifier.
    for (const Qt::Key key : {Qt::Key_Plus, Qt::Key_PageUp})
        bind(QKeySequence(key), [this] { zoomBy(1); });
    for (const Qt::Key key : {Qt::Key_Minus, Qt::Key_PageDown})
        bind(QKeySequence(key), [this] { zoomBy(-1); });
    bind(QKeySequence(Qt::Key_Home), [this] { recentre(); });
    if (!m_canvas)
        return;
    // The arrows move the ground wherever the focus is; a quarter of the
    // view per press.
    const struct {
        Qt::Key key;
        double dx, dy;
    } arrows[] = {{Qt::Key_Left, -0.25, 0},
                  {Qt::Key_Right, 0.25, 0},
                  {Qt::Key_Up, 0, -0.25},
                  {Qt::Key_Down, 0, 0.25}};
    for (const auto& arrow : arrows)
        bind(QKeySequence(arrow.key), [this, arrow] {
            if (m_canvas)
                m_canvas->pan(m_canvas->width() * arrow.dx, m_canvas->height() * arrow.dy);
        });
}

void CGoogleMapDlg::zoomBy(int step) {
    if (m_slider)
        m_slider->setValue(std::clamp(m_slider->value() + step, kZoomMin, kZoomMax));
}

void CGoogleMapDlg::recentre() {
    if (m_canvas)
        m_canvas->recentre();
}

QImage CGoogleMapDlg::centreButtonStrip(int scale) {
    const int a = scale >= 2 ? 2 : 1;
    const QImage map = CPictures::load(CPictureIds::kMap1, a);
    const int frameWidth = 65 * a;
    if (map.isNull() || map.width() < 2 * frameWidth)
        return {};
    // Columns of one frame of the map button, at scale 1: the left edge and
    // some face, a little more face, the pin, more face, the right edge.
    const struct { int from, width; } columns[] = {{0, 7}, {3, 2}, {7, 14}, {3, 2}, {59, 6}};
    const int side = kCentreSide * a;
    QImage strip(2 * side, map.height(), QImage::Format_RGB32);
    QPainter p(&strip);
    for (int frame = 0; frame < 2; ++frame) {
        int x = frame * side;
        for (const auto& c : columns) {
            p.drawImage(QPoint(x, 0), map,
                        QRect(frame * frameWidth + c.from * a, 0, c.width * a, map.height()));
            x += c.width * a;
        }
    }
    return strip;
}

void CGoogleMapDlg::makeCentreButton() {
    auto* button = new CGrButton(QString(), {}, client(), IDC_MAP_CENTRE);
    button->setObjectName(QStringLiteral("mapCentre"));
    button->setProperty("controlId", IDC_MAP_CENTRE);
    button->setToolTip(QString::fromUtf8(MapTexts::kCentreHint));
    button->setAccessibleName(QString::fromUtf8(MapTexts::kCentreHint));
    button->setFocusPolicy(Qt::StrongFocus);
    const int side = kCentreSide * scale();
    button->resize(side, side);
    button->setPictureStrip(centreButtonStrip(scale()), 2);
    connect(button, &CGrButton::command, this, [this] { recentre(); });
    // Enter and Space press it from the keyboard (the button itself hands
    // Enter to the dialog, which would close).
    button->installEventFilter(this);
    button->show();
    m_centre = button;
    setTabOrder(m_canvas, m_centre);
    setTabOrder(m_centre, m_slider);
}

// --- turning -------------------------------------------------------------------

void CGoogleMapDlg::resizeEvent(QResizeEvent* event) {
    CSTHtmlDialog::resizeEvent(event);
    // The handheld notices a turn at its next paint; the controls must
    // already stand where that paint expects them.
    if (m_ready && clientIsLandscape() != m_landscape)
        applyTurn(!m_landscape);
}

void CGoogleMapDlg::applyTurn(bool landscape) {
    m_layout = CMapLayout::make(scale(), landscape);
    m_landscape = landscape;
    if (m_heading)
        m_heading->setGeometry(m_layout.heading);
    if (m_slider) {
        m_slider->setVertical(m_layout.verticalSlider);
        m_slider->setGeometry(m_layout.slider);
    }
    placeHeadingAndViewer();
    showMap();
}

// --- drawing -------------------------------------------------------------------

bool CGoogleMapDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_heading && event->type() == QEvent::Paint) {
        paintHeading();
        return true;
    }
    if (watched == m_centre && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            recentre();
            return true;
        }
    }
    return CSTHtmlDialog::eventFilter(watched, event);
}

void CGoogleMapDlg::paintHeading() {
    QPainter p(m_heading);
    p.fillRect(m_heading->rect(), Qt::white);
    p.setFont(m_font);
    p.setPen(Qt::black);
    const CMapLayout& l = m_layout;
    for (int i = 0; i < m_lines.size(); ++i)
        p.drawText(
            QRect(QPoint(l.margin, l.margin + i * l.lineHeight),
                  QPoint(l.margin + headingWrapWidth() - 1, l.margin + (i + 1) * l.lineHeight - 1)),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, m_lines[i]);
}

// --- closing -------------------------------------------------------------------

void CGoogleMapDlg::accept() {
    if (m_slider)
        m_settings.m_googleMapZoom = m_slider->value();
    CSTHtmlDialog::accept();
}
