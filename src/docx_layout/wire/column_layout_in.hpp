#pragma once
// A page's text columns as the build input carries them. The count is a
// whole number here ("usize") although pagination holds it as a float; the
// build input's normalisation makes 2.0 the integer 2 before it is read.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/json/record.hpp"

namespace docx_layout {

struct ColumnSpecIn {
    std::optional<double> width;
    std::optional<double> space;  // after the column
    bool operator==(const ColumnSpecIn&) const = default;
};

struct ColumnLayoutIn {
    std::uint64_t count = 0;
    double gap = 0;
    std::optional<bool> equal_width;
    std::optional<bool> separator;
    std::vector<ColumnSpecIn> columns;
    bool operator==(const ColumnLayoutIn&) const = default;
};

extern const platform::json::RecordCodec<ColumnSpecIn, 2> COLUMN_SPEC_IN;
extern const platform::json::RecordCodec<ColumnLayoutIn, 5> COLUMN_LAYOUT_IN;

}  // namespace docx_layout
