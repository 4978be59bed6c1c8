#include "docx_layout/display_list/shape_stroke.hpp"

namespace docx_layout {

namespace json = platform::json;

std::expected<ShapeStrokePrimitive, json::Error> ShapeStrokePrimitive::read_content(
    const json::Content& content) {
    return json::read_content(content, SHAPE_STROKE);
}
void ShapeStrokePrimitive::write_json(json::TextWriter& writer) const {
    SHAPE_STROKE.write(writer, *this);
}

std::expected<ShapeTransformPrimitive, json::Error> ShapeTransformPrimitive::read_content(
    const json::Content& content) {
    return json::read_content(content, SHAPE_TRANSFORM);
}
void ShapeTransformPrimitive::write_json(json::TextWriter& writer) const {
    SHAPE_TRANSFORM.write(writer, *this);
}

std::expected<Crop, json::Error> Crop::read_content(const json::Content& content) {
    return json::read_content(content, CROP);
}
void Crop::write_json(json::TextWriter& writer) const {
    CROP.write(writer, *this);
}

}  // namespace docx_layout
