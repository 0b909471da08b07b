#pragma once

#include "platform/Display.h"
#include "platform/MessageBox.h"

#include <QDialog>

class QPushButton;
class QScrollArea;

// A message box as the handheld draws one: captioned "Zorvik", as wide as
// the device screen less a margin, the text wrapped inside it (a long path
// breaks anywhere rather than running out of the box), its buttons in a row
// below. Escape gives the answer of closing the box: No, Cancel or OK.
class CDeviceMessageBox : public QDialog {
    Q_OBJECT
public:
    CDeviceMessageBox(QWidget* parent, const QString& text, IMessageBox::Icon icon,
                      IMessageBox::Buttons buttons);

    IMessageBox::Answer answer() const { return m_answer; }
    // The area the box may take: the device screen, or before there is one
    // a device-sized area in the middle of the desktop's screen.
    QRect bounds() const;
    int scale() const { return m_device.scale; }
    // Where the text is drawn, in the box's co-ordinates.
    QRect textArea() const;
    int captionHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void addButton(const QString& text, IMessageBox::Answer answer, const char* name);
    void layOut();

    QString m_text;
    IMessageBox::Icon m_icon;
    IMessageBox::Answer m_answer;
    IMessageBox::Answer m_escapeAnswer;
    CDeviceMetrics m_device;
    QScrollArea* m_scroller = nullptr;
    QList<QPushButton*> m_buttons;
};
