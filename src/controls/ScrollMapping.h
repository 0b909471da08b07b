#pragma once

#include "cardmodel/CardScroll.h"

// A scroll bar's action on a page that scrolls itself (card, city page): the
// position the page moves to. The thumb's position matters only to a track.
namespace CScrollMapping {
CCardScroll::Action action(int sliderAction);
int next(const CCardScroll& scroll, int sliderAction, int sliderPosition);
} // namespace CScrollMapping
