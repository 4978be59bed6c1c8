#pragma once
// The font fallback chains a caller hands to display-list construction: a
// chain's name (a run's face key) to its faces, first choice first. The
// lists keep their order and repeats; a chain may be empty. Only the
// display extras bring them: the layout call writes none.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ooxml_text/fonts/shaped_glyph.hpp"
#include "platform/json/codec.hpp"

namespace docx_layout {

using FontChainsIn = std::map<std::string, std::vector<ooxml_text::FontId>, std::less<>>;

// An object of arrays of u32; anything else, null included, is refused.
extern const platform::json::MapCodec<std::vector<ooxml_text::FontId>> FONT_CHAINS_IN;

}  // namespace docx_layout
