#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QMargins>
#include <QTimer>

// A push button drawn from a picture strip: one frame per state (normal,
// pressed, focused, disabled) side by side, each stretched to the button with
// fixed-size corners. Magenta pixels of the strip let the background show.
//
// A click is a command: the button emits command(id). The window of a page
// connects the buttons placed on it and hands the id to the page
// (CPage::onCommand); pages therefore do not connect command() themselves;
// dialogs and other hosts do.
//
// The mouse rules: the button holds the "capture" from the press; sliding off
// releases it, and a release without the capture is no click. Enter, Up and
// Down go to the parent, which gets the focus.
class CGrButton : public QAbstractButton {
    Q_OBJECT
public:
    // The handheld's option bits, by their numbers.
    enum class Option {
        Flat = 1,        // hover shows the focused frame; own capture and click
        ThinEdge = 2,    // thin raised or sunken edge
        FullEdge = 4,    // full raised or sunken edge
        SizeToFrame = 8, // the button takes the size of one frame
        AutoRepeat = 32, // a held button clicks once more after 250 ms
    };
    Q_DECLARE_FLAGS(Options, Option)

    static constexpr int kRepeatDelayMs = 250;
    static constexpr int kHoverPollMs = 100;

    explicit CGrButton(QWidget* parent = nullptr);
    // The usual creation: caption, rectangle, parent and command id.
    CGrButton(const QString& caption, const QRect& rect, QWidget* parent, int id);
    ~CGrButton() override;

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }

    // Loads picture `pictureId` at `scale`, splits it into `frames` pictures
    // and stretches each to the button with the given corner margins. False
    // when the picture is missing: the button then draws its caption only.
    bool setPictureStrip(int pictureId, int frames, int scale, const QMargins& margins = {});
    // The same from an image already in hand.
    bool setPictureStrip(const QImage& strip, int frames, const QMargins& margins = {});

    // With an empty mask the options become `value`; otherwise only the
    // options of the mask change. Returns the previous options.
    Options setOptions(Options value, Options mask = {});
    Options options() const { return m_options; }

    void setTextColor(const QColor& c);
    QColor textColor() const { return m_textColor; }
    // An invalid colour (the default) leaves the area behind the picture
    // unfilled, so the parent's drawing shows through magenta pixels.
    void setBackgroundColor(const QColor& c);
    void setBackgroundPicture(const QImage& image, bool use = true);
    void setTextOnly(bool on);
    void setShadow(bool on);
    void setTextOffset(int dx);
    // Left, right or centred; top, bottom or centred. Default: centred.
    void setCaptionAlignment(Qt::Alignment a);

    // The focus look without the keyboard focus itself: the start page's
    // navigator highlights a button this way.
    void setFocusLook(bool on);
    bool hasFocusLook() const { return m_focused; }
    bool isPressedLook() const { return m_pressed; }

    // The frame chosen for the current state; -1 when there is no strip.
    int currentFrame() const;
    // The composite strip, each frame already at the button's size.
    const QImage& composite() const { return m_composite; }

    // The drawing of the current state, as the button shows it.
    QImage render() const;

signals:
    void command(int id);
    // The button took the keyboard focus (before it shows the focus look).
    void focusGained(int id);

protected:
    // Runs after a click that came from a release over the button (not after
    // a release outside, the auto-repeat or the keyboard).
    virtual void afterClick() {}
    void sendCommand();

    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void init();
    void buildComposite();
    void applySizeToFrame();
    void takeCapture();
    void releaseCapture();
    void redraw();
    void hoverCheck();
    void drawCaption(QPainter& p, bool grey, bool shadow) const;

    int m_id = 0;
    Options m_options;
    QImage m_source; // the strip as loaded, magenta included
    QMargins m_margins;
    QImage m_composite; // frames at the button's size, magenta transparent
    QSize m_frameSize;
    int m_frameCount = 0;
    int m_frameNormal = -1;
    int m_framePressed = -1;
    int m_frameFocused = -1;
    int m_frameDisabled = -1;

    QColor m_textColor;
    QColor m_background;
    QImage m_backgroundPicture;
    bool m_useBackgroundPicture = false;
    bool m_textOnly = false;
    bool m_shadow = false;
    int m_textOffset = 0;
    Qt::Alignment m_align = Qt::AlignCenter;

    bool m_hot = false;
    bool m_focused = false;
    bool m_pressed = false;
    bool m_capture = false;
    bool m_spaceDown = false;
    QPoint m_lastDown;

    QTimer m_repeatTimer; // the auto-repeat click
    QTimer m_hoverTimer;  // flat buttons: notices the pointer leaving
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CGrButton::Options)
