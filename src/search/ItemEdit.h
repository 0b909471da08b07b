#pragma once

#include <QLineEdit>

class CTypeAheadCombo;

// The edit part of the street list. Typing never changes its text: every key
// but the arrows goes to the list's type-ahead as the character it types,
// and the list's choice decides the text. The part typed so far stays
// highlighted at the start of the text.
class CItemEdit : public QLineEdit {
    Q_OBJECT
public:
    CItemEdit(CTypeAheadCombo* list, const QString* prefix, QWidget* parent = nullptr);

    // The device's scale: the text keeps its inset from the frame.
    void setScale(int scale);
    // Selects the typed part and keeps the caret in view.
    void highlightPrefix();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CTypeAheadCombo* m_list;
    const QString* m_prefix;
};
