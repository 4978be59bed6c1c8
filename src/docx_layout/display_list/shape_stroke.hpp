#pragma once
// A shape's stroke, its transform, and an image's crop: small records a
// primitive owns.

#include <expected>
#include <optional>
#include <string>

#include "docx_layout/display_list/display_number.hpp"
#include "platform/json/content.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

struct ShapeStrokePrimitive {
    std::string color;
    DisplayNumber width;
    std::optional<std::string> dash;  // a dash style name, carried unchanged

    static std::expected<ShapeStrokePrimitive, platform::json::Error> read_content(
        const platform::json::Content& content);
    void write_json(platform::json::TextWriter& writer) const;
    bool operator==(const ShapeStrokePrimitive&) const = default;
};

struct ShapeTransformPrimitive {
    std::optional<DisplayNumber> rotation;  // degrees
    bool flip_h = false;
    bool flip_v = false;

    static std::expected<ShapeTransformPrimitive, platform::json::Error> read_content(
        const platform::json::Content& content);
    void write_json(platform::json::TextWriter& writer) const;
    bool operator==(const ShapeTransformPrimitive&) const = default;
};

// How much of the source image is cut away at each side.
struct Crop {
    DisplayNumber top, right, bottom, left;

    static std::expected<Crop, platform::json::Error> read_content(
        const platform::json::Content& content);
    void write_json(platform::json::TextWriter& writer) const;
    bool operator==(const Crop&) const = default;
};

namespace json_records {
namespace json = platform::json;
inline constexpr auto SHAPE_STROKE = json::record<ShapeStrokePrimitive>(
    "ShapeStrokePrimitive", json::field<&ShapeStrokePrimitive::color>("color", json::STR),
    json::field<&ShapeStrokePrimitive::width>("width", DISPLAY_NUMBER),
    json::field<&ShapeStrokePrimitive::dash>("dash", json::STR).left_off());
inline constexpr auto SHAPE_TRANSFORM = json::record<ShapeTransformPrimitive>(
    "ShapeTransformPrimitive",
    json::field<&ShapeTransformPrimitive::rotation>("rotation", DISPLAY_NUMBER).left_off(),
    json::field<&ShapeTransformPrimitive::flip_h>("flipH", json::BOOL).defaulted().omit_false(),
    json::field<&ShapeTransformPrimitive::flip_v>("flipV", json::BOOL).defaulted().omit_false());
inline constexpr auto CROP =
    json::record<Crop>("Crop", json::field<&Crop::top>("top", DISPLAY_NUMBER),
                       json::field<&Crop::right>("right", DISPLAY_NUMBER),
                       json::field<&Crop::bottom>("bottom", DISPLAY_NUMBER),
                       json::field<&Crop::left>("left", DISPLAY_NUMBER));
}  // namespace json_records

using json_records::CROP;
using json_records::SHAPE_STROKE;
using json_records::SHAPE_TRANSFORM;

}  // namespace docx_layout
