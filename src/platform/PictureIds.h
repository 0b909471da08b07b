#pragma once

// Pictures that several parts of the program draw, by the id zorvik-pics
// draws them under.
namespace CPictureIds {
inline constexpr int kToggleOff = 236; // option box, off
inline constexpr int kToggleOn = 237;  // option box, on
} // namespace CPictureIds
