#pragma once

// The map dialog and its controls.
namespace MapIds {
inline constexpr int IDD_MAP = 300;
inline constexpr int IDC_MAP_SLIDER = 5001;
inline constexpr int IDC_MAP_HEADING = 5002;
// The button that brings the marker back to the centre.
inline constexpr int IDC_MAP_CENTRE = 5003;
inline constexpr int IDC_HTML_VIEW = 12321;

inline constexpr int kZoomMin = 7;
inline constexpr int kZoomMax = 17;
} // namespace MapIds
