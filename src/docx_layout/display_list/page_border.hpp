#pragma once
// A page's border boxes: up to four styled sides, painted under or over the
// page's content.

#include <optional>
#include <string>

#include "docx_layout/display_list/display_number.hpp"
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

extern const platform::json::RecordCodec<PageBorderPrimitive, 9> PAGE_BORDER;

}  // namespace docx_layout
