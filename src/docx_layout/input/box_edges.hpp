#pragma once
// Four lengths around a box, in px: a cell's padding, the distances between
// a shape and the text wrapped around it, a text box's inner margins.

#include "platform/json/record.hpp"

namespace docx_layout {

struct BoxEdges {
    double top = 0;
    double right = 0;
    double bottom = 0;
    double left = 0;
    bool operator==(const BoxEdges&) const = default;
};

extern const platform::json::RecordCodec<BoxEdges, 4> BOX_EDGES;

}  // namespace docx_layout
