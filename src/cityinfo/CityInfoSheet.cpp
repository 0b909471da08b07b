/*
 * Computes where entries and dial buttons lie and draws the framed list, or a notice in its place.
 * Every position derives from entryHeight() and entryTops(), so the painted lines, the button
 * rectangles and the scroll length agree. The sheet keeps only the layout and its font; entries
 * and offset are passed in, and setLayout() has to come before any measuring or drawing.
 */
#include "cityinfo/CityInfoSheet.h"

#include "platform/AppFonts.h"
#include "text/HyphenWrap.h"

#include <QFontMetrics>
#include <QPainter>

void CCityInfoSheet::setLayout(const CCityInfoLayout& layout) {
    m_layout = layout;
    m_font = CAppFonts::tahoma(layout.fontHeight);
}

int CCityInfoSheet::entryHeight(const CCIZapis& entry) const {
    // One margin is shared between top and bottom: at scale 1 an entry of two lines is 10 + 2 * 16
    // = 42 high.
    return m_layout.margin + m_layout.lineHeight * entry.lineCount();
}

QList<int> CCityInfoSheet::entryTops(const QList<CCIZapis>& entries, int offset) const {
    QList<int> tops;
    int y = -offset;
    for (const CCIZapis& z : entries) {
        tops << y;
        // The overlap of one pixel puts the entry after a 42-pixel one at 41.
        y += entryHeight(z) - 1;
    }
    return tops;
}

int CCityInfoSheet::totalHeight(const QList<CCIZapis>& entries) const {
    if (entries.isEmpty())
        return 0;
    const QList<int> tops = entryTops(entries, 0);
    // Summing the heights would count the shared borders twice; two 42-pixel entries make 41 + 42
    // = 83.
    return tops.last() + entryHeight(entries.last());
}

QRect CCityInfoSheet::dialRect(int entryTop, int phone) const {
    return QRect(m_layout.dialLeft, entryTop + m_layout.dialTop + phone * m_layout.lineHeight,
                 m_layout.dialWidth, m_layout.dialHeight);
}

void CCityInfoSheet::paint(QPainter& p, const QList<CCIZapis>& entries, int offset) const {
    const CCityInfoLayout& l = m_layout;
    const QList<int> tops = entryTops(entries, offset);
    const int ascent = QFontMetrics(m_font).ascent();
    const int inset = l.margin / 2;
    p.setFont(m_font);
    p.setBackgroundMode(Qt::TransparentMode);
    for (int k = 0; k < entries.size(); ++k) {
        const CCIZapis& z = entries[k];
        const int top = tops[k];
        const int h = entryHeight(z);
        // Entries wholly below or above the visible area are skipped.
        if (top >= p.device()->height() || top + h <= 0)
            continue;
        const QRect name(0, top, l.nameColumn, h);
        // Starts on the name frame's last column, so the two frames share that vertical line.
        const QRect phones(l.nameColumn - 1, top, l.right - (l.nameColumn - 1), h);
        p.fillRect(name, kNameFill);
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        // One-pixel frames drawn inside their rectangles.
        p.drawRect(name.adjusted(0, 0, -1, -1));
        p.drawRect(phones.adjusted(0, 0, -1, -1));
        // drawText() takes the baseline, so the ascent is added to the line's top.
        for (int i = 0; i < z.lines.size(); ++i)
            p.drawText(QPoint(inset, top + inset + i * l.lineHeight + ascent), z.lines[i]);
        for (int i = 0; i < z.phones.size(); ++i)
            p.drawText(QPoint(l.nameColumn + inset, top + inset + i * l.lineHeight + ascent),
                       z.phones[i].number);
    }
}

void CCityInfoSheet::paintNotice(QPainter& p, const QString& text) const {
    const CCityInfoLayout& l = m_layout;
    const QFontMetrics metrics(m_font);
    const int inset = l.margin / 2;
    const QStringList lines =
        CHyphenWrap::wrap(text, l.right - l.margin, CHyphenWrap::fontMeasure(metrics));
    p.setFont(m_font);
    p.setPen(Qt::black);
    p.setBackgroundMode(Qt::TransparentMode);
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QPoint(inset, inset + i * l.lineHeight + metrics.ascent()), lines[i]);
}
