#pragma once
// A rectangle of a page: its content area or one of its columns.

#include "docx_layout/display_list/display_number.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

struct DisplayBounds {
    DisplayNumber x, y, width, height;
    bool operator==(const DisplayBounds&) const = default;
};

namespace json_records {
namespace json = platform::json;
inline constexpr auto DISPLAY_BOUNDS = json::record<DisplayBounds>(
    "DisplayBounds", json::field<&DisplayBounds::x>("x", DISPLAY_NUMBER),
    json::field<&DisplayBounds::y>("y", DISPLAY_NUMBER),
    json::field<&DisplayBounds::width>("width", DISPLAY_NUMBER),
    json::field<&DisplayBounds::height>("height", DISPLAY_NUMBER));
inline constexpr auto DISPLAY_BOUNDS_LIST = json::list_of(DISPLAY_BOUNDS);
}  // namespace json_records

using json_records::DISPLAY_BOUNDS;
using json_records::DISPLAY_BOUNDS_LIST;

}  // namespace docx_layout
