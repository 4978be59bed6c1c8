#pragma once
// The edges of a table cell, and the outline of a picture: a line's width
// (px), colour and style, each kept as given.

#include <optional>
#include <string>

#include "platform/json/record.hpp"

namespace docx_layout {

struct CellBorderSpec {
    std::optional<double> width;
    std::optional<std::string> color;
    std::optional<std::string> style;
    bool operator==(const CellBorderSpec&) const = default;
};

struct CellBorders {
    std::optional<CellBorderSpec> top;
    std::optional<CellBorderSpec> right;
    std::optional<CellBorderSpec> bottom;
    std::optional<CellBorderSpec> left;
    bool operator==(const CellBorders&) const = default;
};

extern const platform::json::RecordCodec<CellBorderSpec, 3> CELL_BORDER_SPEC;
extern const platform::json::RecordCodec<CellBorders, 4> CELL_BORDERS;

}  // namespace docx_layout
