/*
 * Reads a shape's fill and line from its `spPr`, falling back to the style's `fillRef` and
 * `lnRef`. read_shape_paint calls four readers: the simple fill and outline, then the full fill
 * paint and stroke paint. Each full reading is dropped when it adds nothing to the simple one. The
 * simple readers match exact `a:` names, while the stroke reader matches local names.
 */
#include "docx_parse/drawingml/shape_paint_reader.hpp"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "docx_parse/drawingml/fill_reader.hpp"
#include "docx_parse/drawingml/outline_reader.hpp"
#include "ooxml_drawingml/colors/drawing_color.hpp"

namespace docx_parse::drawingml {

namespace {

using ooxml_drawingml::read_drawing_color;

// A style's line reference without a line of its own draws one pixel wide.
constexpr double STYLE_LINE_WIDTH = 9525;

std::optional<std::string> line_cap(const XmlElement& line) {
    return mapped_attribute(line, "cap", {{"sq", "square"}, {"rnd", "round"}, {"flat", "flat"}});
}

// The first join kind present in the order bevel, round, miter, whatever the
// document order; `named` finds a child by exact or by local name.
template <class Named>
std::optional<std::string> line_join(Named named) {
    for (std::string_view kind : {"bevel", "round", "miter"}) {
        if (named(kind)) return std::string(kind);
    }
    return std::nullopt;
}

std::optional<ShapeFill> simple_fill(const XmlElement* properties, const XmlElement* style) {
    if (auto fill = read_shape_fill(properties)) {
        // A gradient is replaced by read_gradient_fill's reading of the same `a:gradFill`.
        if (fill->type != "gradient") return fill;
        return read_gradient_fill(*properties->child_named("a:gradFill"));
    }
    // Pattern and picture fills carry only their type here.
    if (has_child_named(properties, "a:pattFill")) return fill_of_type("pattern");
    if (has_child_named(properties, "a:blipFill")) return fill_of_type("picture");
    const XmlElement* reference = child_named(style, "a:fillRef");
    if (reference == nullptr) return std::nullopt;
    // The style is used only when `spPr` names no fill. `idx` 0 means no fill; any other index
    // needs a readable colour inside the reference to become a solid fill.
    if (reference->attribute_named("idx") == "0") return fill_of_type("none");
    auto color = read_drawing_color(reference->children());
    if (!color) return std::nullopt;
    ShapeFill fill = fill_of_type("solid");
    fill.color = std::move(*color);
    return fill;
}

// Unlike read_line_outline, this reads the width with drawing_number and also takes cap, join and
// arrow ends.
std::optional<ShapeOutline> own_outline(const XmlElement& line) {
    if (line.child_named("a:noFill") != nullptr) return std::nullopt;
    ShapeOutline outline;
    outline.width = drawing_number(&line, "w");
    if (const XmlElement* solid = line.child_named("a:solidFill")) {
        outline.color = read_drawing_color(solid->children());
    }
    outline.style = copied_attribute(line.child_named("a:prstDash"), "val");
    outline.cap = line_cap(line);
    outline.join = line_join([&](std::string_view kind) {
        return line.child_named(std::string("a:").append(kind)) != nullptr;
    });
    if (const XmlElement* head = line.child_named("a:headEnd"))
        outline.headEnd = read_line_end(*head);
    if (const XmlElement* tail = line.child_named("a:tailEnd"))
        outline.tailEnd = read_line_end(*tail);
    return outline;
}

std::optional<ShapeOutline> simple_outline(const XmlElement* properties, const XmlElement* style) {
    // An own `a:ln` wins outright: with noFill it gives no outline, and the style's line is not
    // consulted.
    if (const XmlElement* line = child_named(properties, "a:ln")) return own_outline(*line);
    const XmlElement* reference = child_named(style, "a:lnRef");
    // A style line gets the fixed width and the reference's colour. `idx` 0, or no readable
    // colour, gives no outline.
    if (reference == nullptr || reference->attribute_named("idx") == "0") return std::nullopt;
    auto color = read_drawing_color(reference->children());
    if (!color) return std::nullopt;
    ShapeOutline outline;
    outline.width = STYLE_LINE_WIDTH;
    outline.color = std::move(*color);
    return outline;
}

// A plain none, solid or gradient fill says nothing the simple fill does not.
bool fill_paint_adds(const ShapeFillPaint& paint) {
    return paint.kind == "theme" || paint.kind == "pattern" || paint.kind == "picture" ||
           paint.focusRect || paint.rotateWithShape;
}

// Children are found by local name, so they match under any prefix.
void read_own_stroke(const XmlElement& line, ShapeStrokePaint& stroke) {
    stroke.width = drawing_number(&line, "w");
    stroke.dash = copied_attribute(line.child_by_local_name("prstDash"), "val");
    if (const XmlElement* custom = line.child_by_local_name("custDash")) {
        auto values = custom_dash_values(*custom);
        // customDash stays unset when no `ds` pair reads, rather than holding an empty list.
        if (!values.empty()) stroke.customDash = std::move(values);
    }
    stroke.compound = mapped_attribute(line, "cmpd",
                                       {{"sng", "single"},
                                        {"dbl", "double"},
                                        {"thickThin", "thickThin"},
                                        {"thinThick", "thinThick"},
                                        {"tri", "triple"}});
    stroke.alignment = mapped_attribute(line, "algn", {{"in", "inset"}, {"ctr", "center"}});
    stroke.cap = line_cap(line);
    stroke.join =
        line_join([&](std::string_view kind) { return line.child_by_local_name(kind) != nullptr; });
    stroke.miterLimit = drawing_number(line.child_by_local_name("miter"), "lim");
    if (const XmlElement* head = line.child_by_local_name("headEnd")) {
        stroke.headEnd = read_stroke_end(*head);
    }
    if (const XmlElement* tail = line.child_by_local_name("tailEnd")) {
        stroke.tailEnd = read_stroke_end(*tail);
    }
}

std::optional<ShapeStrokePaint> stroke_paint(const XmlElement* properties,
                                             const XmlElement* style) {
    const XmlElement* line = child_local(properties, "ln");
    // `lnRef` is looked for anywhere under the style, not only as a direct child.
    const XmlElement* reference = find_descendant_by_local_name(style, "lnRef");
    if (line == nullptr && reference == nullptr) return std::nullopt;
    // An own noFill yields no stroke, even when the style has a line reference.
    if (has_child_local(line, "noFill")) return std::nullopt;
    ShapeStrokePaint stroke;
    std::optional<ShapeFillPaint> fill;
    // The line's own fill wins; the reference becomes a theme fill only when the line gives none.
    if (line != nullptr) fill = read_fill_paint(line, nullptr);
    if (!fill && reference != nullptr) {
        fill.emplace();
        fill->kind = "theme";
        fill->color = read_drawing_color(reference->children());
        fill->themeRefIndex = drawing_number(reference, "idx");
    }
    stroke.fill = std::move(fill);
    stroke.themeRefIndex = drawing_number(reference, "idx");
    if (line != nullptr) read_own_stroke(*line, stroke);
    // The stroke is kept only when it says something the simple outline cannot; width, preset
    // dash, cap, join and ends alone are already there. Any `lnRef` whose `idx` reads, 0 included,
    // sets themeRefIndex and so keeps the stroke.
    const bool adds = stroke.customDash || stroke.compound || stroke.alignment ||
                      stroke.miterLimit || stroke.themeRefIndex ||
                      (stroke.fill && stroke.fill->kind != "solid");
    if (!adds) return std::nullopt;
    return stroke;
}

}  // namespace

std::vector<double> custom_dash_values(const XmlElement& dash) {
    std::vector<double> values;
    for (const XmlElement& segment : dash.elements_by_local_name("ds")) {
        const auto length = drawing_number(&segment, "d");
        const auto space = drawing_number(&segment, "sp");
        // A pair with either value unreadable is skipped whole, so the list always has an even
        // length. For example, `d` 300 and `sp` 100 followed by a bad pair gives {300, 100}.
        if (!length || !space) continue;
        values.push_back(*length);
        values.push_back(*space);
    }
    return values;
}

ShapePaint read_shape_paint(const XmlElement* properties, const XmlElement* style) {
    ShapePaint paint;
    paint.fill = simple_fill(properties, style);
    paint.outline = simple_outline(properties, style);
    // The full fill is read with the same style fallback, then dropped when fill_paint_adds finds
    // nothing beyond the simple fill.
    paint.fillPaint = read_fill_paint(properties, style);
    if (paint.fillPaint && !fill_paint_adds(*paint.fillPaint)) paint.fillPaint.reset();
    paint.strokePaint = stroke_paint(properties, style);
    return paint;
}

}  // namespace docx_parse::drawingml
