#pragma once

#include "search/CheckFlag.h"

#include "search/TypeAhead.h"

#include <QColor>
#include <QComboBox>

// What the search form's selection lists share: each entry carries its
// directory id as item data; typed characters never reach the platform list
// but select the first entry that begins with the characters typed so far;
// the text is black while the list's criterion is checked and grey otherwise,
// on white.
class CTypeAheadCombo : public QComboBox {
    Q_OBJECT
public:
    CTypeAheadCombo(int id, CTypeAhead::Rules rules, QWidget* parent = nullptr);

    int id() const { return m_id; }
    // The device's scale, which the open list's rows are drawn at.
    int scale() const { return m_scale; }
    virtual void setScale(int scale) { m_scale = scale; }

    void setCheckFlag(CCheckFlag flag) { m_checkFlag = flag; }
    CCheckFlag checkFlag() const { return m_checkFlag; }

    // The height of the control with its list dropped down, as the layout
    // table gives it; the open list takes what the control leaves of it.
    void setDroppedHeight(int height) { m_droppedHeight = height; }
    int droppedHeight() const { return m_droppedHeight; }
    // Where the open list goes: as wide as the control, below it, or above it
    // when the device screen ends first; never outside the device screen.
    QRect popupRect(const QRect& screen) const;
    // The height of one entry of the open list, and of the list itself (the
    // layout's dropped height less the control).
    int rowHeight() const;
    int listHeight() const;
    void showPopup() override;

    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);
    void updateColour();

    // Entries sorted by text, as the list sorts them, unless the list keeps
    // the order it is given (the street list).
    void setSorted(bool sorted) { m_sorted = sorted; }
    struct Entry {
        int id = 0;
        QString text;
    };
    void setEntries(QList<Entry> entries);
    // The directory id of the selected entry, -1 when none is selected.
    int selectedId() const;
    QStringList entryTexts() const;

    const CTypeAhead& typeAhead() const { return m_typeAhead; }
    // One typed character: the type-ahead picks the entry.
    virtual void typeChar(QChar c);
    // A tap on the list or its edit part: the criterion is checked even
    // when the list had the focus already.
    void tapped() { markChecked(); }

signals:
    // The user chose an entry, by the drop-down or by typing.
    void chosen();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The character a key types, or a null character for keys that type
    // nothing (arrows and the like).
    static QChar typedChar(const QKeyEvent* event);
    // Checks the criterion (a tap, a typed character or a chosen entry);
    // checkedNow() follows when it was not checked before.
    void markChecked();
    virtual void checkedNow() {}
    virtual void afterTyping() {}

    CCheckFlag m_checkFlag;
    CTypeAhead m_typeAhead;

private:
    int m_id;
    int m_scale = 1;
    int m_droppedHeight = 0;
    bool m_sorted = true;
    QColor m_colour;
};
