#pragma once

#include <cstdint>
#include <vector>

#include "ooxml_text/fonts/shaped_glyph.hpp"

namespace ooxml_text {

// With kerning the shaper's own defaults stay in force; without it, one
// feature switches "kern" off.
std::vector<ShapingFeature> default_shaping_features(bool kerning);

enum class SpacingCharClass : std::uint8_t { EastAsian = 0, Letter = 1, Digit = 2, Other = 3 };

// The class that decides extra spacing between East Asian text and Latin
// letters or digits. Letters beyond ASCII count only up to U+1FFF.
SpacingCharClass spacing_char_class(char32_t code_point);

}  // namespace ooxml_text
