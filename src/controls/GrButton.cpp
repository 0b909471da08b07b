/*
 * A button that paints itself from a strip of picture frames, with optional edges, caption and
 * shadow. The source strip is stretched once into m_composite for the present size, and render()
 * copies out the frame that currentFrame() picks from the pressed, hot, focused and enabled
 * states. Pen and key handlers change those flags and call redraw(); a completed push ends in
 * sendCommand(), which emits command() with the button's id. m_capture marks a push by pen,
 * m_spaceDown one by key, and both show through m_pressed.
 */
#include "controls/GrButton.h"

#include "controls/PictureResources.h"
#include "platform/Pictures.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor kGreyText(128, 128, 128);
// The platform's edge colours: highlight, light, shadow and dark shadow.
const QColor kEdgeHighlight(255, 255, 255);
const QColor kEdgeLight(223, 223, 223);
const QColor kEdgeShadow(128, 128, 128);
const QColor kEdgeDark(64, 64, 64);
constexpr int kEdgeWidth = 2; // the system edge width and height

// A caption's start along one axis: 4 pixels in from the near or the far
// side, or centred.
int placed(bool nearSide, bool farSide, int extent, int size) {
    // In an extent of 100 a size of 40 starts at 4 for the near side, 56 for the far side and 30
    // when centred. The near side wins when both are set.
    if (nearSide)
        return 4;
    if (farSide)
        return extent - 4 - size;
    return (extent - size) / 2;
}

// The bottom and right lines are drawn last, so the shared top-right and bottom-left corners take
// the second colour.
void edgeLines(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    p.setPen(topLeft);
    p.drawLine(r.left(), r.bottom(), r.left(), r.top());
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.setPen(bottomRight);
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.right(), r.bottom(), r.left(), r.bottom());
}
} // namespace

CGrButton::CGrButton(QWidget* parent) : QAbstractButton(parent) {
    init();
}

// Shows itself at once, since a child made after its parent was shown would otherwise stay hidden.
CGrButton::CGrButton(const QString& caption, const QRect& rect, QWidget* parent, int id)
    : QAbstractButton(parent), m_id(id) {
    init();
    setText(caption);
    setGeometry(rect);
    show();
}

CGrButton::~CGrButton() = default;

void CGrButton::init() {
    CPictureResources::init();
    m_textColor = Qt::black;
    setFocusPolicy(Qt::StrongFocus);
    m_repeatTimer.setSingleShot(true);
    m_repeatTimer.setInterval(kRepeatDelayMs);
    // A release does not stop this timer; the test of m_pressed keeps a timeout that comes with
    // the button up from sending anything.
    connect(&m_repeatTimer, &QTimer::timeout, this, [this] {
        if (m_pressed)
            sendCommand();
    });
    m_hoverTimer.setInterval(kHoverPollMs);
    connect(&m_hoverTimer, &QTimer::timeout, this, &CGrButton::hoverCheck);
}

// --- picture strip -----------------------------------------------------------

bool CGrButton::setPictureStrip(int pictureId, int frames, int scale, const QMargins& margins) {
    return setPictureStrip(CPictures::load(pictureId, scale), frames, margins);
}

bool CGrButton::setPictureStrip(const QImage& strip, int frames, const QMargins& margins) {
    // A strip narrower than its number of frames would leave frames less than a pixel wide. Such a
    // strip, like an empty one, removes the picture, and the button goes on without frames.
    if (strip.isNull() || frames < 1 || strip.width() < frames) {
        m_source = QImage();
        m_composite = QImage();
        m_frameSize = QSize();
        m_frameCount = 0;
        m_frameNormal = m_framePressed = m_frameFocused = m_frameDisabled = -1;
        redraw();
        return false;
    }
    m_source = strip.convertToFormat(QImage::Format_RGB32);
    m_margins = margins;
    m_frameCount = frames;
    // Frames lie in the order normal, pressed, focused, disabled. Those the strip lacks are -1,
    // and currentFrame() shows the normal one instead: a strip of 2 gives 0, 1, -1, -1.
    m_frameNormal = 0;
    m_framePressed = frames >= 2 ? 1 : -1;
    m_frameFocused = frames >= 3 ? 2 : -1;
    m_frameDisabled = frames >= 4 ? 3 : -1;
    buildComposite();
    redraw();
    return true;
}

// Each frame is stretched to the button with its corners copied 1:1, its
// edges stretched along one axis and its centre along both. Stretching picks
// pixels (no smoothing), so magenta stays exactly magenta.
void CGrButton::buildComposite() {
    const int W = width(), H = height();
    // Noted even when nothing can be built, as resizeEvent() compares it with the new size to see
    // whether the frames are out of date.
    m_frameSize = QSize(W, H);
    if (m_source.isNull() || m_frameCount < 1 || W <= 0 || H <= 0) {
        m_composite = QImage();
        return;
    }
    // K is the width of one source frame, rounded down: a strip 130 wide with 4 frames gives 32,
    // and the last 2 columns are not used.
    const int K = m_source.width() / m_frameCount, L = m_source.height();
    const int ml = m_margins.left(), mt = m_margins.top(), mr = m_margins.right(),
              mb = m_margins.bottom();
    QImage strip(W * m_frameCount, H, QImage::Format_RGB32);
    // Pixels that no piece covers keep this colour.
    strip.fill(CPictures::kTransparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Copies one source rectangle onto one target rectangle. Empty or negative sizes are skipped;
    // they come from zero margins, or from a button smaller than its margins together.
    const auto piece = [&](int tx, int ty, int tw, int th, int sx, int sy, int sw, int sh) {
        if (tw > 0 && th > 0 && sw > 0 && sh > 0)
            p.drawImage(QRect(tx, ty, tw, th), m_source, QRect(sx, sy, sw, sh));
    };
    for (int i = 0; i < m_frameCount; ++i) {
        // With K = 20, W = 60 and side margins of 4, frame 1 is read from x = 20 and drawn from x
        // = 60, and its 12 middle columns are stretched to 52.
        const int sx = i * K, tx = i * W;
        piece(tx, 0, ml, mt, sx, 0, ml, mt);                             // top-left
        piece(tx + W - mr, 0, mr, mt, sx + K - mr, 0, mr, mt);           // top-right
        piece(tx + W - mr, H - mb, mr, mb, sx + K - mr, L - mb, mr, mb); // bottom-right
        piece(tx, H - mb, ml, mb, sx, L - mb, ml, mb);                   // bottom-left
        piece(tx + ml, mt, W - ml - mr, H - mt - mb, sx + ml, mt, K - ml - mr,
              L - mt - mb);                                                        // centre
        piece(tx + ml, 0, W - ml - mr, mt, sx + ml, 0, K - ml - mr, mt);           // top edge
        piece(tx + W - mr, mt, mr, H - mt - mb, sx + K - mr, mt, mr, L - mt - mb); // right
        piece(tx + ml, H - mb, W - ml - mr, mb, sx + ml, L - mb, K - ml - mr, mb); // bottom
        piece(tx, mt, ml, H - mt - mb, sx, mt, ml, L - mt - mb);                   // left edge
    }
    // The painter has to let go of the strip before the strip is read for masking.
    p.end();
    m_composite = CPictures::maskMagenta(strip);
}

// An empty mask replaces all the options; otherwise only the bits in mask change. With ThinEdge
// and Flat set, value FullEdge and mask ThinEdge | FullEdge leave Flat and FullEdge. The options
// from before are returned, so that a caller can put them back.
CGrButton::Options CGrButton::setOptions(Options value, Options mask) {
    const Options previous = m_options;
    m_options = !mask ? value : ((m_options & ~mask) | (value & mask));
    // A flat button lights up under a cursor with no button down, and Qt sends such moves only
    // with mouse tracking on.
    setMouseTracking(m_options.testFlag(Option::Flat));
    // A flat button never takes the focus by a tap; it captures on its own.
    setFocusPolicy(m_options.testFlag(Option::Flat) ? Qt::TabFocus : Qt::StrongFocus);
    // The hot look belongs to flat buttons alone, so it and its timer end when Flat is taken away.
    if (!m_options.testFlag(Option::Flat) && m_hot) {
        m_hot = false;
        m_hoverTimer.stop();
    }
    applySizeToFrame();
    redraw();
    return previous;
}

void CGrButton::applySizeToFrame() {
    if (m_options.testFlag(Option::SizeToFrame) && m_frameCount > 0 && !m_frameSize.isEmpty() &&
        size() != m_frameSize)
        resize(m_frameSize);
}

// --- look --------------------------------------------------------------------

void CGrButton::setTextColor(const QColor& c) {
    m_textColor = c;
    redraw();
}

void CGrButton::setBackgroundColor(const QColor& c) {
    m_background = c;
    redraw();
}

void CGrButton::setBackgroundPicture(const QImage& image, bool use) {
    m_backgroundPicture = image;
    m_useBackgroundPicture = use;
    redraw();
}

void CGrButton::setTextOnly(bool on) {
    m_textOnly = on;
    redraw();
}

void CGrButton::setShadow(bool on) {
    m_shadow = on;
    redraw();
}

void CGrButton::setTextOffset(int dx) {
    m_textOffset = dx;
    redraw();
}

void CGrButton::setCaptionAlignment(Qt::Alignment a) {
    m_align = a;
    redraw();
}

// Changes the look only, not the keyboard focus; the next focus event sets m_focused anew.
void CGrButton::setFocusLook(bool on) {
    if (m_focused == on)
        return;
    m_focused = on;
    redraw();
}

// Pressed comes before everything else. At rest a flat button uses the focused frame for the hot
// look and ignores the focus, while other buttons use it for the focus. Returns -1 when there are
// no frames.
int CGrButton::currentFrame() const {
    if (m_frameCount < 1)
        return -1;
    const int resting = isEnabled() ? m_frameNormal : m_frameDisabled;
    int frame;
    if (m_pressed)
        frame = m_framePressed;
    else if (m_options.testFlag(Option::Flat))
        frame = m_hot ? m_frameFocused : resting;
    else
        frame = m_focused ? m_frameFocused : resting;
    return frame < 0 ? m_frameNormal : frame;
}

// Paints from back to front: background, frame, edges, focus rectangle, caption. Without a
// background picture or a valid colour the ground stays transparent, and what lies behind the
// button shows.
QImage CGrButton::render() const {
    QImage img(size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    if (m_useBackgroundPicture && !m_backgroundPicture.isNull())
        p.drawImage(0, 0, m_backgroundPicture);
    else if (m_background.isValid())
        p.fillRect(img.rect(), m_background);

    if (m_textOnly) {
        // Without frames and edges the grey caption is what tells a disabled button, and its
        // shadow is left out.
        drawCaption(p, !isEnabled(), m_shadow && isEnabled());
        return img;
    }

    const int frame = currentFrame();
    const bool edges = m_options.testAnyFlags(Option::ThinEdge | Option::FullEdge);
    if (frame >= 0 && frame < m_frameCount && !m_composite.isNull()) {
        // With edges but no pressed frame, the picture moves one pixel right and down, so that a
        // push can still be seen in it.
        const int shift = (m_pressed && edges && m_framePressed < 0) ? 1 : 0;
        const QRect source(frame * m_frameSize.width(), 0, m_frameSize.width(),
                           m_frameSize.height());
        p.drawImage(QPoint(shift, shift), m_composite, source);
    }

    if (edges) {
        const QRect r = img.rect();
        const bool thin = m_options.testFlag(Option::ThinEdge);
        if (m_pressed) {
            // Pressed edges are the raised ones with dark and light exchanged, which makes the
            // button look sunk.
            edgeLines(p, r, kEdgeShadow, kEdgeHighlight);
            if (!thin)
                edgeLines(p, r.adjusted(1, 1, -1, -1), kEdgeDark, kEdgeLight);
        } else if (!(m_options.testFlag(Option::Flat) && !m_hot)) {
            if (thin) {
                edgeLines(p, r, kEdgeHighlight, kEdgeShadow);
            } else {
                edgeLines(p, r, kEdgeLight, kEdgeDark);
                edgeLines(p, r.adjusted(1, 1, -1, -1), kEdgeHighlight, kEdgeShadow);
            }
        }
        if (!m_options.testFlag(Option::Flat) && m_focused) {
            // The dotted rectangle lies 4 pixels in. The further 1 at the right and bottom is
            // there because drawRect() with a one-pixel pen reaches one pixel past the rectangle's
            // size: at width 40 it runs from 4 to 35, with 4 pixels free on both sides.
            const int inset = 2 * kEdgeWidth;
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(inset, inset, -inset - 1, -inset - 1));
        }
    }
    drawCaption(p, false, m_shadow);
    return img;
}

void CGrButton::drawCaption(QPainter& p, bool grey, bool shadow) const {
    const QString caption = text();
    if (caption.isEmpty())
        return;
    p.setFont(font());
    const QFontMetrics fm(font());
    const int w = fm.horizontalAdvance(caption), h = fm.height();
    int x = placed(m_align & Qt::AlignLeft, m_align & Qt::AlignRight, width(), w);
    int y = placed(m_align & Qt::AlignTop, m_align & Qt::AlignBottom, height(), h);
    x += m_textOffset;
    // The caption sinks by a pixel with the push.
    if (m_pressed)
        y += 1;
    const QColor colour = grey ? kGreyText : m_textColor;
    if (shadow) {
        // The shadow takes the opposite colour, white for a black caption, and is drawn first so
        // that the caption lies over it.
        p.setPen(QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue()));
        p.drawText(QPoint(x + 1, y + 1 + fm.ascent()), caption);
    }
    p.setPen(colour);
    // drawText() at a point takes the baseline, so the ascent is added to the top of the text.
    p.drawText(QPoint(x, y + fm.ascent()), caption);
}

void CGrButton::redraw() {
    // Only asks for a paint; several changes in a row end in one render().
    update();
}

void CGrButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, render());
}

void CGrButton::resizeEvent(QResizeEvent* e) {
    QAbstractButton::resizeEvent(e);
    // The frames are made for one size; a button given another size gets its
    // frames made again rather than showing them cut or too small.
    if (!m_source.isNull() && size() != m_frameSize)
        buildComposite();
}

// --- pen -----------------------------------------------------------------------

void CGrButton::takeCapture() {
    // The button's own mark that a push by pen is under way. No mouse grab is made: Qt itself
    // sends the moves to the pressed widget until the release.
    m_capture = true;
}

// Releasing the capture is also how a button learns it lost it: a pressed
// look ends with it.
void CGrButton::releaseCapture() {
    if (!m_capture)
        return;
    m_capture = false;
    if (m_pressed) {
        m_pressed = false;
        redraw();
    }
}

void CGrButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    const QPoint pos = e->position().toPoint();
    if (m_capture && !rect().contains(pos)) {
        m_pressed = false;
        releaseCapture();
        redraw();
        return;
    }
    m_lastDown = pos;
    // The focus is taken before the push begins, so whoever hears focusGained runs while the
    // button is still up.
    if (!m_options.testFlag(Option::Flat))
        setFocus(Qt::MouseFocusReason);
    takeCapture();
    if (m_capture) {
        m_pressed = true;
        redraw();
    }
    if (m_options.testFlag(Option::AutoRepeat))
        m_repeatTimer.start();
}

// Qt sends this in place of the second press of a quick pair. It pushes the button again, so two
// fast taps give two commands.
void CGrButton::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    if (!m_options.testFlag(Option::Flat))
        setFocus(Qt::MouseFocusReason);
    takeCapture();
    if (m_capture) {
        m_pressed = true;
        redraw();
    }
}

void CGrButton::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (m_capture) {
        const bool inside = rect().contains(pos);
        // Dragging off the button ends the push for good: both flags are cleared, coming back with
        // the pen down does not push it again, and the release then sends nothing.
        if (inside != m_pressed) {
            m_pressed = inside;
            releaseCapture();
            redraw();
        }
    } else if (m_options.testFlag(Option::Flat) && !m_hot && rect().contains(pos)) {
        // From here the timer looks for the cursor, and hoverCheck() ends the hot look once it is
        // outside.
        m_hot = true;
        redraw();
        m_hoverTimer.start();
    }
}

void CGrButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    const bool inside = rect().contains(e->position().toPoint());
    if (m_capture && m_pressed != inside) {
        // A release outside the button is no click.
        m_pressed = inside;
        releaseCapture();
        redraw();
        return;
    }
    // The push was given up earlier, by dragging off or by hiding the button, so there is nothing
    // to send.
    if (!m_capture || !m_pressed) {
        releaseCapture();
        return;
    }
    // The flags are cleared before the command goes out, so its receiver finds the button up. The
    // button has to outlive the signal, because afterClick() is called on it next.
    releaseCapture();
    redraw();
    sendCommand();
    afterClick();
}

void CGrButton::sendCommand() {
    // The window the button sits on hears of it once the button is polished
    // (see CPageWindow), even a button clicked before it was ever shown.
    ensurePolished();
    emit command(m_id);
}

void CGrButton::hoverCheck() {
    if (!m_hot) {
        m_hoverTimer.stop();
        return;
    }
    // Asks for the cursor's real place on the screen, so it does not depend on a move or leave
    // event reaching the button.
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
        m_hot = false;
        m_hoverTimer.stop();
        redraw();
    }
}

void CGrButton::leaveEvent(QEvent* e) {
    QAbstractButton::leaveEvent(e);
    // During a push the hot look is not dropped here; the timer goes on watching it.
    if (m_hot && !m_capture) {
        m_hot = false;
        m_hoverTimer.stop();
        redraw();
    }
}

bool CGrButton::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

// --- focus, state, keys --------------------------------------------------------

void CGrButton::focusInEvent(QFocusEvent* e) {
    // Sent before m_focused is set, so receivers run while the button still has its look without
    // the focus.
    emit focusGained(m_id);
    QAbstractButton::focusInEvent(e);
    m_focused = true;
    redraw();
}

void CGrButton::focusOutEvent(QFocusEvent* e) {
    QAbstractButton::focusOutEvent(e);
    m_focused = false;
    // The Space release will go to another widget, so the push is dropped here and no command is
    // sent for it.
    if (m_spaceDown) {
        m_spaceDown = false;
        m_pressed = false;
    }
    redraw();
}

void CGrButton::changeEvent(QEvent* e) {
    QAbstractButton::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        redraw();
}

void CGrButton::hideEvent(QHideEvent* e) {
    QAbstractButton::hideEvent(e);
    // A hidden button may get no release or leave event, so the repeat, the push by pen and the
    // hot look are ended here.
    m_repeatTimer.stop();
    releaseCapture();
    m_hot = false;
    m_hoverTimer.stop();
}

// Enter and the up and down arrows are taken before keyPressEvent() sees them and belong to the
// parent. The keys stop here even when there is no parent.
bool CGrButton::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (QWidget* parent = parentWidget()) {
                // The parent has the focus before it gets the key, so it handles the key as if it
                // had been typed there.
                parent->setFocus(Qt::OtherFocusReason);
                QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text(),
                               key->isAutoRepeat(), static_cast<ushort>(key->count()));
                QCoreApplication::sendEvent(parent, &copy);
            }
            return true;
        default:
            break;
        }
    }
    return QAbstractButton::event(e);
}

// Space pushes the button as on the handheld's own buttons.
void CGrButton::keyPressEvent(QKeyEvent* e) {
    // Repeats from a held key are left out, so one long press of Space is one push.
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat() && isEnabled()) {
        m_spaceDown = true;
        m_pressed = true;
        redraw();
        return;
    }
    // Past QAbstractButton on purpose: its own Space and arrow handling
    // would click or move the focus a second time.
    QWidget::keyPressEvent(e); // NOLINT(bugprone-parent-virtual-call)
}

void CGrButton::keyReleaseEvent(QKeyEvent* e) {
    // m_spaceDown makes sure the push began on this button: a Space pressed elsewhere and released
    // here sends nothing.
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat() && m_spaceDown) {
        m_spaceDown = false;
        m_pressed = false;
        redraw();
        sendCommand();
        return;
    }
    QWidget::keyReleaseEvent(e); // NOLINT(bugprone-parent-virtual-call)
}
