/*
 * Gives the JSON form of one border side and of a paragraph's six sides, each side reusing the
 * same edge codec.
 */
#include "docx_layout/wire/border_edge_in.hpp"

namespace docx_layout {

namespace json = platform::json;

constinit const json::RecordCodec<BorderEdgeIn, 4> BORDER_EDGE_IN = json::record<BorderEdgeIn>(
    "BorderEdgeIn", json::field<&BorderEdgeIn::color>("color", json::STR).left_off(),
    json::field<&BorderEdgeIn::style>("style", json::STR).left_off(),
    json::field<&BorderEdgeIn::width>("width", json::F64).left_off(),
    json::field<&BorderEdgeIn::space>("space", json::F64).left_off());

// Each side is an optional BORDER_EDGE_IN, so an absent side stays nullopt while a side given with
// no keys is present with all four fields nullopt.
constinit const json::RecordCodec<ParaBordersIn, 6> PARA_BORDERS_IN = json::record<ParaBordersIn>(
    "ParaBordersIn", json::field<&ParaBordersIn::top>("top", BORDER_EDGE_IN).left_off(),
    json::field<&ParaBordersIn::bottom>("bottom", BORDER_EDGE_IN).left_off(),
    json::field<&ParaBordersIn::left>("left", BORDER_EDGE_IN).left_off(),
    json::field<&ParaBordersIn::right>("right", BORDER_EDGE_IN).left_off(),
    json::field<&ParaBordersIn::between>("between", BORDER_EDGE_IN).left_off(),
    json::field<&ParaBordersIn::bar>("bar", BORDER_EDGE_IN).left_off());

}  // namespace docx_layout
