/*
 * Codes a border's width, colour and style, and a set of four sides each holding one such line,
 * keyed top, right, bottom and left.
 */
#include "docx_layout/input/cell_borders.hpp"

namespace docx_layout {

namespace json = platform::json;

constinit const json::RecordCodec<CellBorderSpec, 3> CELL_BORDER_SPEC =
    json::record<CellBorderSpec>("CellBorderSpec",
                                 json::field<&CellBorderSpec::width>("width", json::F64),
                                 json::field<&CellBorderSpec::color>("color", json::STR),
                                 json::field<&CellBorderSpec::style>("style", json::STR));

// Every side nests CELL_BORDER_SPEC, so an absent side stays distinct from a side with no width,
// colour or style.
constinit const json::RecordCodec<CellBorders, 4> CELL_BORDERS = json::record<CellBorders>(
    "CellBorders", json::field<&CellBorders::top>("top", CELL_BORDER_SPEC),
    json::field<&CellBorders::right>("right", CELL_BORDER_SPEC),
    json::field<&CellBorders::bottom>("bottom", CELL_BORDER_SPEC),
    json::field<&CellBorders::left>("left", CELL_BORDER_SPEC));

}  // namespace docx_layout
