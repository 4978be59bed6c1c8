#pragma once
// A paragraph's typeset lines as the build input carries them back to
// drawing, with the caller's own placement of the line's text: run pieces,
// glyph clusters and bidi slices. Every member may be missing: a line then
// starts and ends at run 0, character 0, and has no metrics. A line's
// descent and segments are written into the build input but drawing never
// uses them, so they are not members here.

#include <cstdint>
#include <optional>
#include <vector>

#include "docx_layout/input/typeset_row.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

// The pieces of a line's text are the records the layout input reads.
using TypesetRunAdvanceIn = TypesetRunAdvance;
using TypesetClusterAdvanceIn = TypesetClusterAdvance;
using TypesetBidiSliceIn = TypesetBidiSlice;

// From (head_run, head_char) up to, not including, (tail_run, tail_char).
struct LineIn {
    std::uint64_t head_run = 0;
    std::uint64_t head_char = 0;
    std::uint64_t tail_run = 0;
    std::uint64_t tail_char = 0;
    double width = 0;
    double ascent = 0;
    double line_height = 0;
    bool synthetic_fallback = false;
    std::optional<double> left_offset;
    std::optional<double> right_offset;
    std::optional<double> float_skip_before;  // absent counts as 0
    std::vector<TypesetRunAdvanceIn> run_advances;
    std::vector<TypesetClusterAdvanceIn> cluster_advances;
    std::vector<TypesetBidiSliceIn> bidi_slices;
    bool operator==(const LineIn&) const = default;
};

extern const platform::json::RecordCodec<TypesetRunAdvanceIn, 5> TYPESET_RUN_ADVANCE_IN;
extern const platform::json::RecordCodec<TypesetClusterAdvanceIn, 7> TYPESET_CLUSTER_ADVANCE_IN;
extern const platform::json::RecordCodec<TypesetBidiSliceIn, 7> TYPESET_BIDI_SLICE_IN;
extern const platform::json::RecordCodec<LineIn, 14> LINE_IN;

}  // namespace docx_layout
