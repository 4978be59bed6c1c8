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

extern const platform::json::RecordCodec<RectPrimitive, 6> RECT;
extern const platform::json::RecordCodec<LinePrimitive, 13> LINE;
extern const platform::json::RecordCodec<ImagePrimitive, 12> IMAGE;
extern const platform::json::RecordCodec<ShapePrimitive, 10> SHAPE;
extern const platform::json::RecordCodec<DecorationPrimitive, 9> DECORATION;

}  // namespace docx_layout
