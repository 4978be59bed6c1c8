#pragma once
// One border side as the build input carries it, and a paragraph's six
// sides. The side record also serves each side of a table cell's borders.
// Colours and style names pass unchecked; drawing decides what they draw.

#include <optional>
#include <string>

#include "platform/json/record.hpp"

namespace docx_layout {

struct BorderEdgeIn {
    std::optional<std::string> color;
    std::optional<std::string> style;
    std::optional<double> width;  // px
    std::optional<double> space;  // px
    bool operator==(const BorderEdgeIn&) const = default;
};

// A side given with no field differs from a side not given, and borders
// given with no side differ from no borders.
struct ParaBordersIn {
    std::optional<BorderEdgeIn> top;
    std::optional<BorderEdgeIn> bottom;
    std::optional<BorderEdgeIn> left;
    std::optional<BorderEdgeIn> right;
    std::optional<BorderEdgeIn> between;
    std::optional<BorderEdgeIn> bar;
    bool operator==(const ParaBordersIn&) const = default;
};

extern const platform::json::RecordCodec<BorderEdgeIn, 4> BORDER_EDGE_IN;
extern const platform::json::RecordCodec<ParaBordersIn, 6> PARA_BORDERS_IN;

}  // namespace docx_layout
