/*
 * Binds HighlightSliceMetadata to JSON keys: the source offsets as unsigned integers, ascent and
 * descent as display numbers, and the trailing-whitespace flag as a bool.
 */
#include "docx_layout/display_list/highlight_slice.hpp"

namespace docx_layout {

namespace json = platform::json;
using Slice = HighlightSliceMetadata;

// All five fields are marked left_off, matching the five optional members.
constinit const json::RecordCodec<Slice, 5> HIGHLIGHT_SLICE = json::record<Slice>(
    "HighlightSliceMetadata",
    json::field<&Slice::source_start>("sourceStart", json::U64).left_off(),
    json::field<&Slice::source_end>("sourceEnd", json::U64).left_off(),
    json::field<&Slice::ascent>("ascent", DISPLAY_NUMBER).left_off(),
    json::field<&Slice::descent>("descent", DISPLAY_NUMBER).left_off(),
    json::field<&Slice::includes_trailing_whitespace>("includesTrailingWhitespace", json::BOOL)
        .left_off());

}  // namespace docx_layout
