/*
 * Builds the JSON codecs for placed fragments. A six-field head record is flattened into one
 * record per fragment kind, and a union tags each fragment with its kind's name. fragment_kinds
 * assembles that union around a given paragraph codec. As a result, the full and resident sets
 * differ only in whether paragraph fragments write resolvedLines. FRAGMENT and RESIDENT_FRAGMENT
 * reach the union through Fragment::kind.
 */
#include "docx_layout/result/fragment.hpp"

namespace docx_layout {

namespace json = platform::json;

// constinit makes this codec constant-initialized, so other files that reach it through the header
// find it ready regardless of dynamic initialization order.
constinit const json::RecordCodec<FragmentHead, 6> FRAGMENT_HEAD = json::record<FragmentHead>(
    "FragmentHead", json::field<&FragmentHead::block_id>("blockId", BLOCK_ID),
    json::field<&FragmentHead::x>("x", json::F64), json::field<&FragmentHead::y>("y", json::F64),
    json::field<&FragmentHead::width>("width", json::F64),
    json::field<&FragmentHead::pm_start>("pmStart", json::F64),
    json::field<&FragmentHead::pm_end>("pmEnd", json::F64));

namespace {

// Each kind writes the head first, right after its "kind".
constexpr json::RecordCodec<ParagraphFragment, 7> PARAGRAPH_FRAGMENT =
    json::record<ParagraphFragment>(
        "ParagraphFragment", json::flatten<&ParagraphFragment::head>(FRAGMENT_HEAD),
        json::field<&ParagraphFragment::from_line>("fromLine", json::U64),
        json::field<&ParagraphFragment::to_line>("toLine", json::U64),
        json::field<&ParagraphFragment::height>("height", json::F64),
        json::field<&ParagraphFragment::carried_from_prev>("carriedFromPrev", json::BOOL),
        json::field<&ParagraphFragment::carried_to_next>("carriedToNext", json::BOOL),
        json::field<&ParagraphFragment::resolved_lines>("resolvedLines", RESOLVED_LINE));

// The count in each record codec type equals the entries listed, with the flattened head counting
// as one: here nine fields plus the head make 10. headerRowCount is written as a float, while
// rowStart and rowEnd are unsigned.
constinit const json::RecordCodec<TableFragment, 10> TABLE_FRAGMENT = json::record<TableFragment>(
    "TableFragment", json::flatten<&TableFragment::head>(FRAGMENT_HEAD),
    json::field<&TableFragment::row_start>("rowStart", json::U64),
    json::field<&TableFragment::row_end>("rowEnd", json::U64),
    json::field<&TableFragment::height>("height", json::F64),
    json::field<&TableFragment::is_floating>("isFloating", json::BOOL),
    json::field<&TableFragment::carried_from_prev>("carriedFromPrev", json::BOOL),
    json::field<&TableFragment::carried_to_next>("carriedToNext", json::BOOL),
    json::field<&TableFragment::header_row_count>("headerRowCount", json::F64),
    json::field<&TableFragment::clip_top>("clipTop", json::F64),
    json::field<&TableFragment::clip_bottom>("clipBottom", json::F64));

// Images, shapes and charts write isAnchored, while tables and text boxes write isFloating.
constinit const json::RecordCodec<ImageFragment, 4> IMAGE_FRAGMENT =
    json::record<ImageFragment>("ImageFragment", json::flatten<&ImageFragment::head>(FRAGMENT_HEAD),
                                json::field<&ImageFragment::height>("height", json::F64),
                                json::field<&ImageFragment::is_anchored>("isAnchored", json::BOOL),
                                json::field<&ImageFragment::z_index>("zIndex", json::F64));

// Shape and chart fragments use the same six entries and keys, docStart and docEnd included; only
// the record name differs.
constinit const json::RecordCodec<ShapeFragment, 6> SHAPE_FRAGMENT =
    json::record<ShapeFragment>("ShapeFragment", json::flatten<&ShapeFragment::head>(FRAGMENT_HEAD),
                                json::field<&ShapeFragment::height>("height", json::F64),
                                json::field<&ShapeFragment::doc_start>("docStart", json::F64),
                                json::field<&ShapeFragment::doc_end>("docEnd", json::F64),
                                json::field<&ShapeFragment::is_anchored>("isAnchored", json::BOOL),
                                json::field<&ShapeFragment::z_index>("zIndex", json::F64));

constinit const json::RecordCodec<ChartFragment, 6> CHART_FRAGMENT =
    json::record<ChartFragment>("ChartFragment", json::flatten<&ChartFragment::head>(FRAGMENT_HEAD),
                                json::field<&ChartFragment::height>("height", json::F64),
                                json::field<&ChartFragment::doc_start>("docStart", json::F64),
                                json::field<&ChartFragment::doc_end>("docEnd", json::F64),
                                json::field<&ChartFragment::is_anchored>("isAnchored", json::BOOL),
                                json::field<&ChartFragment::z_index>("zIndex", json::F64));

constinit const json::RecordCodec<TextBoxFragment, 4> TEXT_BOX_FRAGMENT =
    json::record<TextBoxFragment>(
        "TextBoxFragment", json::flatten<&TextBoxFragment::head>(FRAGMENT_HEAD),
        json::field<&TextBoxFragment::height>("height", json::F64),
        json::field<&TextBoxFragment::is_floating>("isFloating", json::BOOL),
        json::field<&TextBoxFragment::z_index>("zIndex", json::F64));

// No reader of the display-list build input takes a paragraph's resolved
// lines, the largest part of a page, so that tree is written without them.
constinit const json::RecordCodec<ParagraphFragment, 7> RESIDENT_PARAGRAPH_FRAGMENT =
    PARAGRAPH_FRAGMENT.unwritten("resolvedLines");

// Lists the alternatives in the same order as the FragmentKind variant, with the given paragraph
// codec first and the shared codecs for the other five kinds.
constexpr FragmentKindCodec fragment_kinds(
    const json::RecordCodec<ParagraphFragment, 7>& paragraph) {
    return json::tagged<FragmentKind>(
        "Fragment", "kind", json::alt("paragraph", paragraph), json::alt("table", TABLE_FRAGMENT),
        json::alt("image", IMAGE_FRAGMENT), json::alt("shape", SHAPE_FRAGMENT),
        json::alt("chart", CHART_FRAGMENT), json::alt("textBox", TEXT_BOX_FRAGMENT));
}

}  // namespace

// The full set, which writes every paragraph's resolved lines.
constinit const FragmentKindCodec FRAGMENT_KINDS = fragment_kinds(PARAGRAPH_FRAGMENT);
constinit const FragmentCodec FRAGMENT = json::through_member<&Fragment::kind>(FRAGMENT_KINDS);

// The same union built around the paragraph codec without resolvedLines; the table, image, shape,
// chart and text box codecs are the same objects used by FRAGMENT_KINDS.
constinit const FragmentKindCodec RESIDENT_FRAGMENT_KINDS =
    fragment_kinds(RESIDENT_PARAGRAPH_FRAGMENT);
constinit const FragmentCodec RESIDENT_FRAGMENT =
    json::through_member<&Fragment::kind>(RESIDENT_FRAGMENT_KINDS);

}  // namespace docx_layout
