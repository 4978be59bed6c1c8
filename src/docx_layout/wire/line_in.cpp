/*
 * Defines the codecs that read a typeset line into LineIn, along with three nested lists of
 * placement records for run pieces, glyph clusters and bidi slices. LINE_IN marks its positions
 * and metrics defaulted, so a missing head or tail is 0 and a missing metric is 0 or false, while
 * the two offsets and floatSkipBefore stay absent. The three record codecs mark every member
 * left_off, so each record carries only what the caller placed. In array form, members follow the
 * listed order, so advance is always the fourth item, and reordering a codec's fields changes what
 * existing arrays mean.
 */
#include "docx_layout/wire/line_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// Every member of the three placement records may be missing, and their
// array forms may end anywhere: [] is a record with nothing set. Run and
// character positions are sizes, orders plain unsigned integers.
constinit const json::RecordCodec<TypesetRunAdvanceIn, 5> TYPESET_RUN_ADVANCE_IN =
    json::record<TypesetRunAdvanceIn>(
        "TypesetRunAdvanceIn",
        json::field<&TypesetRunAdvanceIn::run_index>("runIndex", json::USIZE).left_off(),
        json::field<&TypesetRunAdvanceIn::start_char>("startChar", json::USIZE).left_off(),
        json::field<&TypesetRunAdvanceIn::end_char>("endChar", json::USIZE).left_off(),
        json::field<&TypesetRunAdvanceIn::advance>("advance", json::F64).left_off(),
        json::field<&TypesetRunAdvanceIn::logical_order>("logicalOrder", json::U64).left_off());

// Cluster records put xOffset and bidiLevel between advance and logicalOrder, so logicalOrder is
// the seventh item here but the fifth in a run record. For example, [0, 3, 4, 7.25, 0.5, 1] is run
// 0, characters 3 to 4, advance 7.25, x offset 0.5 and level 1, with no logical order. bidiLevel
// is read as an 8-bit unsigned value.
constinit const json::RecordCodec<TypesetClusterAdvanceIn, 7> TYPESET_CLUSTER_ADVANCE_IN =
    json::record<TypesetClusterAdvanceIn>(
        "TypesetClusterAdvanceIn",
        json::field<&TypesetClusterAdvanceIn::run_index>("runIndex", json::USIZE).left_off(),
        json::field<&TypesetClusterAdvanceIn::start_char>("startChar", json::USIZE).left_off(),
        json::field<&TypesetClusterAdvanceIn::end_char>("endChar", json::USIZE).left_off(),
        json::field<&TypesetClusterAdvanceIn::advance>("advance", json::F64).left_off(),
        json::field<&TypesetClusterAdvanceIn::x_offset>("xOffset", json::F64).left_off(),
        json::field<&TypesetClusterAdvanceIn::bidi_level>("bidiLevel", json::U8).left_off(),
        json::field<&TypesetClusterAdvanceIn::logical_order>("logicalOrder", json::U64)
            .left_off());

// A slice has no xOffset, so its bidiLevel takes the fifth place, where a cluster record has
// xOffset; it carries a visual order before the logical one. For example, [1, 0, 9, 40, 2, 0, 1]
// is run 1, characters 0 to 9, advance 40, level 2, visual order 0 and logical order 1.
constinit const json::RecordCodec<TypesetBidiSliceIn, 7> TYPESET_BIDI_SLICE_IN =
    json::record<TypesetBidiSliceIn>(
        "TypesetBidiSliceIn",
        json::field<&TypesetBidiSliceIn::run_index>("runIndex", json::USIZE).left_off(),
        json::field<&TypesetBidiSliceIn::start_char>("startChar", json::USIZE).left_off(),
        json::field<&TypesetBidiSliceIn::end_char>("endChar", json::USIZE).left_off(),
        json::field<&TypesetBidiSliceIn::advance>("advance", json::F64).left_off(),
        json::field<&TypesetBidiSliceIn::bidi_level>("bidiLevel", json::U8).left_off(),
        json::field<&TypesetBidiSliceIn::visual_order>("visualOrder", json::U64).left_off(),
        json::field<&TypesetBidiSliceIn::logical_order>("logicalOrder", json::U64).left_off());

// Nothing is required: a missing member takes its default, a missing offset
// stays absent, and null is refused everywhere but in the offsets.
constinit const json::RecordCodec<LineIn, 14> LINE_IN = json::record<LineIn>(
    "LineIn", json::field<&LineIn::head_run>("headRun", json::USIZE).defaulted(),
    json::field<&LineIn::head_char>("headChar", json::USIZE).defaulted(),
    json::field<&LineIn::tail_run>("tailRun", json::USIZE).defaulted(),
    json::field<&LineIn::tail_char>("tailChar", json::USIZE).defaulted(),
    json::field<&LineIn::width>("width", json::F64).defaulted(),
    json::field<&LineIn::ascent>("ascent", json::F64).defaulted(),
    json::field<&LineIn::line_height>("lineHeight", json::F64).defaulted(),
    json::field<&LineIn::synthetic_fallback>("syntheticFallback", json::BOOL).defaulted(),
    json::field<&LineIn::left_offset>("leftOffset", json::F64).left_off(),
    json::field<&LineIn::right_offset>("rightOffset", json::F64).left_off(),
    json::field<&LineIn::float_skip_before>("floatSkipBefore", json::F64).left_off(),
    json::field<&LineIn::run_advances>("runAdvances", TYPESET_RUN_ADVANCE_IN).defaulted(),
    json::field<&LineIn::cluster_advances>("clusterAdvances", TYPESET_CLUSTER_ADVANCE_IN)
        .defaulted(),
    json::field<&LineIn::bidi_slices>("bidiSlices", TYPESET_BIDI_SLICE_IN).defaulted());

}  // namespace docx_layout
