#pragma once
// The theme a package without a theme part gets, and the lookups that turn a
// scheme colour name or a theme font reference into a concrete value.

#include <optional>
#include <string>
#include <string_view>

#include "ooxml_drawingml/theme/theme.hpp"

namespace ooxml_drawingml {

Theme default_theme();
ColorScheme default_color_scheme();
ThemeFonts default_major_font();
ThemeFonts default_minor_font();

// The colour a scheme holds under `name` ("dk1" or "text1", "accent3", ...);
// nothing for a name a scheme does not answer.
std::optional<std::string> scheme_color(const ColorScheme& scheme, std::string_view name);

// The colour for a schemeClr value: through the theme's colour map and scheme,
// then the default scheme, finally "000000".
std::string resolve_scheme_color_name(const Theme* theme, std::string_view name);

// The typeface a theme font reference names (minorHAnsi, +mj-lt, ...); may be
// empty when the theme's east-Asian or complex-script slot is.
std::string resolve_theme_font_ref(const Theme* theme, std::string_view reference);

}  // namespace ooxml_drawingml
