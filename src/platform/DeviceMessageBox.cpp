/*
 * Builds a modal message box sized to the device screen, paints it and turns a click or a key into
 * one answer. The constructor takes the device's metrics once, makes the text, its scroller and
 * the buttons, and then calls layOut(), which needs all of them in place. The margins and icon
 * size used by layOut() are used again in paintEvent(), so the two must change together. The
 * stored answer starts as the one for closing the box, and a button's click replaces it before the
 * dialog ends.
 */
#include "platform/DeviceMessageBox.h"

#include "platform/AppFonts.h"
#include "platform/DeviceScreen.h"
#include "platform/DeviceStyle.h"
#include "platform/Display.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>

namespace {
// At scale 1.
constexpr int kOuterMargin = 6;
// Also the space on each side of a button's caption, where the caption is too long for
// kButtonWidth.
constexpr int kMargin = 8;
constexpr int kCaption = 20;
// A cell height, as CAppFonts::tahoma() takes it, not an em size.
constexpr int kCaptionFont = 13;
constexpr int kIcon = 24;
constexpr int kButtonHeight = 24;
// The least width of a button; layOut() widens it for a longer caption.
constexpr int kButtonWidth = 64;
constexpr int kButtonGap = 6;
const QColor kCaptionTop(0x2b, 0x5c, 0x9e);
const QColor kCaptionBottom(0x1c, 0x40, 0x78);

// The box's device: the screen it is opened over, or before there is one
// the scale the application's style was started at.
CDeviceMetrics deviceOf(const QWidget* parent) {
    // Only the scale is filled in for the fallback. An empty screenRect is what sends bounds() to
    // the desktop's screen.
    const auto* style = qobject_cast<const CDeviceStyle*>(QApplication::style());
    CDeviceMetrics start;
    start.scale = style ? style->scale() : 1;
    return CDeviceScreen::metricsOf(parent, start);
}

// Measuring and painting both take their option from here: with different wrap modes the height
// would be counted for other line breaks than those drawn.
QTextOption wrapOption() {
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// The box's text, wrapped at its width; its height follows the lines.
class CBoxText : public QWidget {
public:
    CBoxText(const QString& text, int scale, QWidget* parent) : QWidget(parent), m_text(text) {
        setObjectName(QStringLiteral("messageText"));
        setFont(CDeviceStyle::systemFont(scale));
    }

    // Lays the text out line by line without drawing it and adds up the line heights. layOut()
    // calls it twice when the text has to scroll, as the narrower width can give more lines.
    int heightFor(int width) const {
        QTextLayout layout(m_text, font());
        layout.setTextOption(wrapOption());
        layout.beginLayout();
        qreal height = 0;
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // The width comes before the height is read, because a line has no layout until its
            // width is set.
            line.setLineWidth(width);
            height += line.height();
        }
        layout.endLayout();
        // Rounded up, so that a fraction of a pixel doesn't cut the last line.
        return qCeil(height);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(Qt::black);
        p.setFont(font());
        p.drawText(QRectF(rect()), m_text, wrapOption());
    }

private:
    QString m_text;
};

// Gives a null icon for NoIcon. paintEvent() then draws nothing, and layOut() keeps no room for
// it.
QIcon iconFor(IMessageBox::Icon icon, const QStyle* style) {
    switch (icon) {
    case IMessageBox::Question:
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case IMessageBox::Exclamation:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case IMessageBox::Error:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case IMessageBox::NoIcon:
        break;
    }
    return {};
}
} // namespace

// The scale and screen rectangle are fixed here for the life of the box; a later change of the
// device screen doesn't reach it.
CDeviceMessageBox::CDeviceMessageBox(QWidget* parent, const QString& text, IMessageBox::Icon icon,
                                     IMessageBox::Buttons buttons)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_text(text), m_icon(icon),
      m_answer(IMessageBox::AnswerOk), m_escapeAnswer(IMessageBox::AnswerOk),
      m_device(deviceOf(parent)) {
    setObjectName(QStringLiteral("messageBox"));
    setWindowTitle(QString::fromLatin1(CMessageBox::kCaption));
    setModal(true);
    setFont(CDeviceStyle::systemFont(scale()));
    // The handheld's boxes are white under the caption, text area included.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    m_scroller = new QScrollArea(this);
    m_scroller->setObjectName(QStringLiteral("messageScroller"));
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Focus stays with the buttons; keyPressEvent() moves the scroll bar itself.
    m_scroller->setFocusPolicy(Qt::NoFocus);
    // The scroll area isn't set to resize its widget, so the text keeps the size that layOut()
    // gives it.
    m_scroller->setWidget(new CBoxText(text, scale(), m_scroller));
    m_scroller->viewport()->setAutoFillBackground(false);
    m_scroller->setAutoFillBackground(false);

    // The order of the addButton() calls is the order of the row from left to right, and the first
    // button becomes the default one.
    switch (buttons) {
    case IMessageBox::Ok:
        addButton(QStringLiteral("ОК"), IMessageBox::AnswerOk, "boxOk");
        m_escapeAnswer = IMessageBox::AnswerOk;
        break;
    case IMessageBox::YesNo:
        addButton(QStringLiteral("Да"), IMessageBox::Yes, "boxYes");
        addButton(QStringLiteral("Нет"), IMessageBox::No, "boxNo");
        m_escapeAnswer = IMessageBox::No;
        break;
    case IMessageBox::YesNoCancel:
        addButton(QStringLiteral("Да"), IMessageBox::Yes, "boxYes");
        addButton(QStringLiteral("Нет"), IMessageBox::No, "boxNo");
        addButton(QStringLiteral("Отмена"), IMessageBox::Cancel, "boxCancel");
        m_escapeAnswer = IMessageBox::Cancel;
        break;
    }
    m_answer = m_escapeAnswer;
    // Needs at least one button in the list, so each choice of buttons must add one above.
    m_buttons.constFirst()->setDefault(true);
    m_buttons.constFirst()->setFocus();
    layOut();
}

void CDeviceMessageBox::addButton(const QString& text, IMessageBox::Answer answer,
                                  const char* name) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(true);
    // Each button carries its own answer. It is stored before done(), which ends the dialog and
    // lets the caller read it.
    connect(button, &QPushButton::clicked, this, [this, answer] {
        m_answer = answer;
        done(QDialog::Accepted);
    });
    m_buttons.push_back(button);
}

// The result is in global co-ordinates, as layOut() passes a position derived from it to move().
// With neither a device screen nor a desktop screen, the area stays at the origin.
QRect CDeviceMessageBox::bounds() const {
    const QRect device = m_device.screenRect;
    if (!device.isEmpty())
        return device;
    const QRect area(QPoint(0, 0), CDisplay::screenSize(scale(), false));
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return area;
    QRect centred = area;
    centred.moveCenter(screen->availableGeometry().center());
    return centred;
}

int CDeviceMessageBox::captionHeight() const {
    return kCaption * scale();
}

QRect CDeviceMessageBox::textArea() const {
    return m_scroller->geometry();
}

// Works from the outside in: the width comes from the screen, the text's height from that width,
// and the box's height from the text. On a 240 x 320 screen at scale 1 the room is 228 x 308; with
// an icon the text starts at 40 and is 180 wide.
void CDeviceMessageBox::layOut() {
    const int s = scale();
    const QRect room =
        bounds().adjusted(kOuterMargin * s, kOuterMargin * s, -kOuterMargin * s, -kOuterMargin * s);
    const int width = room.width();
    const int iconRoom = m_icon == IMessageBox::NoIcon ? 0 : (kIcon + kMargin) * s;
    const int textLeft = kMargin * s + iconRoom;
    const int textWidth = width - textLeft - kMargin * s;
    // The cast holds because the constructor puts a CBoxText, and nothing else, in the scroller.
    auto* text = static_cast<CBoxText*>(m_scroller->widget());
    // A single short line beside an icon still takes the icon's height, which keeps the buttons
    // below the icon.
    const int textHeight = qMax(text->heightFor(textWidth), iconRoom ? kIcon * s : 0);
    // The three margins lie above the text, between text and buttons, and below the buttons: 20 +
    // 24 + 24 = 68 at scale 1. A room 308 high therefore shows at most 240 pixels of text.
    const int fixedPart = captionHeight() + 3 * kMargin * s + kButtonHeight * s;
    const int shownText = qMin(textHeight, room.height() - fixedPart);
    const int height = fixedPart + shownText;

    // A text taller than the screen scrolls; it then wraps beside the bar.
    const int bar = shownText < textHeight ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    // Measured again at the width beside the bar; the height found above belongs to the full
    // width.
    text->setFixedSize(textWidth - bar, text->heightFor(textWidth - bar));
    m_scroller->setGeometry(textLeft, captionHeight() + kMargin * s, textWidth, shownText);

    int buttonsWidth = 0;
    QList<int> widths;
    for (QPushButton* b : std::as_const(m_buttons)) {
        const int w =
            qMax(kButtonWidth * s, b->fontMetrics().horizontalAdvance(b->text()) + 2 * kMargin * s);
        widths << w;
        buttonsWidth += w;
    }
    // There is one gap fewer than there are buttons. Three of the least width take 3 * 64 + 2 * 6
    // = 204, so in a box 228 wide the row starts at 12.
    buttonsWidth += kButtonGap * s * (int(m_buttons.size()) - 1);
    int x = (width - buttonsWidth) / 2;
    // Counted up from the foot. With 24 pixels of text the height is 92 and the buttons start at
    // 60, one margin below the text's end at 52.
    const int y = height - kMargin * s - kButtonHeight * s;
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setGeometry(x, y, widths[i], kButtonHeight * s);
        x += widths[i] + kButtonGap * s;
    }

    QRect box(0, 0, width, height);
    // The box is as wide as the room, so centring shifts it only up or down.
    box.moveCenter(room.center());
    setFixedSize(box.size());
    move(box.topLeft());
}

void CDeviceMessageBox::paintEvent(QPaintEvent*) {
    const int s = scale();
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    QLinearGradient g(0, 0, 0, captionHeight());
    g.setColorAt(0, kCaptionTop);
    g.setColorAt(1, kCaptionBottom);
    p.fillRect(QRect(0, 0, width(), captionHeight()), g);
    p.setPen(Qt::white);
    p.setFont(CAppFonts::tahoma(kCaptionFont * s, true));
    p.drawText(QRect(kMargin * s, 0, width() - 2 * kMargin * s, captionHeight()),
               Qt::AlignVCenter | Qt::AlignLeft, QString::fromLatin1(CMessageBox::kCaption));
    p.setPen(QPen(kCaptionBottom, s));
    p.setBrush(Qt::NoBrush);
    // Drawn half a pen's width inside the edge, so the whole line falls within the box; at scale 2
    // a pen of 2 is inset by 1. It comes after the caption, which would otherwise cover it.
    p.drawRect(QRectF(rect()).adjusted(s / 2.0, s / 2.0, -s / 2.0, -s / 2.0));
    const QIcon icon = iconFor(m_icon, style());
    if (!icon.isNull()) {
        const QRect r(kMargin * s, captionHeight() + kMargin * s, kIcon * s, kIcon * s);
        icon.paint(&p, r);
    }
}

void CDeviceMessageBox::keyPressEvent(QKeyEvent* event) {
    // The buttons stand in a row: the arrows walk along it.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        // The index is -1 when the focus isn't on a button, and that counts as the first one. The
        // row doesn't wrap: Right on the last button stays there.
        const int now = int(m_buttons.indexOf(qobject_cast<QPushButton*>(focusWidget())));
        const int step = event->key() == Qt::Key_Left ? -1 : 1;
        const int next = qBound(0, (now < 0 ? 0 : now) + step, int(m_buttons.size()) - 1);
        m_buttons[next]->setFocus(Qt::TabFocusReason);
        return;
    }
    QScrollBar* bar = m_scroller->verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Up:
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return;
    case Qt::Key_Down:
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return;
    case Qt::Key_PageUp:
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        return;
    case Qt::Key_PageDown:
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return;
    default:
        break;
    }
    // The keys left over go to QDialog, which turns Escape into reject() and Enter into a click of
    // the default button.
    QDialog::keyPressEvent(event);
}

// Restores the closing answer before the base class ends the dialog.
void CDeviceMessageBox::reject() {
    m_answer = m_escapeAnswer;
    QDialog::reject();
}
