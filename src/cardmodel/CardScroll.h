#pragma once

// The card's own vertical scrolling: a position from 0 to the last position
// (range maximum minus the page plus one) moved by lines of 20 pixels, by
// pages, or by the thumb.
class CCardScroll {
public:
    enum Action { LineUp, LineDown, PageUp, PageDown, Track, Top, Bottom, EndScroll };

    static constexpr int kLine = 20;

    void setRange(int maximum, int page);
    int maximum() const { return m_maximum; }
    int page() const { return m_page; }
    int position() const { return m_position; }
    void setPosition(int position) { m_position = position; }
    int lastPosition() const;

    // The position after the action; trackPosition is the thumb's for Track.
    int next(Action action, int trackPosition = 0) const;

private:
    int m_maximum = 0;
    int m_page = 0;
    int m_position = 0;
};
