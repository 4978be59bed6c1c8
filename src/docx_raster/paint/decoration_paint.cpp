/*
 * Reads the mark's box as raster floats and picks one of three ways to paint it. A styled,
 * non-solid mark becomes a border line along the box's horizontal middle. A dashed or dotted flag
 * becomes a straight line with intervals taken from the height. Any other mark fills the box.
 */
#include "docx_raster/paint/decoration_paint.hpp"

#include <algorithm>
#include <cmath>

#include "docx_raster/paint/border_line.hpp"
#include "docx_raster/paint/paint_color.hpp"
#include "docx_raster/paint/raster_number.hpp"
#include "docx_raster/paint/straight_line.hpp"
#include "platform/core/expected.hpp"

namespace docx_raster {

namespace canvas = platform::canvas;
using docx_layout::BorderLineStyle;

std::expected<void, RasterError> paint_decoration(canvas::Canvas& target, RenderBudget& budget,
                                                  const docx_layout::DecorationPrimitive& mark,
                                                  const canvas::Transform& transform, float alpha) {
    const float x = TDX_TRY(raster_float(mark.x));
    const float y = TDX_TRY(raster_float(mark.y));
    const float w = TDX_TRY(raster_float(mark.w));
    const float h = TDX_TRY(raster_float(mark.h));
    if (w < 0.0f || h < 0.0f)
        return std::unexpected(RasterError::refusal("decoration dimensions must be non-negative"));
    const canvas::PointF from{x, y + h * 0.5f};
    const canvas::PointF to{x + w, y + h * 0.5f};
    // A line is always at least 1 wide, so a mark with a height of 0 still shows as a line.
    const float line_width = std::max(h, 1.0f);
    const auto& style = mark.metadata.style;
    // A style takes precedence over the dashed and dotted flags; a Solid style falls through to
    // them.
    if (style && *style != BorderLineStyle::Solid)
        return paint_border_line(target, budget,
                                 {from, to, mark.color, *style, line_width, alpha, std::nullopt,
                                  std::nullopt, transform});
    if (mark.dashed || mark.dotted) {
        // Example: h = 3 gives gap 6, so dotted is {3, 6} and dashed is {6, 6}. h = 0.6 gives
        // width 1 and gap 2.
        const float gap = std::max(std::round(2 * line_width), 2.0f);
        std::vector<float> intervals =
            mark.dotted ? std::vector<float>{line_width, gap} : std::vector<float>{gap, gap};
        return paint_straight_line(
            target, budget,
            {from, to, mark.color, std::move(intervals), line_width, alpha, transform});
    }
    const float right = x + w;
    const float bottom = y + h;
    // Two finite floats can still add up to infinity, so the box edges are checked before the
    // fill.
    if (!std::isfinite(right) || !std::isfinite(bottom))
        return std::unexpected(RasterError::refusal("invalid decoration rectangle"));
    const canvas::Rgba color = TDX_TRY(color_with_alpha(mark.color, alpha));
    target.fill_rect({x, y, right, bottom}, color, transform);
    return {};
}

}  // namespace docx_raster
