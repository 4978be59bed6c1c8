#pragma once
// The slice of source text a primitive covers, with the line metrics a
// highlight over it needs.

#include <cstdint>
#include <optional>

#include "docx_layout/display_list/display_number.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

struct HighlightSliceMetadata {
    std::optional<std::uint64_t> source_start, source_end;
    std::optional<DisplayNumber> ascent, descent;
    std::optional<bool> includes_trailing_whitespace;
    bool operator==(const HighlightSliceMetadata&) const = default;
};

extern const platform::json::RecordCodec<HighlightSliceMetadata, 5> HIGHLIGHT_SLICE;

}  // namespace docx_layout
