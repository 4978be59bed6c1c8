#pragma once
// Embedding levels of one paragraph by the Unicode bidirectional algorithm,
// from the explicit rules through the implicit levels. Line rules (resetting
// trailing white space, reordering) are the caller's: a paragraph's levels
// are resolved once and then cut into lines.

#include <cstdint>
#include <span>
#include <vector>

namespace platform::unicode {

inline constexpr std::uint8_t MAX_BIDI_DEPTH = 125;

// One level per code point of `paragraph`, which holds no paragraph
// separator except possibly as its last character. Characters that the
// explicit rules remove (embedding and override controls, boundary
// neutrals) take the level of the character before them, or
// `paragraph_level` when they come first. `paragraph_level` is 0 or 1.
std::vector<std::uint8_t> resolve_bidi_levels(std::span<const char32_t> paragraph,
                                              std::uint8_t paragraph_level);

}  // namespace platform::unicode
