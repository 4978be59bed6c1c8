#pragma once
// An image primitive: its picture found and decoded (or skipped and
// counted), placed in its box (or its content frame), turned and mirrored
// about the box centre, cropped, scaled onto the box and drawn, then framed
// by its border and marked when it is a tracked change.

#include <expected>

#include "docx_layout/display_list/primitive_kinds.hpp"
#include "docx_raster/errors/raster_error.hpp"
#include "docx_raster/paint/paint_state.hpp"

namespace docx_raster {

std::expected<void, RasterError> paint_image(const docx_layout::ImagePrimitive& image,
                                             const PaintScope& scope,
                                             const PaintResources& resources,
                                             PageRenderState& state, const PaintTarget& target,
                                             float alpha);

// The picture's own turn and mirrors about the centre of its box: mirrored
// first, turned second.
std::expected<platform::canvas::Transform, RasterError> image_placement_transform(
    const docx_layout::ImagePrimitive& image, platform::canvas::PointF box_centre);

}  // namespace docx_raster
