/*
 * Decides whether and how a shape's outline is stroked, then strokes it. shape_stroke_choice
 * starts from the shape's own stroke (width, colour, dash name) and lets the strokePaint object
 * override those and add cap, join, miter limit and a custom dash; it refuses unknown keys,
 * compounds other than single, alignments other than center, and arrow ends. stroke_shape turns
 * that choice into a colour with alpha and a checked stroke record. It charges the dash work
 * against the page budget and only then strokes the path, so a refusal or an exhausted budget
 * paints nothing.
 */
#include "docx_raster/paint/shape_stroke.hpp"

#include <algorithm>
#include <array>

#include "docx_raster/paint/paint_color.hpp"
#include "docx_raster/paint/raster_number.hpp"
#include "docx_raster/paint/visual_number.hpp"
#include "platform/core/expected.hpp"

namespace docx_raster {

namespace canvas = platform::canvas;
namespace json = platform::json;

namespace {

// Every key strokePaint may carry. Any other key refuses the whole stroke, so a new key has to be
// listed here before the code below may read it.
constexpr std::array<std::string_view, 11> STROKE_PAINT_KEYS{
    "alignment", "cap",  "color",      "compound", "customDash", "dash",
    "headEnd",   "join", "miterLimit", "tailEnd",  "width"};

// Gives the text only when the key is present and holds a string. A value of another type counts
// as absent rather than refused, so "cap": 3 keeps the default butt cap.
std::optional<std::string_view> stroke_string(const json::Object& object, std::string_view key) {
    const json::Value* value = object.find(key);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->as_string();
}

}  // namespace

std::expected<std::optional<ShapeStrokeChoice>, RasterError> shape_stroke_choice(
    const docx_layout::ShapePrimitive& shape) {
    // The struct's defaults (width 1, miter limit 4, butt caps, miter joins) stand unless a source
    // below overrides them.
    ShapeStrokeChoice choice;
    std::optional<std::string_view> color;
    std::optional<std::string_view> dash_name;
    if (shape.stroke) {
        choice.width = TDX_TRY(raster_float(shape.stroke->width));
        color = shape.stroke->color;
        if (shape.stroke->dash) dash_name = *shape.stroke->dash;
    }
    std::optional<std::vector<float>> custom_dash;
    const auto& stroke_paint = shape.metadata.stroke_paint;
    // strokePaint is applied over the shape's own stroke. A shape with strokePaint but no stroke
    // is still stroked, starting from the defaults.
    if (stroke_paint) {
        if (!stroke_paint->is_object())
            return std::unexpected(RasterError::refusal("shape strokePaint must be an object"));
        const json::Object& paint = stroke_paint->as_object();
        // All keys are checked before any value is read, so one unknown key refuses the stroke
        // even when every other key is valid.
        for (const json::Member& member : paint)
            if (std::find(STROKE_PAINT_KEYS.begin(), STROKE_PAINT_KEYS.end(), member.key) ==
                STROKE_PAINT_KEYS.end())
                return std::unexpected(
                    RasterError::unsupported_field("shape strokePaint", member.key));
        if (auto text = stroke_string(paint, "color")) color = text;
        // A present width of any JSON type goes through visual_number, and a failure there refuses
        // the stroke.
        if (const json::Value* width = paint.find("width"))
            choice.width = TDX_TRY(visual_number(*width));
        if (auto text = stroke_string(paint, "dash")) dash_name = text;
        // When present, customDash wins over any dash name.
        if (const json::Value* entries = paint.find("customDash"))
            custom_dash = TDX_TRY(visual_numbers(*entries));
        if (auto compound = stroke_string(paint, "compound"); compound && *compound != "single")
            return std::unexpected(
                RasterError::refusal("unsupported shape stroke compound: {}", *compound));
        if (auto alignment = stroke_string(paint, "alignment"); alignment && *alignment != "center")
            return std::unexpected(
                RasterError::refusal("unsupported shape stroke alignment: {}", *alignment));
        // An explicit null arrow end counts as absent; any other value is refused.
        for (std::string_view end : {"headEnd", "tailEnd"})
            if (const json::Value* given = paint.find(end); given && !given->is_null())
                return std::unexpected(RasterError::unsupported_field("shape stroke", end));
        if (auto cap = stroke_string(paint, "cap")) {
            if (*cap == "flat")
                choice.cap = canvas::LineCap::Butt;
            else if (*cap == "round")
                choice.cap = canvas::LineCap::Round;
            else if (*cap == "square")
                choice.cap = canvas::LineCap::Square;
            else
                return std::unexpected(
                    RasterError::refusal("unsupported shape stroke cap: {}", *cap));
        }
        if (auto join = stroke_string(paint, "join")) {
            if (*join == "miter")
                choice.join = canvas::LineJoin::Miter;
            else if (*join == "round")
                choice.join = canvas::LineJoin::Round;
            else if (*join == "bevel")
                choice.join = canvas::LineJoin::Bevel;
            else
                return std::unexpected(
                    RasterError::refusal("unsupported shape stroke join: {}", *join));
        }
        // NaN or anything at or below 1 becomes 1, because the comparison is false for NaN: 0.5
        // gives 1, 10 stays 10.
        if (const json::Value* limit = paint.find("miterLimit")) {
            const float value = TDX_TRY(visual_number(*limit));
            choice.miter_limit = value > 1.0f ? value : 1.0f;
        }
    } else if (!shape.stroke) {
        return std::nullopt;
    }
    if (choice.width < 0.0f)
        return std::unexpected(RasterError::refusal("shape stroke width must be non-negative"));
    // A zero width ends here, before the dash is looked up, so a zero-width stroke with an unknown
    // dash name is not refused.
    if (choice.width == 0.0f) return std::nullopt;
    // Black when neither source gave a colour.
    choice.color = color.value_or("#000000");
    // Custom entries are multiples of the width: {3, 1} at width 2 becomes {6, 2}.
    if (custom_dash)
        choice.intervals = scale_dash_array(*custom_dash, choice.width);
    else
        choice.intervals = TDX_TRY(dash_preset(dash_name, choice.width));
    return choice;
}

std::expected<void, RasterError> stroke_shape(canvas::Canvas& target, RenderBudget& budget,
                                              const docx_layout::ShapePrimitive& shape,
                                              const canvas::Path& path,
                                              const canvas::Transform& transform, float alpha) {
    const auto choice = TDX_TRY(shape_stroke_choice(shape));
    if (!choice) return {};
    const canvas::Rgba color = TDX_TRY(color_with_alpha(choice->color, alpha));
    const canvas::Stroke stroke = TDX_TRY(build_stroke(
        choice->width, choice->miter_limit, choice->cap, choice->join, choice->intervals));
    // Only dashed strokes are charged. The length is taken from the path in its own coordinates,
    // before the transform.
    if (!stroke.dash.empty())
        TDX_TRY_VOID(charge_dash_segments(
            budget, dash_segment_count(stroke.dash, path_outline_length(path))));
    target.stroke_path(path, color, stroke, transform);
    return {};
}

}  // namespace docx_raster
