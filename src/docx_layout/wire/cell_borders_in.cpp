#include "docx_layout/wire/cell_borders_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// The array form takes none to four sides, in this order.
constinit const json::RecordCodec<CellBordersIn, 4> CELL_BORDERS_IN = json::record<CellBordersIn>(
    "CellBordersIn", json::field<&CellBordersIn::top>("top", BORDER_EDGE_IN).left_off(),
    json::field<&CellBordersIn::right>("right", BORDER_EDGE_IN).left_off(),
    json::field<&CellBordersIn::bottom>("bottom", BORDER_EDGE_IN).left_off(),
    json::field<&CellBordersIn::left>("left", BORDER_EDGE_IN).left_off());

}  // namespace docx_layout
