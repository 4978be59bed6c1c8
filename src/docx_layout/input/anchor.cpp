/*
 * Defines the JSON codecs of the anchor records, each listing its fields by key in member order,
 * which is also their order in the array form. AXIS_POSITION nests inside IMAGE_RUN_POSITION, and
 * that inside IMAGE_ANCHOR, so an anchor reads or writes its whole position tree in one pass. The
 * free-form parts, simplePos and wrapPolygon, pass through as raw JSON values.
 */
#include "docx_layout/input/anchor.hpp"

namespace docx_layout {

namespace json = platform::json;

// All three members are optional, yet none is left off, so the array form keeps all three places.
constinit const json::RecordCodec<AxisPosition, 3> AXIS_POSITION = json::record<AxisPosition>(
    "AxisPosition", json::field<&AxisPosition::align>("align", json::STR),
    json::field<&AxisPosition::pos_offset>("posOffset", json::F64),
    json::field<&AxisPosition::relative_to>("relativeTo", json::STR));

// The array form needs the two axes; the rest may be left off.
constinit const json::RecordCodec<ImageRunPosition, 6> IMAGE_RUN_POSITION =
    json::record<ImageRunPosition>(
        "ImageRunPosition", json::field<&ImageRunPosition::horizontal>("horizontal", AXIS_POSITION),
        json::field<&ImageRunPosition::vertical>("vertical", AXIS_POSITION),
        json::field<&ImageRunPosition::use_simple_pos>("useSimplePos", json::BOOL).left_off(),
        json::field<&ImageRunPosition::simple_pos>("simplePos", json::JSON_VALUE).left_off(),
        json::field<&ImageRunPosition::relative_height>("relativeHeight", json::U64).left_off(),
        json::field<&ImageRunPosition::behind_doc>("behindDoc", json::BOOL).left_off());

// The array form needs the first four members.
constinit const json::RecordCodec<ImageAnchor, 11> IMAGE_ANCHOR = json::record<ImageAnchor>(
    "ImageAnchor", json::field<&ImageAnchor::is_anchored>("isAnchored", json::BOOL),
    json::field<&ImageAnchor::offset_h>("offsetH", json::F64),
    json::field<&ImageAnchor::offset_v>("offsetV", json::F64),
    json::field<&ImageAnchor::behind_doc>("behindDoc", json::BOOL),
    json::field<&ImageAnchor::position>("position", IMAGE_RUN_POSITION).left_off(),
    json::field<&ImageAnchor::relative_height>("relativeHeight", json::U64).left_off(),
    json::field<&ImageAnchor::allow_overlap>("allowOverlap", json::BOOL).left_off(),
    json::field<&ImageAnchor::layout_in_cell>("layoutInCell", json::BOOL).left_off(),
    json::field<&ImageAnchor::wrap_type>("wrapType", json::STR).left_off(),
    json::field<&ImageAnchor::wrap_text>("wrapText", json::STR).left_off(),
    json::field<&ImageAnchor::wrap_polygon>("wrapPolygon", json::JSON_VALUE).left_off());

}  // namespace docx_layout
