#pragma once
// The length units of the file format and of the page we draw: English
// Metric Units, twips (twentieths of a point), points and CSS pixels at 96
// to the inch. Callers keep their own order of operations, since a changed
// order changes the last bit of a result that is written out.

namespace platform {

inline constexpr double EMU_PER_INCH = 914400;
inline constexpr double EMU_PER_POINT = 12700;
inline constexpr double EMU_PER_PIXEL = 9525;
inline constexpr double TWIPS_PER_INCH = 1440;
inline constexpr double TWIPS_PER_POINT = 20;
inline constexpr double POINTS_PER_INCH = 72;
inline constexpr double PIXELS_PER_INCH = 96;
inline constexpr double PIXELS_PER_POINT = PIXELS_PER_INCH / POINTS_PER_INCH;

}  // namespace platform
