#pragma once
// Bidi_Class and the paired-bracket properties of a code point.

#include <cstdint>

namespace platform::unicode {

enum class BidiClass : std::uint8_t {
    L,
    R,
    AL,
    EN,
    ES,
    ET,
    AN,
    CS,
    NSM,
    BN,
    B,
    S,
    WS,
    ON,
    LRE,
    LRO,
    RLE,
    RLO,
    PDF,
    LRI,
    RLI,
    FSI,
    PDI,
};

BidiClass bidi_class(char32_t c);

enum class BracketType : std::uint8_t { None, Open, Close };

BracketType bracket_type(char32_t c);

// The bracket that pairs with `c`, or `c` itself when it has none.
char32_t paired_bracket(char32_t c);

}  // namespace platform::unicode
