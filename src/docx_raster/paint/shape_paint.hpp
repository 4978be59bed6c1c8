#pragma once
// A shape primitive: its outline built from its path commands (charged
// before any is read), turned and mirrored about its box, filled, then
// stroked.

#include <expected>

#include "docx_layout/display_list/primitive_kinds.hpp"
#include "docx_raster/errors/raster_error.hpp"
#include "docx_raster/paint/render_budget.hpp"
#include "platform/canvas/canvas.hpp"

namespace docx_raster {

std::expected<void, RasterError> paint_shape(platform::canvas::Canvas& canvas, RenderBudget& budget,
                                             const docx_layout::ShapePrimitive& shape,
                                             const platform::canvas::Transform& base, float alpha);

// The shape's own transform: a turn by `rotation` degrees and the mirrors
// of `flipH` and `flipV`, both about the centre of its box; a point is
// mirrored first and turned second.
std::expected<platform::canvas::Transform, RasterError> shape_transform(
    const docx_layout::ShapePrimitive& shape);

}  // namespace docx_raster
