#pragma once

// Every picture of the program by the numeric id it is loaded under, the one
// table that the pages and zorvik-pics, which draws them, share. Where a
// part has a picture of its own for each display scale, the "1" id is the one
// the scale-1 layout loads and the "2" id the scale-2 one; each of them still
// exists at both scales.
namespace CPictureIds {
inline constexpr int kAppIcon = 128; // the main window's and the desktop's icon

// Start page: entry button strips (normal, pressed, focused), backgrounds.
inline constexpr int kStartButton1 = 198;
inline constexpr int kStartButton2 = 329;
inline constexpr int kStartPortrait = 228;
inline constexpr int kStartLandscape = 234;

// Rubricator: back and go button strips, backgrounds, the letter index's
// "all" cell (active while no letter is chosen) per scale and orientation,
// the tree's fold marks.
inline constexpr int kRubricatorBack = 146;
inline constexpr int kRubricatorGo = 147;
inline constexpr int kRubricatorPortrait = 235;
inline constexpr int kRubricatorLandscape = 250;
inline constexpr int kAllActivePortrait1 = 227;
inline constexpr int kAllIdlePortrait1 = 226;
inline constexpr int kAllActivePortrait2 = 239;
inline constexpr int kAllIdlePortrait2 = 238;
inline constexpr int kAllActiveLandscape1 = 222;
inline constexpr int kAllIdleLandscape1 = 223;
inline constexpr int kAllActiveLandscape2 = 294;
inline constexpr int kAllIdleLandscape2 = 293;
inline constexpr int kTreeCollapsed = 297;
inline constexpr int kTreeExpanded = 298;

// Option boxes of the search form and the settings dialog.
inline constexpr int kToggleOff = 236;
inline constexpr int kToggleOn = 237;

// Result grid: hours strip backings, vip icons and row images for an even,
// an odd and the highlighted row; the header's rating icon.
inline constexpr int kHoursEven1 = 325;
inline constexpr int kHoursOdd1 = 326;
inline constexpr int kHoursHighlighted1 = 324;
inline constexpr int kHoursEven2 = 323;
inline constexpr int kHoursOdd2 = 322;
inline constexpr int kHoursHighlighted2 = 321;
inline constexpr int kVipEven1 = 153;
inline constexpr int kVipOdd1 = 155;
inline constexpr int kVipHighlighted1 = 281;
inline constexpr int kVipEven2 = 242;
inline constexpr int kVipOdd2 = 243;
inline constexpr int kVipHighlighted2 = 280;
inline constexpr int kRowEven1 = 160;
inline constexpr int kRowOdd1 = 161;
inline constexpr int kRowHighlighted1 = 282;
inline constexpr int kRowEven2 = 240;
inline constexpr int kRowOdd2 = 241;
inline constexpr int kRowHighlighted2 = 283;
inline constexpr int kHeaderRating1 = 279;
inline constexpr int kHeaderRating2 = 278;

// Card (and the city information page's dial button): button strips and the
// metro icon.
inline constexpr int kUp1 = 212;
inline constexpr int kUp2 = 257;
inline constexpr int kDown1 = 213;
inline constexpr int kDown2 = 258;
inline constexpr int kMinus1 = 207;
inline constexpr int kMinus2 = 255;
inline constexpr int kPlus1 = 208;
inline constexpr int kPlus2 = 256;
inline constexpr int kDial1 = 214;
inline constexpr int kDial2 = 259;
inline constexpr int kMap1 = 317;
inline constexpr int kMap2 = 319;
inline constexpr int kMetro1 = 277;
inline constexpr int kMetro2 = 275;

// Settings dialog: the update button strip (normal, pressed).
inline constexpr int kUpdate1 = 327;
inline constexpr int kUpdate2 = 328;
} // namespace CPictureIds
