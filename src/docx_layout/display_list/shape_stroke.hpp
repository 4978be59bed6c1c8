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

extern const platform::json::RecordCodec<ShapeStrokePrimitive, 3> SHAPE_STROKE;
extern const platform::json::RecordCodec<ShapeTransformPrimitive, 3> SHAPE_TRANSFORM;
extern const platform::json::RecordCodec<Crop, 4> CROP;

}  // namespace docx_layout
