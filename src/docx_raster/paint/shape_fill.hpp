#pragma once
// Whether a shape is filled, and with what: its own fill colour, or the
// solid, theme or gradient fill of its fillPaint. Patterns, pictures and
// every other kind are refused rather than painted wrongly.

#include <expected>
#include <optional>
#include <vector>

#include "docx_layout/display_list/primitive_kinds.hpp"
#include "docx_raster/errors/raster_error.hpp"
#include "platform/canvas/paint.hpp"
#include "platform/json/value.hpp"

namespace docx_raster {

// The paint the shape is filled with, or none for no fill.
std::expected<std::optional<platform::canvas::Paint>, RasterError> shape_fill_paint(
    const docx_layout::ShapePrimitive& shape, float alpha);

// A gradient fill: its stops sorted by position (equal positions keep their
// order), a linear gradient across the box at "angle" degrees clockwise from
// left to right, or a radial one from the box's centre.
std::expected<platform::canvas::Paint, RasterError> build_gradient_paint(
    const docx_layout::ShapePrimitive& shape, const platform::json::Object& fill_paint,
    float alpha);

// Positions made safe for the rasterizer: min(position, 1) when finite and
// above zero, else 0.
std::vector<platform::canvas::GradientStop> gradient_stops_to_raster(
    std::vector<platform::canvas::GradientStop> stops);

}  // namespace docx_raster
