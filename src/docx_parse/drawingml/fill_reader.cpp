/*
 * Reads DrawingML fills in two forms. The simple ShapeFill path (read_shape_fill,
 * read_gradient_fill) matches exact "a:" names. The full ShapeFillPaint path (read_fill_paint)
 * matches local names and tries no fill, solid, gradient, pattern and picture children in that
 * order. When none of those is present, it falls back to the style's fillRef. The full gradient
 * reuses read_gradient_fill and copies its stops, so both forms agree on the angle and the stop
 * order. Fractions, scales and offsets are clamped to fixed ranges after drawing_number's bound is
 * applied.
 */
#include "docx_parse/drawingml/fill_reader.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ooxml_drawingml/colors/drawing_color.hpp"
#include "platform/core/units.hpp"

namespace docx_parse::drawingml {

namespace {

using ooxml_drawingml::read_drawing_color;

std::optional<ColorValue> color_of(const XmlElement* container) {
    if (container == nullptr) return std::nullopt;
    return read_drawing_color(container->children());
}

// The gradient type a path element's `path` attribute gives.
std::string gradient_type(std::optional<std::string_view> path) {
    // Any other value, including a missing attribute, gives "path".
    if (path == "circle") return "radial";
    if (path == "rect") return "rectangular";
    return "path";
}

std::optional<bool> flag(const XmlElement& element, std::string_view name) {
    return read_bool_attribute(&element, name);
}

platform::Boxed<RelativeRect> relative_rect_of(const XmlElement* element) {
    if (element == nullptr) return std::nullopt;
    return read_relative_rect(*element);
}

void read_gradient_paint(const XmlElement& gradient, ShapeFillPaint& paint) {
    paint.kind = "gradient";
    ShapeFill simple = read_gradient_fill(gradient);
    // read_gradient_fill always sets `gradient`, so dereferencing it here needs no check.
    paint.angle = simple.gradient->angle;
    std::vector<PaintStop> stops;
    stops.reserve(simple.gradient->stops.size());
    // The stops are moved out of the temporary fill, which is dropped when this function returns.
    // Positions stay in their written 100000ths.
    for (GradientStop& stop : simple.gradient->stops) {
        stops.push_back(PaintStop{std::move(stop.color), stop.position});
    }
    paint.stops = std::move(stops);
    const XmlElement* path = gradient.child_by_local_name("path");
    const auto path_kind = path ? path->attribute_named("path") : std::nullopt;
    // A missing `path` element or `path` attribute gives "linear". Otherwise circle becomes
    // radial, rect becomes rectangular, and anything else becomes path.
    paint.gradientType = path_kind ? gradient_type(path_kind) : "linear";
    // pathShape keeps only these three values. An unrecognised attribute still sets gradientType
    // to "path" but leaves pathShape empty.
    if (path_kind == "rect" || path_kind == "shape" || path_kind == "circle") {
        paint.pathShape = std::string(*path_kind);
    }
    // The focus rectangle is read only from the path element, so a linear gradient never has one.
    if (path != nullptr)
        paint.focusRect = relative_rect_of(path->child_by_local_name("fillToRect"));
    paint.rotateWithShape = flag(gradient, "rotWithShape");
}

void read_pattern_paint(const XmlElement& pattern, ShapeFillPaint& paint) {
    paint.kind = "pattern";
    paint.patternPreset = copied_attribute(&pattern, "prst");
    paint.foregroundColor = color_of(pattern.child_by_local_name("fgClr"));
    paint.backgroundColor = color_of(pattern.child_by_local_name("bgClr"));
}

PictureTile read_picture_tile(const XmlElement& tile) {
    PictureTile out;
    const auto pixels = [&](std::string_view name) -> std::optional<double> {
        const auto v = drawing_number(&tile, name);
        if (!v) return std::nullopt;
        // Offsets in EMU become whole pixels, rounded half up with floor(x + 0.5), then held
        // within ±100000.
        return std::clamp(std::floor(*v * platform::PIXELS_PER_INCH / platform::EMU_PER_INCH + 0.5),
                          -100000.0, 100000.0);
    };
    const auto scale = [&](std::string_view name) -> std::optional<double> {
        const auto v = drawing_number(&tile, name);
        if (!v) return std::nullopt;
        // sx="50000" gives 0.5. A zero or negative scale becomes 0.01, and anything above 10000000
        // becomes 100.
        return std::clamp(*v / PERCENT_UNITS, 0.01, 100.0);
    };
    out.offsetX = pixels("tx");
    out.offsetY = pixels("ty");
    out.scaleX = scale("sx");
    out.scaleY = scale("sy");
    out.alignment = copied_attribute(&tile, "algn");
    out.flip = attribute_one_of(tile, "flip", {"x", "y", "xy"});
    return out;
}

void read_picture_paint(const XmlElement& fill, ShapeFillPaint& paint) {
    paint.kind = "picture";
    // The blip is searched at any depth up to the descendant limit, not only among the direct
    // children.
    const XmlElement* blip = find_descendant_by_local_name(&fill, "blip");
    if (blip != nullptr) {
        // Only an r:embed id is taken here. resolve_paint_picture in the frame reader looks up the
        // source later.
        if (const auto id = blip->attribute("r", "embed")) paint.picture = new_picture_image(*id);
    }
    paint.rotateWithShape = flag(fill, "rotWithShape");
    paint.srcRect = relative_rect_of(fill.child_by_local_name("srcRect"));
    if (blip != nullptr) {
        if (const auto amount = drawing_number(blip->child_by_local_name("alphaModFix"), "amt")) {
            // amt="50000" gives an opacity of 0.5, and the result is clamped into 0..1.
            paint.pictureOpacity = std::clamp(*amount / PERCENT_UNITS, 0.0, 1.0);
        }
    }
    // tile is checked first, so a fill that has both tile and stretch counts as tiled.
    if (const XmlElement* tile = fill.child_by_local_name("tile")) {
        paint.fillMode = "tile";
        paint.tile = read_picture_tile(*tile);
    } else if (const XmlElement* stretch = fill.child_by_local_name("stretch")) {
        paint.fillMode = "stretch";
        paint.stretchRect = relative_rect_of(stretch->child_by_local_name("fillRect"));
    }
}

std::optional<ShapeFillPaint> theme_fill_paint(const XmlElement* style) {
    const XmlElement* reference = find_descendant_by_local_name(style, "fillRef");
    if (reference == nullptr) return std::nullopt;
    ShapeFillPaint paint;
    paint.themeRefIndex = drawing_number(reference, "idx");
    // An idx of exactly 0 means no fill. A missing idx compares unequal to 0.0, so it gives a
    // theme paint with an empty index.
    if (paint.themeRefIndex == 0.0) {
        paint.kind = "none";
        return paint;
    }
    paint.kind = "theme";
    paint.color = color_of(reference);
    return paint;
}

}  // namespace

ShapeFill fill_of_type(std::string type) {
    ShapeFill fill;
    fill.type = std::move(type);
    return fill;
}

RelativeRect read_relative_rect(const XmlElement& element) {
    const auto side = [&](std::string_view name) -> std::optional<double> {
        const auto v = drawing_number(&element, name);
        if (!v) return std::nullopt;
        return std::clamp(*v / PERCENT_UNITS, -10.0, 10.0);
    };
    // For example, l="25000" gives 0.25, and a side without a usable value stays empty.
    return {side("l"), side("t"), side("r"), side("b")};
}

std::optional<ShapeFill> read_shape_fill(const XmlElement* properties) {
    // An element with no children gives nothing, not "none".
    if (properties == nullptr || properties->children().empty()) return std::nullopt;
    // When several fill children appear, the order of these checks decides which one wins: noFill,
    // then solidFill, then gradFill.
    if (has_child_named(properties, "a:noFill")) return fill_of_type("none");
    if (const XmlElement* solid = properties->child_named("a:solidFill")) {
        ShapeFill fill = fill_of_type("solid");
        fill.color = color_of(solid);
        return fill;
    }
    // This gradient carries no angle or stops; read_gradient_fill supplies those.
    if (has_child_named(properties, "a:gradFill")) return fill_of_type("gradient");
    return std::nullopt;
}

ShapeFill read_gradient_fill(const XmlElement& gradient) {
    GradientFill out;
    out.angle = angle_degrees(gradient.child_named("a:lin"), "ang");
    if (const XmlElement* path = gradient.child_named("a:path")) {
        // Without an a:path child, out.type is left untouched.
        out.type = gradient_type(path->attribute_named("path"));
    }
    if (const XmlElement* list = gradient.child_named("a:gsLst")) {
        for (const XmlElement& stop : list->elements_by_local_name("gs")) {
            auto color = read_drawing_color(stop.children());
            // A stop whose colour cannot be read is skipped, and a stop without pos is placed at
            // 0.
            if (!color) continue;
            out.stops.push_back({leading_number(&stop, "pos").value_or(0), std::move(*color)});
        }
    }
    ShapeFill fill = fill_of_type("gradient");
    fill.gradient = std::move(out);
    return fill;
}

std::optional<ShapeFillPaint> read_fill_paint(const XmlElement* properties,
                                              const XmlElement* style) {
    // If both inputs are null, the result is nothing. If the properties are null or empty, the
    // style's fillRef is used; that gives nothing when the style is null too.
    if (properties == nullptr && style == nullptr) return std::nullopt;
    if (properties == nullptr || properties->children().empty()) return theme_fill_paint(style);
    ShapeFillPaint paint;
    if (has_child_local(properties, "noFill")) {
        paint.kind = "none";
    } else if (const XmlElement* solid = properties->child_by_local_name("solidFill")) {
        paint.kind = "solid";
        paint.color = color_of(solid);
    } else if (const XmlElement* gradient = properties->child_by_local_name("gradFill")) {
        read_gradient_paint(*gradient, paint);
    } else if (const XmlElement* pattern = properties->child_by_local_name("pattFill")) {
        read_pattern_paint(*pattern, paint);
    } else if (const XmlElement* picture = properties->child_by_local_name("blipFill")) {
        read_picture_paint(*picture, paint);
    } else {
        // Properties that have children but none of the five fills, such as only a line, fall back
        // to the style's fill reference.
        return theme_fill_paint(style);
    }
    return paint;
}

}  // namespace docx_parse::drawingml
