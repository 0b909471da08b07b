#pragma once

#include <QPlainTextEdit>

// The card's note editor: a plain multi-line editor that calls for the input
// panel while it has the focus.
class CCardNoteEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CCardNoteEdit(QWidget* parent);

signals:
    void focusChanged(bool in);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
