/*
 * Paints a page border box. Each side present has its style name matched in a fixed table and is
 * painted as a border line between two corners of the box. An unknown style name is refused.
 */
#include "docx_raster/paint/page_border.hpp"

#include <algorithm>
#include <array>

#include "docx_raster/paint/border_line.hpp"
#include "docx_raster/paint/raster_number.hpp"
#include "platform/core/expected.hpp"

namespace docx_raster {

namespace canvas = platform::canvas;
using docx_layout::BorderLineStyle;

namespace {

// One table entry: the exact style name and the line style it paints as.
struct PageSideStyle {
    std::string_view name;
    BorderLineStyle style;
};

// Exact and case-sensitive: the styles a page border side may take.
constexpr std::array<PageSideStyle, 8> PAGE_SIDE_STYLES{{
    {"solid", BorderLineStyle::Solid},
    {"double", BorderLineStyle::Double},
    {"dotted", BorderLineStyle::Dotted},
    {"dashed", BorderLineStyle::Dashed},
    {"groove", BorderLineStyle::Groove},
    {"ridge", BorderLineStyle::Ridge},
    {"inset", BorderLineStyle::Inset},
    {"outset", BorderLineStyle::Outset},
}};

// Matches the side's style name by exact comparison; a width below 0.5 is raised to 0.5, so a side
// of width 0 still shows.
std::expected<void, RasterError> paint_page_side(canvas::Canvas& target, RenderBudget& budget,
                                                 const docx_layout::PageBorderSide& side,
                                                 canvas::PointF from, canvas::PointF to) {
    const auto style = std::find_if(PAGE_SIDE_STYLES.begin(), PAGE_SIDE_STYLES.end(),
                                    [&](const PageSideStyle& s) { return s.name == side.style; });
    if (style == PAGE_SIDE_STYLES.end())
        return std::unexpected(
            RasterError::refusal("unsupported page border style: {}", side.style));
    const float width = std::max(TDX_TRY(raster_float(side.width)), 0.5f);
    return paint_border_line(
        target, budget,
        {from, to, side.color, style->style, width, 1.0f, std::nullopt, std::nullopt, {}});
}

}  // namespace

std::expected<void, RasterError> paint_page_border(canvas::Canvas& target, RenderBudget& budget,
                                                   const docx_layout::PageBorderPrimitive& border) {
    const float x = TDX_TRY(raster_float(border.x));
    const float y = TDX_TRY(raster_float(border.y));
    const float w = TDX_TRY(raster_float(border.w));
    const float h = TDX_TRY(raster_float(border.h));
    // E.g. x 10, y 20, w 100, h 50 puts top_right at (110, 20) and bottom_right at (110, 70); each
    // side runs left to right or top to bottom.
    const canvas::PointF top_left{x, y}, top_right{x + w, y}, bottom_right{x + w, y + h},
        bottom_left{x, y + h};
    // Sides go top, right, bottom, left; the first error returns before the rest are painted.
    if (border.top) TDX_TRY_VOID(paint_page_side(target, budget, *border.top, top_left, top_right));
    if (border.right)
        TDX_TRY_VOID(paint_page_side(target, budget, *border.right, top_right, bottom_right));
    if (border.bottom)
        TDX_TRY_VOID(paint_page_side(target, budget, *border.bottom, bottom_left, bottom_right));
    if (border.left)
        TDX_TRY_VOID(paint_page_side(target, budget, *border.left, top_left, bottom_left));
    return {};
}

}  // namespace docx_raster
