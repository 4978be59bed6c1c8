#pragma once
// What is drawn around a placed picture, in its placement: the frame its
// border asks for, and the mark of a tracked change (a green frame for an
// inserted picture, a red frame and diagonal for a deleted one).

#include <expected>

#include "docx_layout/display_list/revision_metadata.hpp"
#include "docx_raster/errors/raster_error.hpp"
#include "docx_raster/paint/render_budget.hpp"
#include "platform/canvas/canvas.hpp"
#include "platform/json/value.hpp"

namespace docx_raster {

// The picture's box, x, y, w and h, before its placement transform.
struct ImageBox {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
};

// `border` is the metadata's free value: an object of "width", "color",
// "style" and "dash"; nothing without it or with no positive width.
std::expected<void, RasterError> paint_image_border(
    platform::canvas::Canvas& canvas, RenderBudget& budget, const platform::json::Value* border,
    const ImageBox& box, const platform::canvas::Transform& transform, float alpha);

std::expected<void, RasterError> paint_revision_overlay(
    platform::canvas::Canvas& canvas, RenderBudget& budget, const docx_layout::Revision* revision,
    const ImageBox& box, const platform::canvas::Transform& transform, float alpha);

}  // namespace docx_raster
