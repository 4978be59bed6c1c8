#pragma once
// The display list built from the build input: one display page per laid-out
// page, with its size, content and column bounds, numbering, primitives in
// painting order, page border, header and footer and note regions.

#include <optional>

#include "docx_layout/display_list/display_list.hpp"
#include "docx_layout/wire/build_input_wire.hpp"
#include "ooxml_text/fonts/font_store.hpp"

namespace docx_layout {

// Never fails: what cannot be read or found draws nothing. Text is shaped
// through `fonts` only when the input names font chains.
DisplayList build_display_list(const DisplayBuildInput& input, const ooxml_text::FontStore& fonts);

// The "pageBorders" of the options value: read by key from an object (other
// keys ignored) or by position from an array of at most one element. Null
// when absent or when the options are malformed.
const platform::json::Value* render_options_page_borders(const platform::json::Value& options);

}  // namespace docx_layout
