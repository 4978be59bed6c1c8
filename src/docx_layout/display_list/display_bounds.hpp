#pragma once
// A rectangle of a page: its content area or one of its columns.

#include "docx_layout/display_list/display_number.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

struct DisplayBounds {
    DisplayNumber x, y, width, height;
    bool operator==(const DisplayBounds&) const = default;
};

extern const platform::json::RecordCodec<DisplayBounds, 4> DISPLAY_BOUNDS;

}  // namespace docx_layout
