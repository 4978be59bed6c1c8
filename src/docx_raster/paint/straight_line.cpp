/*
 * Strokes one segment from `from` to `to` with butt caps, miter joins and a miter limit of 4. The
 * stroke record is checked first, then a dash is charged on the segment's length, then a two-point
 * path is built and stroked under the line's own transform, with the line's alpha folded into its
 * colour.
 */
#include "docx_raster/paint/straight_line.hpp"

#include <cmath>

#include "docx_raster/paint/paint_color.hpp"
#include "platform/core/expected.hpp"

namespace docx_raster {

namespace canvas = platform::canvas;

std::expected<void, RasterError> paint_straight_line(canvas::Canvas& target, RenderBudget& budget,
                                                     const StraightLine& line) {
    const canvas::Stroke stroke = TDX_TRY(build_stroke(line.width, 4.0f, canvas::LineCap::Butt,
                                                       canvas::LineJoin::Miter, line.intervals));
    if (!stroke.dash.empty()) {
        // The dash is charged on the straight distance between the ends: (0,0) to (3,4) charges
        // over a length of 5.
        const float length = std::hypot(line.to.x - line.from.x, line.to.y - line.from.y);
        TDX_TRY_VOID(charge_dash_segments(budget, dash_segment_count(stroke.dash, length)));
    }
    canvas::PathBuilder builder;
    builder.move_to(line.from.x, line.from.y);
    builder.line_to(line.to.x, line.to.y);
    const auto path = std::move(builder).finish();
    // The dash charge has already been made when this refuses.
    if (!path) return std::unexpected(RasterError::refusal("line has no drawable segment"));
    const canvas::Rgba color = TDX_TRY(color_with_alpha(line.color, line.alpha));
    target.stroke_path(*path, color, stroke, line.transform);
    return {};
}

}  // namespace docx_raster
