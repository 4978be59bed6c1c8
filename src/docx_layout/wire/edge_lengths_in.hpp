#pragma once
// Four lengths around a box, any of them missing: a table cell's padding
// (px) and a block picture's source crop (in whatever unit the layout input
// gave it). Both read alike; only the record named in their refusals
// differs.

#include <optional>

#include "platform/json/record.hpp"

namespace docx_layout {

struct EdgeLengthsIn {
    std::optional<double> top;
    std::optional<double> right;
    std::optional<double> bottom;
    std::optional<double> left;
    bool operator==(const EdgeLengthsIn&) const = default;
};

using CellPaddingIn = EdgeLengthsIn;
using CropIn = EdgeLengthsIn;

extern const platform::json::RecordCodec<EdgeLengthsIn, 4> CELL_PADDING_IN;
extern const platform::json::RecordCodec<EdgeLengthsIn, 4> CROP_IN;

}  // namespace docx_layout
