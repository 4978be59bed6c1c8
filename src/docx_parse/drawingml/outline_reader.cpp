/*
 * Reads DrawingML line ends and the simple outline of a picture or text box into LineEnd,
 * StrokeEnd and ShapeOutline values. Each function looks only at the element it is given and that
 * element's direct children.
 */
#include "docx_parse/drawingml/outline_reader.hpp"

#include <array>
#include <string>
#include <string_view>

#include "ooxml_drawingml/colors/drawing_color.hpp"

namespace docx_parse::drawingml {

LineEnd read_line_end(const XmlElement& end) {
    static constexpr std::array<std::string_view, 6> TYPES{"none",    "oval",    "arrow",
                                                           "stealth", "diamond", "triangle"};
    LineEnd out;
    const auto type = end.attribute_named("type");
    // Every name is compared, but at most one can equal the attribute, so the type is set at most
    // once. An unknown or missing `type` leaves the default untouched.
    for (std::string_view known : TYPES) {
        if (type == known) out.type = std::string(known);
    }
    out.width = copied_attribute(&end, "w");
    out.length = copied_attribute(&end, "len");
    return out;
}

StrokeEnd read_stroke_end(const XmlElement& end) {
    return {copied_attribute(&end, "type"), copied_attribute(&end, "w"),
            copied_attribute(&end, "len")};
}

std::optional<ShapeOutline> read_line_outline(const XmlElement* properties) {
    const XmlElement* line = child_named(properties, "a:ln");
    // A line with `a:noFill` gives no outline at all, rather than an outline without a colour.
    if (line == nullptr || line->child_named("a:noFill") != nullptr) return std::nullopt;
    ShapeOutline outline;
    outline.width = leading_number(line, "w");
    if (const XmlElement* solid = line->child_named("a:solidFill")) {
        outline.color = ooxml_drawingml::read_drawing_color(solid->children());
    }
    if (const XmlElement* dash = line->child_named("a:prstDash"))
        outline.style = copied_attribute(dash, "val");
    return outline;
}

}  // namespace docx_parse::drawingml
