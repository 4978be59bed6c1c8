/*
 * Paints two overlays on an image's box. One is a border described by a JSON object with width,
 * color, style and dash. The other is a revision outline: green for insertions and red for
 * deletions, with a diagonal strike added for deletions.
 */
#include "docx_raster/paint/image_frame.hpp"

#include <algorithm>
#include <cmath>

#include "docx_raster/colors/css_color.hpp"
#include "docx_raster/paint/paint_color.hpp"
#include "docx_raster/paint/rectangle_path.hpp"
#include "docx_raster/paint/straight_line.hpp"
#include "docx_raster/paint/stroke_pattern.hpp"
#include "docx_raster/paint/visual_number.hpp"
#include "platform/core/expected.hpp"

namespace docx_raster {

namespace canvas = platform::canvas;
namespace json = platform::json;

namespace {

constexpr std::string_view INSERTED_COLOR = "rgb(46, 125, 50)";
constexpr std::string_view DELETED_COLOR = "rgb(198, 40, 40)";

}  // namespace

std::expected<void, RasterError> paint_image_border(canvas::Canvas& target, RenderBudget& budget,
                                                    const json::Value* border, const ImageBox& box,
                                                    const canvas::Transform& transform,
                                                    float alpha) {
    if (border == nullptr) return {};
    if (!border->is_object())
        return std::unexpected(RasterError::refusal("image border must be an object"));
    const json::Object& fields = border->as_object();
    // Any key other than the four known ones refuses the whole border and names that key.
    for (const json::Member& member : fields)
        if (member.key != "width" && member.key != "color" && member.key != "style" &&
            member.key != "dash")
            return std::unexpected(RasterError::unsupported_field("image border", member.key));
    const json::Value* given_width = fields.find("width");
    // A missing width, a width of zero or less, or a NaN width draws nothing, and the colour and
    // dash are then never checked.
    if (given_width == nullptr) return {};
    const float width = TDX_TRY(visual_number(*given_width));
    if (!(width > 0.0f)) return {};
    const json::Value* color = fields.find("color");
    // A missing or non-string colour falls back to black. A string that does not parse is refused
    // later, by color_with_alpha.
    const std::string_view color_text =
        color && color->is_string() ? color->as_string() : std::string_view("#000000");
    DashIntervals intervals;
    // An explicit dash array replaces any style. A style that is not a string is treated as absent
    // when dash_preset is called.
    if (const json::Value* dash = fields.find("dash")) {
        intervals = TDX_TRY(visual_numbers(*dash));
    } else {
        const json::Value* style = fields.find("style");
        const auto name =
            style && style->is_string() ? std::optional(style->as_string()) : std::nullopt;
        intervals = TDX_TRY(dash_preset(name, width));
    }
    const auto path = rectangle_path(box.x, box.y, box.w, box.h);
    if (!path) return std::unexpected(RasterError::refusal("invalid image border rectangle"));
    const canvas::Rgba paint = TDX_TRY(color_with_alpha(color_text, alpha));
    const canvas::Stroke stroke = TDX_TRY(build_stroke(
        width, 4.0f, canvas::LineCap::Butt, canvas::LineJoin::Miter, std::move(intervals)));
    // Dash segments are counted over the perimeter 2(w + h), so a 100 × 50 box is charged for 300
    // units of dash. Solid borders cost nothing here.
    if (!stroke.dash.empty())
        TDX_TRY_VOID(
            charge_dash_segments(budget, dash_segment_count(stroke.dash, 2 * (box.w + box.h))));
    target.stroke_path(*path, paint, stroke, transform);
    return {};
}

// The 2-wide outline is stroked straight onto the canvas with no charge. Any revision kind other
// than Del is drawn green. A deletion also gets a line from the bottom-left corner to the
// top-right, which goes through paint_straight_line and its charging.
std::expected<void, RasterError> paint_revision_overlay(
    canvas::Canvas& target, RenderBudget& budget, const docx_layout::Revision* revision,
    const ImageBox& box, const canvas::Transform& transform, float alpha) {
    if (revision == nullptr) return {};
    const auto path = rectangle_path(box.x, box.y, box.w, box.h);
    if (!path) return std::unexpected(RasterError::refusal("invalid image revision rectangle"));
    const bool deleted = revision->kind == docx_layout::RevisionKind::Del;
    const std::string_view color_text = deleted ? DELETED_COLOR : INSERTED_COLOR;
    const canvas::Rgba color = TDX_TRY(color_with_alpha(color_text, alpha));
    target.stroke_path(*path, color,
                       {2.0f, 4.0f, canvas::LineCap::Butt, canvas::LineJoin::Miter, {}}, transform);
    if (!deleted) return {};
    return paint_straight_line(target, budget,
                               {{box.x, box.y + box.h},
                                {box.x + box.w, box.y},
                                DELETED_COLOR,
                                std::nullopt,
                                2.0f,
                                alpha,
                                transform});
}

}  // namespace docx_raster
