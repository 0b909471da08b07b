#pragma once

#include "platform/PictureIds.h"

// Controls of the settings dialog.
namespace SettingsIds {
inline constexpr int IDC_PROGRESS = 1199;  // the update's progress bar
inline constexpr int IDC_UPDATE_DB = 1200; // "     Обновить базу данных"
inline constexpr int kPictureBoxOff = CPictureIds::kToggleOff;
inline constexpr int kPictureBoxOn = CPictureIds::kToggleOn;
inline constexpr int kPictureUpdate1 = CPictureIds::kUpdate1; // update button strip at scale 1
inline constexpr int kPictureUpdate2 = CPictureIds::kUpdate2; // update button strip at scale 2
} // namespace SettingsIds
