#pragma once

// Controls of the settings dialog.
namespace SettingsIds {
inline constexpr int IDC_PROGRESS = 1199;   // the update's progress bar
inline constexpr int IDC_UPDATE_DB = 1200;  // "     Обновить базу данных"
inline constexpr int kPictureBoxOff = 236;  // option box, off
inline constexpr int kPictureBoxOn = 237;   // option box, on
inline constexpr int kPictureUpdate1 = 327; // update button strip at scale 1
inline constexpr int kPictureUpdate2 = 328; // update button strip at scale 2
} // namespace SettingsIds
