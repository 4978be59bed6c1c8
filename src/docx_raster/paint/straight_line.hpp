#pragma once
// One straight segment stroked with butt caps and an optional dash: what
// decorations, border lines and revision marks draw with.

#include <expected>
#include <span>
#include <string_view>

#include "docx_raster/errors/raster_error.hpp"
#include "docx_raster/paint/render_budget.hpp"
#include "docx_raster/paint/stroke_pattern.hpp"
#include "platform/canvas/canvas.hpp"

namespace docx_raster {

struct StraightLine {
    platform::canvas::PointF from;
    platform::canvas::PointF to;
    std::string_view color;  // CSS colour text
    DashIntervals intervals;
    float width = 1.0f;
    float alpha = 1.0f;
    platform::canvas::Transform transform;
};

// The stroke is checked and the dash charged before anything is built;
// "line has no drawable segment" when the ends are not finite. A failing
// line paints nothing.
std::expected<void, RasterError> paint_straight_line(platform::canvas::Canvas& canvas,
                                                     RenderBudget& budget,
                                                     const StraightLine& line);

}  // namespace docx_raster
