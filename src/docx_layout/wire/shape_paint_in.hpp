#pragma once
// How a shape is painted, as the build input carries it: its fill, its
// outline stroke and its rotation and flips, and the inner margins of a text
// box. The layout input keeps the first three as it was given them; these
// records are the first to read them, so a fill written as a string fails the
// build input instead of reaching drawing. Texts (kinds, colours, dash and
// cap words) are kept as given: what can be painted is the painter's call.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

struct ShapeFillIn {
    std::optional<std::string> type;
    std::optional<std::string> color;
    std::optional<std::string> gradient_type;
    std::optional<double> gradient_angle;
    std::vector<platform::json::Value> gradient_stops;  // each stop as given
    std::optional<std::string> pattern_preset;
    std::optional<std::string> foreground_color;
    std::optional<std::string> background_color;
    std::optional<std::string> picture_rel_id;
    std::optional<std::string> picture_src;
    std::optional<platform::json::Value> picture_src_rect;
    std::optional<std::string> picture_fill_mode;
    std::optional<platform::json::Value> picture_tile;
    std::optional<platform::json::Value> picture_stretch_rect;
    std::optional<double> picture_opacity;
    std::optional<std::uint64_t> theme_ref_index;
    bool operator==(const ShapeFillIn&) const = default;
};

struct ShapeStrokeIn {
    std::optional<std::string> color;
    std::optional<double> width;
    std::optional<std::string> dash;
    std::optional<std::string> compound;
    std::optional<std::string> alignment;
    std::optional<std::string> cap;
    std::optional<std::string> join;
    std::optional<double> miter_limit;
    std::vector<double> custom_dash;
    std::optional<platform::json::Value> head_end;
    std::optional<platform::json::Value> tail_end;
    bool operator==(const ShapeStrokeIn&) const = default;
};

struct ShapeTransformIn {
    std::optional<double> rotation;  // passed on in the unit the layout input gave
    std::optional<bool> flip_h;
    std::optional<bool> flip_v;
    bool operator==(const ShapeTransformIn&) const = default;
};

// Declared top, bottom, left, right: the array form takes them in that order.
struct TextBoxMarginsIn {
    double top = 0;
    double bottom = 0;
    double left = 0;
    double right = 0;
    bool operator==(const TextBoxMarginsIn&) const = default;
};

extern const platform::json::RecordCodec<ShapeFillIn, 16> SHAPE_FILL_IN;
extern const platform::json::RecordCodec<ShapeStrokeIn, 11> SHAPE_STROKE_IN;
extern const platform::json::RecordCodec<ShapeTransformIn, 3> SHAPE_TRANSFORM_IN;
extern const platform::json::RecordCodec<TextBoxMarginsIn, 4> TEXT_BOX_MARGINS_IN;

// The display list's paint objects: the keys the painter reads, each only
// when its source is set (and finite, for numbers). A fill or stroke that
// gives no key gives no paint. A fill picture travels only as a data: or
// blob: source; the painter fetches nothing from elsewhere.
std::optional<platform::json::Value> fill_paint(const ShapeFillIn& fill);
std::optional<platform::json::Value> stroke_paint(const ShapeStrokeIn& stroke);

}  // namespace docx_layout
