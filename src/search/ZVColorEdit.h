#pragma once

#include "search/ZVEdit.h"

#include <QColor>

// A search form edit that shows its text black while its criterion is
// checked and grey otherwise. The house field takes digits only; the phone
// field takes digits, "(", ")" and "." only.
class CZVColorEdit : public CZVEdit {
    Q_OBJECT
public:
    CZVColorEdit(int id, QWidget* parent = nullptr);

    int id() const { return m_id; }
    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);
    // Black when checked, grey otherwise.
    void updateColour();

protected:
    void ticked() override;

private:
    int m_id;
    QColor m_colour;
};
