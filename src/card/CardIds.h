#pragma once

// Control and command ids of the card page.
namespace CardIds {
inline constexpr int ID_CARD_SCROLL = 3989;
inline constexpr int ID_RATING_MINUS_BASE = 4000; // 4000 + 2i: minus of rubric i
inline constexpr int ID_RATING_PLUS_BASE = 4001;  // 4001 + 2i: plus of rubric i
inline constexpr int ID_RATING_LAST = 4299;
inline constexpr int ID_DIAL_BASE = 4300; // 4300 + i: telephone i
inline constexpr int ID_DIAL_LAST = 4302;
inline constexpr int ID_ORG_NOTE_UP = 4700;
inline constexpr int ID_ORG_NOTE_DOWN = 4701;
inline constexpr int ID_NOTE_EDITOR = 4710;
inline constexpr int ID_MAP = 4715;
} // namespace CardIds
