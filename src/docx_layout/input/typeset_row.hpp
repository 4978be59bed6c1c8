#pragma once
// The lines of a paragraph as the caller typeset them. Runs are named by
// their index in the paragraph block's "runs", characters by UTF-16 offsets
// into a run's text; neither is checked against the paragraph here, so an
// index past the end reaches pagination and drawing, which clamp or skip it.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/json/record.hpp"

namespace docx_layout {

// A piece of a line between floating objects.
struct TypesetRowSegment {
    std::uint64_t head_run = 0;
    std::uint64_t head_char = 0;
    std::uint64_t tail_run = 0;
    std::uint64_t tail_char = 0;
    double left_offset = 0;
    double available_width = 0;
    double width = 0;
    bool operator==(const TypesetRowSegment&) const = default;
};

// The advance of a piece of a run along the line.
struct TypesetRunAdvance {
    std::optional<std::uint64_t> run_index;
    std::optional<std::uint64_t> start_char;
    std::optional<std::uint64_t> end_char;
    std::optional<double> advance;
    std::optional<std::uint64_t> logical_order;
    bool operator==(const TypesetRunAdvance&) const = default;
};

// One glyph cluster: its advance, where it sits and its bidi level.
struct TypesetClusterAdvance {
    std::optional<std::uint64_t> run_index;
    std::optional<std::uint64_t> start_char;
    std::optional<std::uint64_t> end_char;
    std::optional<double> advance;
    std::optional<double> x_offset;
    std::optional<std::uint8_t> bidi_level;
    std::optional<std::uint64_t> logical_order;
    bool operator==(const TypesetClusterAdvance&) const = default;
};

// One bidi slice of a line, with its display order.
struct TypesetBidiSlice {
    std::optional<std::uint64_t> run_index;
    std::optional<std::uint64_t> start_char;
    std::optional<std::uint64_t> end_char;
    std::optional<double> advance;
    std::optional<std::uint8_t> bidi_level;
    std::optional<std::uint64_t> visual_order;
    std::optional<std::uint64_t> logical_order;
    bool operator==(const TypesetBidiSlice&) const = default;
};

// One line: from (head_run, head_char) up to, not including, (tail_run,
// tail_char). It takes float_skip_before plus line_height of vertical room.
struct TypesetRow {
    std::uint64_t head_run = 0;
    std::uint64_t head_char = 0;
    std::uint64_t tail_run = 0;
    std::uint64_t tail_char = 0;
    double width = 0;
    double ascent = 0;
    double descent = 0;
    double line_height = 0;
    std::optional<bool> synthetic_fallback;
    std::optional<double> left_offset;   // absent is 0
    std::optional<double> right_offset;  // absent is 0
    std::optional<std::vector<TypesetRowSegment>> segments;
    std::optional<double> float_skip_before;  // absent is 0
    std::optional<std::vector<TypesetRunAdvance>> run_advances;
    std::optional<std::vector<TypesetClusterAdvance>> cluster_advances;
    std::optional<std::vector<TypesetBidiSlice>> bidi_slices;
    bool operator==(const TypesetRow&) const = default;
};

extern const platform::json::RecordCodec<TypesetRowSegment, 7> TYPESET_ROW_SEGMENT;
extern const platform::json::RecordCodec<TypesetRunAdvance, 5> TYPESET_RUN_ADVANCE;
extern const platform::json::RecordCodec<TypesetClusterAdvance, 7> TYPESET_CLUSTER_ADVANCE;
extern const platform::json::RecordCodec<TypesetBidiSlice, 7> TYPESET_BIDI_SLICE;
extern const platform::json::RecordCodec<TypesetRow, 16> TYPESET_ROW;

}  // namespace docx_layout
