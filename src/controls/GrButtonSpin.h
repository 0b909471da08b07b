#pragma once

#include "controls/GrButton.h"

#include <functional>

// The minus and plus buttons of a rubric's rating on the card. The control id
// says which: 4000 + 2k is the minus and 4001 + 2k the plus button of the
// k-th rating. After a click released over the button the rating moves by
// one, staying within 0 to 10; the card supplies the rating through hooks.
class CGrButtonSpin : public CGrButton {
    Q_OBJECT
public:
    static constexpr int kMinusBase = 4000;
    static constexpr int kPlusBase = 4001;
    static constexpr int kMinRating = 0;
    static constexpr int kMaxRating = 10;

    // Reads the rating of entry k.
    using RatingGetter = std::function<int(int entry)>;
    // Stores a changed rating of entry k; the card sets its ratings-changed
    // flag and repaints the entry's rating area here.
    using RatingSetter = std::function<void(int entry, int rating)>;

    using CGrButton::CGrButton;

    static int minusId(int entry) { return kMinusBase + 2 * entry; }
    static int plusId(int entry) { return kPlusBase + 2 * entry; }
    static bool isPlus(int id) { return id % 2 != 0; }
    static int entryOf(int id) { return isPlus(id) ? (id % kPlusBase) / 2 : (id % kMinusBase) / 2; }
    // The rating after one step of this kind; unchanged at the ends.
    static int stepped(int rating, bool plus);

    void setRatingHooks(RatingGetter get, RatingSetter set);

protected:
    void afterClick() override;

private:
    RatingGetter m_get;
    RatingSetter m_set;
};
