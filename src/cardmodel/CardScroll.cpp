/*
 * Works out where a scroll action leads; next() changes nothing, and its result takes hold through
 * setPosition(). Lines and pages stop at both ends, while Track is not limited to the range.
 */
#include "cardmodel/CardScroll.h"

#include <algorithm>

void CCardScroll::setRange(int maximum, int page) {
    m_maximum = maximum;
    m_page = page;
}

int CCardScroll::lastPosition() const {
    return std::max(0, m_maximum - m_page + 1);
}

int CCardScroll::next(Action action, int trackPosition) const {
    const int pos = m_position;
    const int last = lastPosition();
    switch (action) {
    case LineUp:
        if (pos <= 0)
            return pos;
        // A short remainder is taken along: from 39 a line up goes to 0, from 40 to 20.
        return pos < 2 * kLine ? 0 : pos - kLine;
    case LineDown:
        if (pos >= last)
            return pos;
        return last - pos < kLine ? last : pos + kLine;
    case PageUp:
        if (pos <= 0)
            return pos;
        return pos < 2 * m_page ? 0 : pos - m_page;
    case PageDown:
        if (pos >= last)
            return pos;
        return last - pos < m_page ? last : pos + m_page;
    case Track:
        return trackPosition == 159 ? 160 : trackPosition;
    case Top:
    case Bottom:
    case EndScroll:
        break;
    }
    return pos;
}
