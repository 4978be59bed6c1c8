#pragma once
// The drawing kinds of a display-list page other than text: rects, lines,
// images, shapes and decorations, each a record read only from an object.

#include <optional>
#include <string>
#include <vector>

#include "docx_layout/display_list/display_number.hpp"
#include "docx_layout/display_list/primitive_metadata.hpp"
#include "docx_layout/display_list/shape_path_command.hpp"
#include "docx_layout/display_list/shape_stroke.hpp"
#include "docx_layout/display_list/value_names.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

struct RectPrimitive {
    DisplayNumber x, y, w, h;
    std::string fill;
    PrimitiveMetadata metadata;  // its keys follow the kind's own
    bool operator==(const RectPrimitive&) const = default;
};

struct LinePrimitive {
    DisplayNumber x1, y1, x2, y2;
    DisplayNumber stroke_width;
    std::string color;
    std::optional<std::vector<DisplayNumber>> dash;
    std::optional<LineRole> role;
    std::optional<BorderLineStyle> border_style;
    std::optional<std::string> secondary_color;
    std::optional<DisplayNumber> opacity;
    std::optional<BorderOwner> border_owner;
    PrimitiveMetadata metadata;  // its keys follow the kind's own
    bool operator==(const LinePrimitive&) const = default;
};

struct ImagePrimitive {
    std::string rel_id;  // a data URL, or the relationship ID of a registered image
    DisplayNumber x, y, w, h;
    std::optional<DisplayNumber> rotation_deg;
    std::optional<DisplayNumber> opacity;
    std::optional<std::string> filter;
    bool decorative = false;
    std::optional<Crop> crop;
    std::optional<std::string> alt_text;
    PrimitiveMetadata metadata;  // its keys follow the kind's own
    bool operator==(const ImagePrimitive&) const = default;
};

struct ShapePrimitive {
    DisplayNumber x, y, w, h;
    std::vector<ShapePathCommand> geometry_path;
    std::optional<std::string> fill;
    std::optional<ShapeStrokePrimitive> stroke;
    std::optional<ShapeTransformPrimitive> transform;
    bool decorative = false;
    PrimitiveMetadata metadata;  // its keys follow the kind's own
    bool operator==(const ShapePrimitive&) const = default;
};

struct DecorationPrimitive {
    DecorationKind deco = DecorationKind::Underline;
    DisplayNumber x, y, w, h;
    std::string color;
    bool dashed = false;
    bool dotted = false;
    PrimitiveMetadata metadata;  // its keys follow the kind's own
    bool operator==(const DecorationPrimitive&) const = default;
};

namespace json_records {
namespace json = platform::json;
inline constexpr auto DISPLAY_NUMBERS = json::list_of(DISPLAY_NUMBER);

inline constexpr auto RECT =
    json::record<RectPrimitive>("RectPrimitive",
                                json::field<&RectPrimitive::x>("x", DISPLAY_NUMBER),
                                json::field<&RectPrimitive::y>("y", DISPLAY_NUMBER),
                                json::field<&RectPrimitive::w>("w", DISPLAY_NUMBER),
                                json::field<&RectPrimitive::h>("h", DISPLAY_NUMBER),
                                json::field<&RectPrimitive::fill>("fill", json::STR),
                                json::flatten<&RectPrimitive::metadata>(PRIMITIVE_METADATA))
        .objects_only();

inline constexpr auto LINE =
    json::record<LinePrimitive>(
        "LinePrimitive", json::field<&LinePrimitive::x1>("x1", DISPLAY_NUMBER),
        json::field<&LinePrimitive::y1>("y1", DISPLAY_NUMBER),
        json::field<&LinePrimitive::x2>("x2", DISPLAY_NUMBER),
        json::field<&LinePrimitive::y2>("y2", DISPLAY_NUMBER),
        json::field<&LinePrimitive::stroke_width>("strokeWidth", DISPLAY_NUMBER),
        json::field<&LinePrimitive::color>("color", json::STR),
        json::field<&LinePrimitive::dash>("dash", DISPLAY_NUMBER),
        json::field<&LinePrimitive::role>("role", LINE_ROLE),
        json::field<&LinePrimitive::border_style>("borderStyle", BORDER_LINE_STYLE),
        json::field<&LinePrimitive::secondary_color>("secondaryColor", json::STR),
        json::field<&LinePrimitive::opacity>("opacity", DISPLAY_NUMBER),
        json::field<&LinePrimitive::border_owner>("borderOwner", BORDER_OWNER),
        json::flatten<&LinePrimitive::metadata>(PRIMITIVE_METADATA))
        .objects_only();

inline constexpr auto IMAGE =
    json::record<ImagePrimitive>(
        "ImagePrimitive", json::field<&ImagePrimitive::rel_id>("relId", json::STR),
        json::field<&ImagePrimitive::x>("x", DISPLAY_NUMBER),
        json::field<&ImagePrimitive::y>("y", DISPLAY_NUMBER),
        json::field<&ImagePrimitive::w>("w", DISPLAY_NUMBER),
        json::field<&ImagePrimitive::h>("h", DISPLAY_NUMBER),
        json::field<&ImagePrimitive::rotation_deg>("rotationDeg", DISPLAY_NUMBER),
        json::field<&ImagePrimitive::opacity>("opacity", DISPLAY_NUMBER),
        json::field<&ImagePrimitive::filter>("filter", json::STR),
        json::field<&ImagePrimitive::decorative>("decorative", json::BOOL).defaulted().omit_false(),
        json::field<&ImagePrimitive::crop>("crop", CROP),
        json::field<&ImagePrimitive::alt_text>("altText", json::STR),
        json::flatten<&ImagePrimitive::metadata>(PRIMITIVE_METADATA))
        .objects_only();

inline constexpr auto SHAPE =
    json::record<ShapePrimitive>(
        "ShapePrimitive", json::field<&ShapePrimitive::x>("x", DISPLAY_NUMBER),
        json::field<&ShapePrimitive::y>("y", DISPLAY_NUMBER),
        json::field<&ShapePrimitive::w>("w", DISPLAY_NUMBER),
        json::field<&ShapePrimitive::h>("h", DISPLAY_NUMBER),
        json::field<&ShapePrimitive::geometry_path>("geometryPath", SHAPE_PATH_COMMAND),
        json::field<&ShapePrimitive::fill>("fill", json::STR),
        json::field<&ShapePrimitive::stroke>("stroke", SHAPE_STROKE),
        json::field<&ShapePrimitive::transform>("transform", SHAPE_TRANSFORM),
        json::field<&ShapePrimitive::decorative>("decorative", json::BOOL).defaulted().omit_false(),
        json::flatten<&ShapePrimitive::metadata>(PRIMITIVE_METADATA))
        .objects_only();

inline constexpr auto DECORATION =
    json::record<DecorationPrimitive>(
        "DecorationPrimitive", json::field<&DecorationPrimitive::deco>("deco", DECORATION_KIND),
        json::field<&DecorationPrimitive::x>("x", DISPLAY_NUMBER),
        json::field<&DecorationPrimitive::y>("y", DISPLAY_NUMBER),
        json::field<&DecorationPrimitive::w>("w", DISPLAY_NUMBER),
        json::field<&DecorationPrimitive::h>("h", DISPLAY_NUMBER),
        json::field<&DecorationPrimitive::color>("color", json::STR),
        json::field<&DecorationPrimitive::dashed>("dashed", json::BOOL).defaulted().omit_false(),
        json::field<&DecorationPrimitive::dotted>("dotted", json::BOOL).defaulted().omit_false(),
        json::flatten<&DecorationPrimitive::metadata>(PRIMITIVE_METADATA))
        .objects_only();

}  // namespace json_records

using json_records::DECORATION;
using json_records::IMAGE;
using json_records::LINE;
using json_records::RECT;
using json_records::SHAPE;

}  // namespace docx_layout
