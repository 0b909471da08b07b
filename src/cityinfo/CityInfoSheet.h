#pragma once

#include "cityinfo/CIZapis.h"
#include "cityinfo/CityInfoLayout.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>

class QPainter;

// The sheet of the city information page: one framed entry per service, the
// name column on the left and the telephones on the right. Each entry starts
// one pixel above the previous entry's bottom so that their frames share a
// border. Positions are in sheet pixels with the scroll offset applied.
class CCityInfoSheet {
public:
    static inline const QColor kNameFill{214, 235, 255};

    void setLayout(const CCityInfoLayout& layout);
    const CCityInfoLayout& layout() const { return m_layout; }
    // The sheet's text font: the device's default dialog font.
    const QFont& font() const { return m_font; }

    int entryHeight(const CCIZapis& entry) const;
    // Top of every entry, starting at -offset.
    QList<int> entryTops(const QList<CCIZapis>& entries, int offset) const;
    // From the first entry's top to the last entry's bottom.
    int totalHeight(const QList<CCIZapis>& entries) const;
    // The dial button of telephone `phone` of an entry whose top is given.
    QRect dialRect(int entryTop, int phone) const;

    void paint(QPainter& p, const QList<CCIZapis>& entries, int offset) const;
    // A sentence in place of the entries (nothing to list, or the list not
    // read), wrapped to the entries' width from the sheet's top.
    void paintNotice(QPainter& p, const QString& text) const;

private:
    CCityInfoLayout m_layout;
    QFont m_font;
};
