#pragma once
// Numbers, lengths and colours as VML writes them.

#include <optional>
#include <string>
#include <string_view>

namespace docx_parse::vml {

inline constexpr double MAX_EMU_MAGNITUDE = 1e12;
inline constexpr std::string_view DEFAULT_VML_COLOR = "#C0C0C0";

// The finite number at the start of the trimmed text (sign, digits, point,
// exponent); trailing text is ignored, so "19661f" reads 19661.
std::optional<double> parse_leading_float(std::string_view text);

// The whole trimmed text as a finite number; a blank text reads as 0.
std::optional<double> parse_trimmed_float(std::string_view text);

// A crop edge: a number, or with a trailing 'f' one in 65536ths, clamped
// to [0, 1]; nothing for an absent or empty text.
std::optional<double> vml_crop_fraction(std::optional<std::string_view> text);

// A length in CSS pixels. A bare number is pixels, or points when
// `bare_points` is set (and then "pc" is refused).
std::optional<double> vml_length(std::optional<std::string_view> text, bool bare_points);

// EMU rounded half up, kept only when its magnitude is at most 1e12.
std::optional<double> px_to_emu(double px);

// "#rgb" or "#rrggbb" as written, six bare digits with '#', one of the
// sixteen colour names in lower case, else "#C0C0C0".
std::string vml_color_text(std::optional<std::string_view> text);

}  // namespace docx_parse::vml
