/*
 * Turns a shape's fill into a canvas paint. With no fillPaint, the shape's plain fill colour is
 * used. Otherwise every fillPaint key must be in FILL_PAINT_KEYS, and "kind" (default solid) picks
 * between no fill, a solid or theme colour, and a gradient. build_gradient_paint reads the stops,
 * normalises their positions and places a linear or radial gradient on the shape's box. Keys the
 * chosen kind does not read are refused, naming the first present key in each list's order.
 */
#include "docx_raster/paint/shape_fill.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <span>
#include <string_view>

#include "docx_raster/paint/paint_color.hpp"
#include "docx_raster/paint/raster_number.hpp"
#include "docx_raster/paint/visual_number.hpp"
#include "platform/core/expected.hpp"

namespace docx_raster {

namespace canvas = platform::canvas;
namespace json = platform::json;

namespace {

// The keys a fillPaint may hold, in byte order.
constexpr std::array<std::string_view, 16> FILL_PAINT_KEYS{"angle",
                                                           "backgroundColor",
                                                           "color",
                                                           "foregroundColor",
                                                           "gradientType",
                                                           "kind",
                                                           "patternPreset",
                                                           "pictureFillMode",
                                                           "pictureOpacity",
                                                           "pictureRelId",
                                                           "pictureSrc",
                                                           "pictureSrcRect",
                                                           "pictureStretchRect",
                                                           "pictureTile",
                                                           "stops",
                                                           "themeRefIndex"};

// Keys no painted kind reads, in the order they are reported.
constexpr std::array<std::string_view, 10> PATTERN_AND_PICTURE_KEYS{
    "patternPreset", "foregroundColor", "backgroundColor", "pictureRelId",       "pictureFillMode",
    "pictureSrc",    "pictureSrcRect",  "pictureTile",     "pictureStretchRect", "pictureOpacity"};

// Keys a kind must not carry: the gradient's own, then the pattern and
// picture keys.
constexpr std::array<std::string_view, 3> GRADIENT_KEYS{"angle", "stops", "gradientType"};

// A non-string value is treated as absent, so a numeric colour falls back to the default.
std::optional<std::string_view> string_member(const json::Object& object, std::string_view key) {
    const json::Value* value = object.find(key);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->as_string();
}

std::expected<void, RasterError> refuse_present(const json::Object& fill,
                                                std::span<const std::string_view> keys,
                                                std::string_view message_format) {
    // Reports the first key of `keys` found in the fill, formatted into the message as its single
    // argument.
    for (std::string_view key : keys)
        if (fill.find(key) != nullptr)
            return std::unexpected(
                RasterError::refusal_text(fmt::format(fmt::runtime(message_format), key)));
    return {};
}

// The stop order of positions: the IEEE total order, so -0 sorts before +0.
std::int32_t total_order_key(float value) {
    // For negative floats the bits are inverted and the sign bit is set, so more negative values
    // get smaller keys. For example, -0.0 maps to -1 and +0.0 maps to 0.
    const auto bits = std::bit_cast<std::int32_t>(value);
    return bits < 0 ? static_cast<std::int32_t>(~static_cast<std::uint32_t>(bits) | 0x80000000u)
                    : bits;
}

std::expected<std::vector<canvas::GradientStop>, RasterError> read_stops(const json::Object& fill,
                                                                         std::string_view base,
                                                                         float alpha) {
    const json::Value* stops = fill.find("stops");
    std::vector<canvas::GradientStop> out;
    // Missing or empty stops give a flat gradient: the base colour at positions 0 and 1.
    if (stops == nullptr || (stops->is_array() && stops->as_array().size() == 0)) {
        const canvas::Rgba color = TDX_TRY(color_with_alpha(base, alpha));
        return std::vector<canvas::GradientStop>{{0.0f, color}, {1.0f, color}};
    }
    if (!stops->is_array())
        return std::unexpected(RasterError::refusal("gradient stops must be an array"));
    for (const json::Value& stop : stops->as_array()) {
        if (!stop.is_object())
            return std::unexpected(RasterError::refusal("gradient stop must be an object"));
        const json::Object& fields = stop.as_object();
        // A stop may hold only "color" and "position"; any other key is refused as unsupported.
        for (const json::Member& member : fields)
            if (member.key != "color" && member.key != "position")
                return std::unexpected(RasterError::unsupported_field("gradient stop", member.key));
        float position = 0.0f;
        if (const json::Value* given = fields.find("position")) {
            position = TDX_TRY(visual_number(*given));
            // A position above 1 is divided by 100000, so 50000 becomes 0.5. A position of exactly
            // 1 stays 1.
            if (position > 1.0f) position /= 100000.0f;
        }
        // A stop without a string colour uses the base colour.
        const canvas::Rgba color =
            TDX_TRY(color_with_alpha(string_member(fields, "color").value_or(base), alpha));
        // Clamping keeps -0 as -0, which the total-order sort then places before +0.
        out.push_back({std::clamp(position, 0.0f, 1.0f), color});
    }
    // A single stop is repeated at both ends, so the gradient is solid in that colour.
    if (out.size() == 1) out = {{0.0f, out[0].color}, {1.0f, out[0].color}};
    // The stable sort keeps stops with equal positions in their input order.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return total_order_key(a.position) < total_order_key(b.position);
    });
    return out;
}

}  // namespace

std::vector<canvas::GradientStop> gradient_stops_to_raster(
    std::vector<canvas::GradientStop> stops) {
    for (auto& stop : stops)
        stop.position = std::isfinite(stop.position) && stop.position > 0.0f
                            ? std::min(stop.position, 1.0f)
                            : 0.0f;
    return stops;
}

std::expected<canvas::Paint, RasterError> build_gradient_paint(
    const docx_layout::ShapePrimitive& shape, const json::Object& fill, float alpha) {
    // A gradient may not carry pattern or picture keys.
    TDX_TRY_VOID(
        refuse_present(fill, PATTERN_AND_PICTURE_KEYS, "unsupported gradient fill field: {}"));
    // The base colour is the fillPaint colour, else the shape's fill, else black.
    const std::string_view base =
        string_member(fill, "color")
            .value_or(shape.fill ? std::string_view(*shape.fill) : "#000000");
    auto stops = gradient_stops_to_raster(TDX_TRY(read_stops(fill, base, alpha)));

    const float x = TDX_TRY(raster_float(shape.x));
    const float y = TDX_TRY(raster_float(shape.y));
    const float w = TDX_TRY(raster_float(shape.w));
    const float h = TDX_TRY(raster_float(shape.h));
    const canvas::PointF centre{x + w * 0.5f, y + h * 0.5f};
    const std::string_view type = string_member(fill, "gradientType").value_or("linear");
    std::optional<canvas::Paint> paint;
    if (type == "linear") {
        const json::Value* given = fill.find("angle");
        const float angle = given ? TDX_TRY(visual_number(*given)) : 0.0f;
        // The angle is converted from degrees to radians. reach is half the box's extent along
        // that direction. For example, a 200x100 box at 0° runs from centre.x - 100 to centre.x +
        // 100, and at 90° it runs 50 above and below the centre.
        const float theta = angle * std::numbers::pi_v<float> / 180.0f;
        const float cos_t = std::cos(theta);
        const float sin_t = std::sin(theta);
        const float reach = (w * std::fabs(cos_t) + h * std::fabs(sin_t)) * 0.5f;
        paint = canvas::linear_gradient({centre.x - reach * cos_t, centre.y - reach * sin_t},
                                        {centre.x + reach * cos_t, centre.y + reach * sin_t},
                                        std::move(stops));
    } else if (type == "radial") {
        // The radius is half the longer side.
        paint = canvas::radial_gradient(centre, std::max(w, h) * 0.5f, std::move(stops));
    } else {
        return std::unexpected(RasterError::refusal("unsupported gradient type: {}", type));
    }
    // The gradient constructors return an optional, and an empty one is refused.
    if (!paint) return std::unexpected(RasterError::refusal("invalid shape gradient"));
    return std::move(*paint);
}

std::expected<std::optional<canvas::Paint>, RasterError> shape_fill_paint(
    const docx_layout::ShapePrimitive& shape, float alpha) {
    const auto& fill_paint = shape.metadata.fill_paint;
    if (!fill_paint) {
        // Without a fillPaint, the shape's fill colour is used, or there is no fill when that is
        // absent too.
        if (!shape.fill) return std::nullopt;
        return TDX_TRY(color_with_alpha(*shape.fill, alpha));
    }
    if (!fill_paint->is_object())
        return std::unexpected(RasterError::refusal("shape fillPaint must be an object"));
    const json::Object& fill = fill_paint->as_object();
    // Unknown keys are refused before "kind" is read.
    for (const json::Member& member : fill)
        if (std::find(FILL_PAINT_KEYS.begin(), FILL_PAINT_KEYS.end(), member.key) ==
            FILL_PAINT_KEYS.end())
            return std::unexpected(RasterError::unsupported_field("shape fillPaint", member.key));
    constexpr std::string_view FOR_KIND = "unsupported shape {} field for this fill kind";
    const std::string_view kind = string_member(fill, "kind").value_or("solid");
    // A "none" fill refuses even a colour.
    if (kind == "none") {
        constexpr std::array<std::string_view, 1> COLOR{"color"};
        TDX_TRY_VOID(refuse_present(fill, COLOR, FOR_KIND));
        TDX_TRY_VOID(refuse_present(fill, GRADIENT_KEYS, FOR_KIND));
        TDX_TRY_VOID(refuse_present(fill, PATTERN_AND_PICTURE_KEYS, FOR_KIND));
        return std::nullopt;
    }
    if (kind == "solid" || kind == "theme") {
        TDX_TRY_VOID(refuse_present(fill, GRADIENT_KEYS, FOR_KIND));
        TDX_TRY_VOID(refuse_present(fill, PATTERN_AND_PICTURE_KEYS, FOR_KIND));
        const auto color = string_member(fill, "color");
        // A solid or theme fill with no colour in either place means no fill.
        if (!color && !shape.fill) return std::nullopt;
        return TDX_TRY(color_with_alpha(color ? *color : std::string_view(*shape.fill), alpha));
    }
    if (kind == "gradient") return TDX_TRY(build_gradient_paint(shape, fill, alpha));
    // Any other kind, such as a pattern, is refused by name.
    return std::unexpected(RasterError::refusal("unsupported shape fillPaint kind: {}", kind));
}

}  // namespace docx_raster
