/*
 * Builds the JSON record codecs for a shape's stroke, its transform and an image's crop. Each
 * type's read_content and write_json go straight to its own codec. A stroke needs color and width
 * and may leave dash off, a crop needs all four sides, and every transform key may be absent.
 */
#include "docx_layout/display_list/shape_stroke.hpp"

namespace docx_layout {

namespace json = platform::json;

// Only dash may be left off; a stroke without color or width fails to read.
constinit const json::RecordCodec<ShapeStrokePrimitive, 3> SHAPE_STROKE =
    json::record<ShapeStrokePrimitive>(
        "ShapeStrokePrimitive", json::field<&ShapeStrokePrimitive::color>("color", json::STR),
        json::field<&ShapeStrokePrimitive::width>("width", DISPLAY_NUMBER),
        json::field<&ShapeStrokePrimitive::dash>("dash", json::STR).left_off());
// Rotation may be left off, and both flip flags default to false and are left out when false. An
// unrotated, unflipped transform can therefore be an empty object.
constinit const json::RecordCodec<ShapeTransformPrimitive, 3> SHAPE_TRANSFORM =
    json::record<ShapeTransformPrimitive>(
        "ShapeTransformPrimitive",
        json::field<&ShapeTransformPrimitive::rotation>("rotation", DISPLAY_NUMBER).left_off(),
        json::field<&ShapeTransformPrimitive::flip_h>("flipH", json::BOOL).defaulted().omit_false(),
        json::field<&ShapeTransformPrimitive::flip_v>("flipV", json::BOOL)
            .defaulted()
            .omit_false());
// All four sides are required; none is left_off.
constinit const json::RecordCodec<Crop, 4> CROP =
    json::record<Crop>("Crop", json::field<&Crop::top>("top", DISPLAY_NUMBER),
                       json::field<&Crop::right>("right", DISPLAY_NUMBER),
                       json::field<&Crop::bottom>("bottom", DISPLAY_NUMBER),
                       json::field<&Crop::left>("left", DISPLAY_NUMBER));

// Reads parsed content with SHAPE_STROKE, failing on a missing color or width.
std::expected<ShapeStrokePrimitive, json::Error> ShapeStrokePrimitive::read_content(
    const json::Content& content) {
    return json::read_content(content, SHAPE_STROKE);
}
void ShapeStrokePrimitive::write_json(json::TextWriter& writer) const {
    SHAPE_STROKE.write(writer, *this);
}

// Reads parsed content with SHAPE_TRANSFORM; absent flips read as false.
std::expected<ShapeTransformPrimitive, json::Error> ShapeTransformPrimitive::read_content(
    const json::Content& content) {
    return json::read_content(content, SHAPE_TRANSFORM);
}
void ShapeTransformPrimitive::write_json(json::TextWriter& writer) const {
    SHAPE_TRANSFORM.write(writer, *this);
}

// Reads parsed content with CROP, failing unless all four sides are given.
std::expected<Crop, json::Error> Crop::read_content(const json::Content& content) {
    return json::read_content(content, CROP);
}
void Crop::write_json(json::TextWriter& writer) const {
    CROP.write(writer, *this);
}

}  // namespace docx_layout
