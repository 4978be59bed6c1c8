#pragma once
// A page's border boxes: up to four styled sides, painted under or over the
// page's content.

#include <optional>
#include <string>

#include "docx_layout/display_list/display_number.hpp"
#include "docx_layout/display_list/value_names.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

enum class PageBorderZOrder : std::uint8_t { Front, Back };

struct PageBorderSide {
    DisplayNumber width;
    std::string color;
    std::string style;
    bool operator==(const PageBorderSide&) const = default;
};

struct PageBorderPrimitive {
    DisplayNumber x, y, w, h;
    std::optional<PageBorderZOrder> z_order;  // none paints as front
    std::optional<PageBorderSide> top, right, bottom, left;
    bool operator==(const PageBorderPrimitive&) const = default;
};

inline constexpr platform::json::NameCodec<PageBorderZOrder, 2> PAGE_BORDER_Z_ORDER{
    "PageBorderZOrder", {"front", "back"}};

namespace json_records {
namespace json = platform::json;
inline constexpr auto PAGE_BORDER_SIDE = json::record<PageBorderSide>(
    "PageBorderSide", json::field<&PageBorderSide::width>("width", DISPLAY_NUMBER),
    json::field<&PageBorderSide::color>("color", json::STR),
    json::field<&PageBorderSide::style>("style", json::STR));
using Border = PageBorderPrimitive;
inline constexpr auto PAGE_BORDER = json::record<Border>(
    "PageBorderPrimitive", json::field<&Border::x>("x", DISPLAY_NUMBER),
    json::field<&Border::y>("y", DISPLAY_NUMBER), json::field<&Border::w>("w", DISPLAY_NUMBER),
    json::field<&Border::h>("h", DISPLAY_NUMBER),
    json::field<&Border::z_order>("zOrder", PAGE_BORDER_Z_ORDER).left_off(),
    json::field<&Border::top>("top", PAGE_BORDER_SIDE).left_off(),
    json::field<&Border::right>("right", PAGE_BORDER_SIDE).left_off(),
    json::field<&Border::bottom>("bottom", PAGE_BORDER_SIDE).left_off(),
    json::field<&Border::left>("left", PAGE_BORDER_SIDE).left_off());
}  // namespace json_records

using json_records::PAGE_BORDER;
using json_records::PAGE_BORDER_SIDE;

}  // namespace docx_layout
