/*
 * Chooses the features passed to the shaper, and classifies code points for the spacing between
 * East Asian text and Latin letters or digits.
 */
#include "ooxml_text/fonts/shaping_features.hpp"

#include <unicode/uchar.h>

#include <array>
#include <utility>

namespace ooxml_text {
namespace {

constexpr std::array<std::pair<char32_t, char32_t>, 13> EAST_ASIAN_RANGES = {{
    {0x1100, 0x11FF},
    {0x3040, 0x312F},
    {0x3130, 0x318F},
    {0x3190, 0x319F},
    {0x31A0, 0x31BF},
    {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF},
    {0xAC00, 0xD7AF},
    {0xF900, 0xFAFF},
    {0xFF01, 0xFF60},
    {0xFFE0, 0xFFE6},
    {0x20000, 0x2FA1F},
}};

}  // namespace

std::vector<ShapingFeature> default_shaping_features(bool kerning) {
    if (kerning) return {};
    return {ShapingFeature{{'k', 'e', 'r', 'n'}, 0}};
}

// The ranges are checked first, so a code point in one of them is EastAsian even if it is
// alphabetic. Anything else above U+1FFF is Other. ASCII digits and letters are classed directly,
// and code points below 0xAA become Other without a call to ICU. The rest use ICU's Alphabetic
// property; for example, U+00E9 is a Letter.
SpacingCharClass spacing_char_class(char32_t c) {
    for (auto [first, last] : EAST_ASIAN_RANGES)
        if (c >= first && c <= last) return SpacingCharClass::EastAsian;
    if (c > 0x1FFF) return SpacingCharClass::Other;
    if (c >= '0' && c <= '9') return SpacingCharClass::Digit;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return SpacingCharClass::Letter;
    if (c < 0xAA) return SpacingCharClass::Other;
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) ? SpacingCharClass::Letter
                                                                          : SpacingCharClass::Other;
}

}  // namespace ooxml_text
