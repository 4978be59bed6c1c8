#pragma once
// Whether a shape's outline is stroked, and how: its own stroke, refined by
// the strokePaint of its drawing properties (colour, width, dash, caps,
// joins, miter limit). Arrow heads, compound lines and inner or outer
// alignment are refused rather than drawn wrongly.

#include <expected>
#include <optional>
#include <string_view>

#include "docx_layout/display_list/primitive_kinds.hpp"
#include "docx_raster/errors/raster_error.hpp"
#include "docx_raster/paint/render_budget.hpp"
#include "docx_raster/paint/stroke_pattern.hpp"
#include "platform/canvas/canvas.hpp"

namespace docx_raster {

// What the stroke step settled, before its colour and stroke record are made.
struct ShapeStrokeChoice {
    std::string_view color;  // CSS colour text
    float width = 1.0f;
    float miter_limit = 4.0f;
    platform::canvas::LineCap cap = platform::canvas::LineCap::Butt;
    platform::canvas::LineJoin join = platform::canvas::LineJoin::Miter;
    DashIntervals intervals;
};

// None when the outline is not stroked (no stroke and no strokePaint, or a
// width of zero).
std::expected<std::optional<ShapeStrokeChoice>, RasterError> shape_stroke_choice(
    const docx_layout::ShapePrimitive& shape);

// The stroke step: the choice, its paint and record, the dash charged on
// the outline's length, then the stroke under the drawing transform.
std::expected<void, RasterError> stroke_shape(platform::canvas::Canvas& canvas,
                                              RenderBudget& budget,
                                              const docx_layout::ShapePrimitive& shape,
                                              const platform::canvas::Path& path,
                                              const platform::canvas::Transform& transform,
                                              float alpha);

}  // namespace docx_raster
