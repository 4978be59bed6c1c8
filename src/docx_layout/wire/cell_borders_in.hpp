#pragma once
// A table cell's four border sides as the build input carries them, each
// the side record paragraphs use too. The writer never gives a cell side a
// "space", so it always reads absent here.

#include <optional>

#include "docx_layout/wire/border_edge_in.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

struct CellBordersIn {
    std::optional<BorderEdgeIn> top;
    std::optional<BorderEdgeIn> right;
    std::optional<BorderEdgeIn> bottom;
    std::optional<BorderEdgeIn> left;
    bool operator==(const CellBordersIn&) const = default;
};

extern const platform::json::RecordCodec<CellBordersIn, 4> CELL_BORDERS_IN;

}  // namespace docx_layout
