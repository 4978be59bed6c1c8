#pragma once
// One straight segment in one of the fifteen border-line styles: plain,
// dashed and dotted lines, compound lines of two or three strokes, raised
// and sunken 3D lines, and waves. Page border sides, line primitives and
// styled decorations are all drawn here.

#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "docx_layout/display_list/value_names.hpp"
#include "docx_raster/errors/raster_error.hpp"
#include "docx_raster/paint/render_budget.hpp"
#include "platform/canvas/canvas.hpp"

namespace docx_raster {

struct BorderLine {
    platform::canvas::PointF from;
    platform::canvas::PointF to;
    std::string_view color;  // CSS colour text
    docx_layout::BorderLineStyle style = docx_layout::BorderLineStyle::Solid;
    float width = 1.0f;  // every caller passes at least 0.5
    float alpha = 1.0f;
    // The light half of a 3D line in place of the one worked out.
    std::optional<std::string_view> secondary_color;
    // Used by the plain and dashed styles only.
    std::optional<std::span<const float>> custom_dash;
    platform::canvas::Transform transform;
};

std::expected<void, RasterError> paint_border_line(platform::canvas::Canvas& canvas,
                                                   RenderBudget& budget, const BorderLine& line);

}  // namespace docx_raster
