#pragma once

#include "search/TypeAheadCombo.h"

class CItemEdit;

// The street, metro, sub-rubric and brand lists. A tap, a typed character or
// a chosen entry checks the criterion; the focus may raise the on-screen
// keyboard. The street list also has an edit part,
// which shows the chosen street with the typed part highlighted.
class CZVComboBox : public CTypeAheadCombo {
    Q_OBJECT
public:
    CZVComboBox(int id, bool withEditPart, QWidget* parent = nullptr);

    void setScale(int scale) override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void afterTyping() override;

private:
    // The list's own check flag until the page gives it one of its own.
    int m_ownCheck = 0;
    CItemEdit* m_itemEdit = nullptr;
};
