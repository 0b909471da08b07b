/*
 * Turns a released click into one step of a rating kept outside the button: read it through one
 * hook, step it, store it through the other.
 */
#include "controls/GrButtonSpin.h"

// A rating already outside the range is not pulled back in: 12 stays 12 on plus and becomes 11 on
// minus.
int CGrButtonSpin::stepped(int rating, bool plus) {
    if (plus)
        return rating > kMaxRating - 1 ? rating : rating + 1;
    return rating < kMinRating + 1 ? rating : rating - 1;
}

void CGrButtonSpin::setRatingHooks(RatingGetter get, RatingSetter set) {
    m_get = std::move(get);
    m_set = std::move(set);
}

void CGrButtonSpin::afterClick() {
    if (!m_get || !m_set)
        return;
    // Id 4005 is odd, so 4005 % 4001 = 4, and half of that is entry 2.
    const int entry = entryOf(id());
    const int rating = m_get(entry);
    const int next = stepped(rating, isPlus(id()));
    if (next != rating)
        m_set(entry, next);
}
