// Page borders: when a page gets one, where its box lies, and what each side
// draws. Colours pass as given except for the few spellings a painter would
// not read ("auto", six bare hex digits); styles fold into the handful a
// page painter draws, "triple" into "double".

#include "docx_layout/display_build/page_border.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/ascii_case.hpp"
#include "platform/core/units.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

namespace json = platform::json;

namespace {

// An absent style is not hidden, so a side without a style still draws, as solid.
bool page_border_hidden_style(const std::optional<std::string>& style) {
    return style && (*style == "none" || *style == "nil");
}

// Unknown names and an absent style both fall back to "solid"; for example "dashSmallGap" becomes
// "dashed" and "threeDEngrave" becomes "groove".
std::string page_border_style(const std::optional<std::string>& style) {
    if (!style) return "solid";
    const std::string& name = *style;
    if (name == "double" || name == "triple") return "double";
    if (name == "dotted") return "dotted";
    if (name == "dashed" || name == "dashSmallGap") return "dashed";
    if (name == "inset") return "inset";
    if (name == "outset") return "outset";
    if (name == "threeDEmboss") return "ridge";
    if (name == "threeDEngrave") return "groove";
    return "solid";
}

// Exactly six characters, all hex digits: "FF0000" passes, while "#FF0000" has seven and passes
// through unchanged.
bool page_border_six_hex(std::string_view text) {
    return text.size() == 6 && std::all_of(text.begin(), text.end(), platform::is_ascii_hex_digit);
}

// "auto" in any letter case turns black; other text that is not six bare hex digits is returned
// exactly as given.
std::string page_border_colour_text(std::string_view text) {
    if (platform::equals_ignoring_ascii_case(text, "auto")) return "#000000";
    if (page_border_six_hex(text)) return "#" + std::string(text);
    return std::string(text);
}

// The colour may be a string or an object with "auto" and "rgb" members; "auto": true wins over
// any rgb, and an absent value, any other type or an object without a string rgb all give black.
std::string page_border_colour(const std::optional<json::Value>& color) {
    if (!color) return "#000000";
    if (color->is_string()) return page_border_colour_text(color->as_string());
    if (!color->is_object()) return "#000000";
    const json::Object& object = color->as_object();
    if (const json::Value* automatic = object.find("auto");
        automatic && automatic->is_bool() && automatic->as_bool())
        return "#000000";
    if (const json::Value* rgb = object.find("rgb"); rgb && rgb->is_string())
        return page_border_colour_text(rgb->as_string());
    return "#000000";
}

// The side's space is in points and is returned in pixels; an absent side or absent space gives 0.
double page_border_spacing(const std::optional<PageBorderSpecIn>& side) {
    return side && side->space ? *side->space * platform::PIXELS_PER_POINT : 0.0;
}

// Only "notFirstPage" and "firstPage" limit the pages; an absent display and any other value draw
// on every page. Page numbers count from 1.
bool page_border_applies(const PageBordersIn& borders, std::uint64_t page_number) {
    std::string_view display = borders.display ? std::string_view(*borders.display) : "allPages";
    if (display == "notFirstPage") return page_number != 1;
    if (display == "firstPage") return page_number == 1;
    return true;
}

bool page_border_drawable(const std::optional<PageBorderSpecIn>& side) {
    return side && !page_border_hidden_style(side->style);
}

}  // namespace

// Size is in eighths of a point: size 12 is 1.5 pt, then converted to pixels and raised to at
// least 1 px; an absent size is 1 px.
std::optional<PageBorderSide> page_border_side(const std::optional<PageBorderSpecIn>& side) {
    if (!side || page_border_hidden_style(side->style)) return std::nullopt;
    std::string style = page_border_style(side->style);
    double width = side->size ? *side->size / 8.0 * platform::PIXELS_PER_POINT : 1.0;
    width = std::fmax(width, 1.0);
    // Two lines and the gap between them need three pixels at least.
    if (style == "double") width = std::fmax(width, 3.0);
    return PageBorderSide{.width = round3_number(width),
                          .color = page_border_colour(side->color),
                          .style = std::move(style)};
}

std::optional<PageBorderPrimitive> page_border_for(const PageBordersIn& borders, const PageIn& page,
                                                   std::uint64_t page_number) {
    // The box is built only when the page qualifies and at least one side would draw.
    if (!page_border_applies(borders, page_number)) return std::nullopt;
    if (!page_border_drawable(borders.top) && !page_border_drawable(borders.right) &&
        !page_border_drawable(borders.bottom) && !page_border_drawable(borders.left))
        return std::nullopt;

    // Any offset_from other than "page" measures from the text, putting the border `space` outside
    // the margin edge and never past the page edge. For example, margin 96 px and space 24 px give
    // an inset of 72, or 24 when measured from the page.
    bool from_page = borders.offset_from == "page";
    auto inset = [&](const std::optional<PageBorderSpecIn>& side, double margin) {
        double spacing = page_border_spacing(side);
        return from_page ? spacing : std::max(margin - spacing, 0.0);
    };
    double left = inset(borders.left, page.margins.left);
    double right = inset(borders.right, page.margins.right);
    double top = inset(borders.top, page.margins.top);
    double bottom = inset(borders.bottom, page.margins.bottom);
    // Width and height clamp to zero when the insets overlap, and any z_order other than "back"
    // draws in front. A hidden side still lends its space to the box's inset.
    return PageBorderPrimitive{
        .x = round3_number(left),
        .y = round3_number(top),
        .w = round3_number(std::max(page.size.w - left - right, 0.0)),
        .h = round3_number(std::max(page.size.h - top - bottom, 0.0)),
        .z_order = borders.z_order == "back" ? PageBorderZOrder::Back : PageBorderZOrder::Front,
        .top = page_border_side(borders.top),
        .right = page_border_side(borders.right),
        .bottom = page_border_side(borders.bottom),
        .left = page_border_side(borders.left),
    };
}

std::optional<PageBorderPrimitive> build_page_border(const json::Value& page_borders,
                                                     const PageIn& page,
                                                     std::uint64_t page_number) {
    // Borders that do not read as page borders are dropped, not an error.
    auto borders = json::read_value(page_borders, PAGE_BORDERS_IN);
    // Options that fail to read against PAGE_BORDERS_IN give no border.
    if (!borders) return std::nullopt;
    return page_border_for(*borders, page, page_number);
}

}  // namespace docx_layout
