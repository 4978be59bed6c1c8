/*
 * Codes the four edges as plain numbers under the keys top, right, bottom and left, going
 * clockwise from the top.
 */
#include "docx_layout/input/box_edges.hpp"

namespace docx_layout {

namespace json = platform::json;

// None is left off, so the array form has four places.
constinit const json::RecordCodec<BoxEdges, 4> BOX_EDGES =
    json::record<BoxEdges>("BoxEdges", json::field<&BoxEdges::top>("top", json::F64),
                           json::field<&BoxEdges::right>("right", json::F64),
                           json::field<&BoxEdges::bottom>("bottom", json::F64),
                           json::field<&BoxEdges::left>("left", json::F64));

}  // namespace docx_layout
