#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

// The on-screen keyboard: a strip of keys over the bottom of the page area,
// in Russian, Latin and digit layouts. It never takes the focus; a key press
// goes to the focused control as if typed.
class CInputPanel : public QWidget {
    Q_OBJECT
public:
    enum Layout { Russian, Latin, Digits };
    static constexpr int kHeight = 80; // at scale 1

    explicit CInputPanel(QWidget* parent);

    bool isUp() const { return isVisible(); }
    void raisePanel();
    void lowerPanel();
    void toggle();

    // Whether a field that gains the focus brings the keyboard up (and takes
    // it down as it loses the focus). Off, the keyboard comes only by its
    // button on the menu strip and stays until that button or a page switch
    // takes it down.
    bool opensOnFocus() const { return m_opensOnFocus; }
    void setOpensOnFocus(bool opens) { m_opensOnFocus = opens; }
    void raiseForFocus();
    void lowerForFocus();
    // Whether the device is taken to have no keyboard of its own: a phone's
    // platform plugin (android, ios), or ZORVIK_NO_KEYBOARD=1 in the
    // environment for a touch device on a desktop plugin. Anything else is
    // taken to have one.
    static bool lacksHardwareKeyboard();
    Layout layout() const { return m_layout; }
    void setLayout(Layout layout);

    struct Key {
        QRect rect;
        QString text; // typed text, or the caption of a special key
        int code = 0; // Qt key code for special keys, 0 for text keys
    };
    const QList<Key>& keys() const { return m_keys; }
    // The key under a point, or nullptr.
    const Key* keyAt(const QPoint& pos) const;

signals:
    void upChanged(bool up);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildKeys();
    void press(const Key& key);

    Layout m_layout = Russian;
    bool m_opensOnFocus = true;
    bool m_shift = false;
    QList<Key> m_keys;
    int m_down = -1;
};
