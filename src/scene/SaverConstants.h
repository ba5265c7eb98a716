#pragma once

#include <cstdint>

namespace nivora {

inline constexpr int32_t DefaultSnowCount = 700;
// The saver's line at the top of the screen, and what it adds when a setting is bad.
inline constexpr char CreditLine[] = "Nivora Screensaver 2.0  -  snow by Nivora Software";
inline constexpr char SnowCountError[] = " - Error in # of snow flakes.";
inline constexpr char BitmapLoadError[] = "Error loading your bitmap file.";

} // namespace nivora
