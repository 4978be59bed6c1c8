/*
 * Reads a shape's fill, stroke, transform and text-box margins from the build input, then turns a
 * fill or stroke into the display list's paint object. Every member of the four record codecs is
 * defaulted, so a missing key leaves an optional empty, a list empty or a margin at 0. fill_paint
 * and stroke_paint build their object key by key through the small helpers in the anonymous
 * namespace, which share no state. A fill or stroke that yields no key at all becomes no paint.
 */
#include "docx_layout/wire/shape_paint_in.hpp"

#include <cmath>
#include <string_view>


namespace docx_layout {

namespace json = platform::json;

// Each JSON key is the camelCase form of its member. The stops, the source and stretch rectangles
// and the tile are read as raw JSON values and passed on unchanged; the theme index must be an
// unsigned integer.
constinit const json::RecordCodec<ShapeFillIn, 16> SHAPE_FILL_IN = json::record<ShapeFillIn>(
    "ShapeFillIn", json::field<&ShapeFillIn::type>("type", json::STR).defaulted(),
    json::field<&ShapeFillIn::color>("color", json::STR).defaulted(),
    json::field<&ShapeFillIn::gradient_type>("gradientType", json::STR).defaulted(),
    json::field<&ShapeFillIn::gradient_angle>("gradientAngle", json::F64).defaulted(),
    json::field<&ShapeFillIn::gradient_stops>("gradientStops", json::JSON_VALUE).defaulted(),
    json::field<&ShapeFillIn::pattern_preset>("patternPreset", json::STR).defaulted(),
    json::field<&ShapeFillIn::foreground_color>("foregroundColor", json::STR).defaulted(),
    json::field<&ShapeFillIn::background_color>("backgroundColor", json::STR).defaulted(),
    json::field<&ShapeFillIn::picture_rel_id>("pictureRelId", json::STR).defaulted(),
    json::field<&ShapeFillIn::picture_src>("pictureSrc", json::STR).defaulted(),
    json::field<&ShapeFillIn::picture_src_rect>("pictureSrcRect", json::JSON_VALUE).defaulted(),
    json::field<&ShapeFillIn::picture_fill_mode>("pictureFillMode", json::STR).defaulted(),
    json::field<&ShapeFillIn::picture_tile>("pictureTile", json::JSON_VALUE).defaulted(),
    json::field<&ShapeFillIn::picture_stretch_rect>("pictureStretchRect", json::JSON_VALUE)
        .defaulted(),
    json::field<&ShapeFillIn::picture_opacity>("pictureOpacity", json::F64).defaulted(),
    json::field<&ShapeFillIn::theme_ref_index>("themeRefIndex", json::U64).defaulted());

// customDash is read with F64 into a vector of doubles, so each entry of the dash list must be a
// number.
constinit const json::RecordCodec<ShapeStrokeIn, 11> SHAPE_STROKE_IN = json::record<ShapeStrokeIn>(
    "ShapeStrokeIn", json::field<&ShapeStrokeIn::color>("color", json::STR).defaulted(),
    json::field<&ShapeStrokeIn::width>("width", json::F64).defaulted(),
    json::field<&ShapeStrokeIn::dash>("dash", json::STR).defaulted(),
    json::field<&ShapeStrokeIn::compound>("compound", json::STR).defaulted(),
    json::field<&ShapeStrokeIn::alignment>("alignment", json::STR).defaulted(),
    json::field<&ShapeStrokeIn::cap>("cap", json::STR).defaulted(),
    json::field<&ShapeStrokeIn::join>("join", json::STR).defaulted(),
    json::field<&ShapeStrokeIn::miter_limit>("miterLimit", json::F64).defaulted(),
    json::field<&ShapeStrokeIn::custom_dash>("customDash", json::F64).defaulted(),
    json::field<&ShapeStrokeIn::head_end>("headEnd", json::JSON_VALUE).defaulted(),
    json::field<&ShapeStrokeIn::tail_end>("tailEnd", json::JSON_VALUE).defaulted());

// The rotation stays in the unit the layout input gave it; nothing here converts it.
constinit const json::RecordCodec<ShapeTransformIn, 3> SHAPE_TRANSFORM_IN =
    json::record<ShapeTransformIn>(
        "ShapeTransformIn", json::field<&ShapeTransformIn::rotation>("rotation", json::F64).defaulted(),
        json::field<&ShapeTransformIn::flip_h>("flipH", json::BOOL).defaulted(),
        json::field<&ShapeTransformIn::flip_v>("flipV", json::BOOL).defaulted());

// Fields are listed top, bottom, left, right, the order the array form follows; a side left out
// reads as 0.
constinit const json::RecordCodec<TextBoxMarginsIn, 4> TEXT_BOX_MARGINS_IN =
    json::record<TextBoxMarginsIn>(
        "TextBoxMarginsIn", json::field<&TextBoxMarginsIn::top>("top", json::F64).defaulted(),
        json::field<&TextBoxMarginsIn::bottom>("bottom", json::F64).defaulted(),
        json::field<&TextBoxMarginsIn::left>("left", json::F64).defaulted(),
        json::field<&TextBoxMarginsIn::right>("right", json::F64).defaulted());

namespace {

// An absent text leaves the key out rather than writing null; insert_or_assign would replace an
// earlier value under the same key.
void put_text(json::Object& paint, std::string_view key, const std::optional<std::string>& text) {
    if (text) paint.insert_or_assign(std::string(key), json::Value(*text));
}

// A NaN or infinite number is dropped like an absent one, so a stroke width of infinity gives no
// "width" key.
void put_finite(json::Object& paint, std::string_view key, const std::optional<double>& number) {
    if (number && std::isfinite(*number)) paint.insert_or_assign(std::string(key), json::Value(*number));
}

void put_value(json::Object& paint, std::string_view key,
               const std::optional<json::Value>& value) {
    if (value) paint.insert_or_assign(std::string(key), *value);
}

// The prefix check is case-sensitive, so only these exact lowercase schemes count as local; any
// other source is refused.
bool is_local_picture(std::string_view src) {
    return src.starts_with("data:") || src.starts_with("blob:");
}

// An empty object becomes nullopt, so a fill with nothing set gives no paint rather than {}.
std::optional<json::Value> paint_or_none(json::Object paint) {
    if (paint.empty()) return std::nullopt;
    return json::Value(std::move(paint));
}

}  // namespace

// The fill's type goes out under "kind" and its gradient angle under "angle"; the other keys keep
// their input names.
std::optional<json::Value> fill_paint(const ShapeFillIn& fill) {
    json::Object paint;
    put_text(paint, "kind", fill.type);
    put_text(paint, "color", fill.color);
    put_finite(paint, "angle", fill.gradient_angle);
    // The stops are copied one by one into an array. An empty stop list writes no key, so drawing
    // cannot tell it from an absent one.
    if (!fill.gradient_stops.empty()) {
        json::Array stops;
        stops.reserve(fill.gradient_stops.size());
        for (const auto& stop : fill.gradient_stops) stops.push_back(stop);
        paint.insert_or_assign("stops", json::Value(std::move(stops)));
    }
    put_text(paint, "gradientType", fill.gradient_type);
    put_text(paint, "patternPreset", fill.pattern_preset);
    put_text(paint, "foregroundColor", fill.foreground_color);
    put_text(paint, "backgroundColor", fill.background_color);
    put_text(paint, "pictureRelId", fill.picture_rel_id);
    put_text(paint, "pictureFillMode", fill.picture_fill_mode);
    // A non-local picture source is dropped, while pictureRelId, fill mode and rectangles still
    // pass, so the painter may get a picture fill with no source.
    if (fill.picture_src && is_local_picture(*fill.picture_src))
        put_text(paint, "pictureSrc", fill.picture_src);
    put_value(paint, "pictureSrcRect", fill.picture_src_rect);
    put_value(paint, "pictureTile", fill.picture_tile);
    put_value(paint, "pictureStretchRect", fill.picture_stretch_rect);
    put_finite(paint, "pictureOpacity", fill.picture_opacity);
    // Written whenever it is set, 0 included, since it is an integer and has no finiteness test.
    if (fill.theme_ref_index)
        paint.insert_or_assign("themeRefIndex", json::Value(*fill.theme_ref_index));
    return paint_or_none(std::move(paint));
}

std::optional<json::Value> stroke_paint(const ShapeStrokeIn& stroke) {
    json::Object paint;
    put_text(paint, "color", stroke.color);
    put_text(paint, "dash", stroke.dash);
    put_text(paint, "compound", stroke.compound);
    put_text(paint, "alignment", stroke.alignment);
    put_text(paint, "cap", stroke.cap);
    put_text(paint, "join", stroke.join);
    put_finite(paint, "width", stroke.width);
    put_finite(paint, "miterLimit", stroke.miter_limit);
    // Non-finite entries are skipped one at a time: [4, NaN, 2] becomes [4, 2]. A list of only
    // non-finite entries still writes an empty "customDash" array, which also keeps the stroke
    // from being empty.
    if (!stroke.custom_dash.empty()) {
        json::Array dash;
        for (double d : stroke.custom_dash)
            if (std::isfinite(d)) dash.push_back(json::Value(d));
        paint.insert_or_assign("customDash", json::Value(std::move(dash)));
    }
    put_value(paint, "headEnd", stroke.head_end);
    put_value(paint, "tailEnd", stroke.tail_end);
    return paint_or_none(std::move(paint));
}

}  // namespace docx_layout
