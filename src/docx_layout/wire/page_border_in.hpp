#pragma once
// Page borders as a caller hands them to display-list construction, in the
// options part of the build input: four sides and where and when they are
// drawn. Words (styles, display, offsetFrom, zOrder) pass unchecked and the
// colour is held as given; construction decides what each draws. The
// options the layout call writes carry the layout options' own
// "pageBorders", unread, when they were given one.

#include <optional>
#include <string>

#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

struct PageBorderSpecIn {
    std::optional<std::string> style;  // "none" and "nil" draw nothing
    std::optional<platform::json::Value> color;  // a colour text or {rgb, auto}
    std::optional<double> size;   // eighths of a point
    std::optional<double> space;  // points
    bool operator==(const PageBorderSpecIn&) const = default;
};

struct PageBordersIn {
    std::optional<PageBorderSpecIn> top;
    std::optional<PageBorderSpecIn> right;
    std::optional<PageBorderSpecIn> bottom;
    std::optional<PageBorderSpecIn> left;
    std::optional<std::string> display;      // "firstPage", "notFirstPage", else every page
    std::optional<std::string> offset_from;  // "page", else the text area
    std::optional<std::string> z_order;      // "back", else in front of the content
    bool operator==(const PageBordersIn&) const = default;
};

// What display-list construction reads of the build input's "options":
// the page borders only; every other option is skipped.
struct RenderOptionsIn {
    std::optional<PageBordersIn> page_borders;
    bool operator==(const RenderOptionsIn&) const = default;
};

extern const platform::json::RecordCodec<PageBorderSpecIn, 4> PAGE_BORDER_SPEC_IN;
extern const platform::json::RecordCodec<PageBordersIn, 7> PAGE_BORDERS_IN;
extern const platform::json::RecordCodec<RenderOptionsIn, 1> RENDER_OPTIONS_IN;

}  // namespace docx_layout
