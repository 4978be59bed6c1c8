#pragma once
// What ties the primitives of a text slice back to the document: the run
// base metadata every primitive of the slice copies, and the small text
// helpers it and the line painter share.

#include <cstdint>
#include <string>
#include <string_view>

#include "docx_layout/display_build/text_slice.hpp"
#include "docx_layout/display_list/primitive_metadata.hpp"

namespace docx_layout {

// Decimal digits with "-" before a negative value.
std::string signed_decimal_text(std::int64_t value);

// The characters wholly inside [start, end) of UTF-16 units; a character
// straddling either end is left out.
std::string utf16_range_text(std::string_view text, std::uint64_t start, std::uint64_t end);

// Document range, block, order, level, language, comments, revision, link,
// field, note reference and inline control of the slice.
PrimitiveMetadata run_base_metadata(const TextSlice& slice);

// The highlight's own record: the slice's characters and the run's ascent
// and descent at `font_size` px.
HighlightSliceMetadata highlight_slice_metadata(const TextSlice& slice, double font_size);

// a + b, held at the ends of the signed range instead of wrapping.
std::int64_t saturating_position(std::int64_t a, std::uint64_t b);

}  // namespace docx_layout
