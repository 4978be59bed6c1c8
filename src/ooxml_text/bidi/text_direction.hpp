#pragma once

#include <cstdint>

namespace ooxml_text {

// The values are the shaper's own, so a direction crosses to it unchanged.
enum class TextDirection : std::uint8_t { LeftToRight = 1, RightToLeft = 2 };

}  // namespace ooxml_text
