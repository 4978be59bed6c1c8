/*
 * Reads the caller's typeset lines from JSON. A row holds the line's run and character bounds, its
 * metrics and offsets, and up to four detail lists, each read by its own codec: segments through
 * TYPESET_ROW_SEGMENT, and the run, cluster and bidi advances through the three advance codecs.
 * Run and character positions read as USIZE in rows and segments. The advance records read them as
 * U64 and bidi levels as U8.
 */
#include "docx_layout/input/typeset_row.hpp"

namespace docx_layout {

namespace json = platform::json;

// A segment has no left-off member, so its array form needs all seven values: the four run and
// character bounds, then the left offset, the width available between floats and the width used.
constinit const json::RecordCodec<TypesetRowSegment, 7> TYPESET_ROW_SEGMENT =
    json::record<TypesetRowSegment>(
        "TypesetRowSegment", json::field<&TypesetRowSegment::head_run>("headRun", json::USIZE),
        json::field<&TypesetRowSegment::head_char>("headChar", json::USIZE),
        json::field<&TypesetRowSegment::tail_run>("tailRun", json::USIZE),
        json::field<&TypesetRowSegment::tail_char>("tailChar", json::USIZE),
        json::field<&TypesetRowSegment::left_offset>("leftOffset", json::F64),
        json::field<&TypesetRowSegment::available_width>("availableWidth", json::F64),
        json::field<&TypesetRowSegment::width>("width", json::F64));

// The three advance records may end their array form anywhere: [] is a
// record with nothing set.
constinit const json::RecordCodec<TypesetRunAdvance, 5> TYPESET_RUN_ADVANCE =
    json::record<TypesetRunAdvance>(
        "TypesetRunAdvance",
        json::field<&TypesetRunAdvance::run_index>("runIndex", json::U64).left_off(),
        json::field<&TypesetRunAdvance::start_char>("startChar", json::U64).left_off(),
        json::field<&TypesetRunAdvance::end_char>("endChar", json::U64).left_off(),
        json::field<&TypesetRunAdvance::advance>("advance", json::F64).left_off(),
        json::field<&TypesetRunAdvance::logical_order>("logicalOrder", json::U64).left_off());

// These are the run advance members plus x_offset and bidi_level, and every one is left off. A
// short array such as [3, 0, 2] sets runIndex, startChar and endChar and leaves the other four
// empty.
constinit const json::RecordCodec<TypesetClusterAdvance, 7> TYPESET_CLUSTER_ADVANCE =
    json::record<TypesetClusterAdvance>(
        "TypesetClusterAdvance",
        json::field<&TypesetClusterAdvance::run_index>("runIndex", json::U64).left_off(),
        json::field<&TypesetClusterAdvance::start_char>("startChar", json::U64).left_off(),
        json::field<&TypesetClusterAdvance::end_char>("endChar", json::U64).left_off(),
        json::field<&TypesetClusterAdvance::advance>("advance", json::F64).left_off(),
        json::field<&TypesetClusterAdvance::x_offset>("xOffset", json::F64).left_off(),
        json::field<&TypesetClusterAdvance::bidi_level>("bidiLevel", json::U8).left_off(),
        json::field<&TypesetClusterAdvance::logical_order>("logicalOrder", json::U64).left_off());

// A slice carries a visual order beside its logical one, so its place on the line is given apart
// from its place in the text. As in the other advance records, all seven members may be left off.
constinit const json::RecordCodec<TypesetBidiSlice, 7> TYPESET_BIDI_SLICE =
    json::record<TypesetBidiSlice>(
        "TypesetBidiSlice",
        json::field<&TypesetBidiSlice::run_index>("runIndex", json::U64).left_off(),
        json::field<&TypesetBidiSlice::start_char>("startChar", json::U64).left_off(),
        json::field<&TypesetBidiSlice::end_char>("endChar", json::U64).left_off(),
        json::field<&TypesetBidiSlice::advance>("advance", json::F64).left_off(),
        json::field<&TypesetBidiSlice::bidi_level>("bidiLevel", json::U8).left_off(),
        json::field<&TypesetBidiSlice::visual_order>("visualOrder", json::U64).left_off(),
        json::field<&TypesetBidiSlice::logical_order>("logicalOrder", json::U64).left_off());

// A row's array form needs its first thirteen members (null for the absent
// optional ones); the three advance lists may be left off.
constinit const json::RecordCodec<TypesetRow, 16> TYPESET_ROW = json::record<TypesetRow>(
    "TypesetRow", json::field<&TypesetRow::head_run>("headRun", json::USIZE),
    json::field<&TypesetRow::head_char>("headChar", json::USIZE),
    json::field<&TypesetRow::tail_run>("tailRun", json::USIZE),
    json::field<&TypesetRow::tail_char>("tailChar", json::USIZE),
    json::field<&TypesetRow::width>("width", json::F64),
    json::field<&TypesetRow::ascent>("ascent", json::F64),
    json::field<&TypesetRow::descent>("descent", json::F64),
    json::field<&TypesetRow::line_height>("lineHeight", json::F64),
    json::field<&TypesetRow::synthetic_fallback>("syntheticFallback", json::BOOL),
    json::field<&TypesetRow::left_offset>("leftOffset", json::F64),
    json::field<&TypesetRow::right_offset>("rightOffset", json::F64),
    json::field<&TypesetRow::segments>("segments", TYPESET_ROW_SEGMENT),
    json::field<&TypesetRow::float_skip_before>("floatSkipBefore", json::F64),
    json::field<&TypesetRow::run_advances>("runAdvances", TYPESET_RUN_ADVANCE).left_off(),
    json::field<&TypesetRow::cluster_advances>("clusterAdvances", TYPESET_CLUSTER_ADVANCE)
        .left_off(),
    json::field<&TypesetRow::bidi_slices>("bidiSlices", TYPESET_BIDI_SLICE).left_off());

}  // namespace docx_layout
