/*
 * Turns DrawingML formatting elements into chart records. Text run properties come from defRPr or
 * rPr, outlines from ln, and fill colours are read and resolved by the drawing colour reader. Each
 * reader returns nothing for a missing element.
 */
#include "ooxml_drawingml/chart/parse/chart_formatting_reader.hpp"

#include <cmath>

#include "ooxml_drawingml/chart/scale/chart_colors.hpp"
#include "ooxml_drawingml/colors/drawing_color.hpp"
#include "platform/unicode/white_space.hpp"

namespace ooxml_drawingml::chart {

namespace {

bool sets_nothing(const ChartTextProperties& p) {
    return !p.font && !p.sizePt && !p.bold && !p.italic && !p.color && !p.spacingPt;
}

}  // namespace

std::optional<std::string> read_fill_color(std::span<const platform::xml::XmlNode> children) {
    return resolve_drawing_color(read_drawing_color(children));
}

ChartTextProperties read_run_properties(const XmlElement& properties) {
    ChartTextProperties out;
    // The font is the typeface of the first latin element at any depth, trimmed; a typeface of
    // only white space leaves it unset.
    if (const auto face = plain_attribute(find_descendant(&properties, "latin"), "typeface")) {
        out.font = chart_trimmed_text(*face);
    }
    // sz is in hundredths of a point: 1800 gives 18 pt. Zero or negative sizes are ignored.
    if (const auto size = parse_chart_number(plain_attribute(&properties, "sz"));
        size && *size > 0) {
        out.sizePt = *size / 100;
    }
    out.bold = chart_boolean_word(plain_attribute(&properties, "b"));
    out.italic = chart_boolean_word(plain_attribute(&properties, "i"));
    if (const XmlElement* fill = find_descendant(&properties, "solidFill")) {
        out.color = read_fill_color(fill->children());
    }
    // spc is also in hundredths of a point, kept only up to 400000 either way: -150 gives -1.5 pt,
    // and 400001 is dropped.
    if (const auto spacing = parse_chart_number(plain_attribute(&properties, "spc"));
        spacing && std::abs(*spacing) <= 400000) {
        out.spacingPt = *spacing / 100;
    }
    return out;
}

std::optional<ChartTextProperties> read_text_properties(const XmlElement* element) {
    if (element == nullptr) return std::nullopt;
    // A defRPr anywhere below wins; rPr is tried only when there is no defRPr at all.
    const XmlElement* properties = find_descendant(element, "defRPr");
    if (properties == nullptr) properties = find_descendant(element, "rPr");
    if (properties == nullptr) return std::nullopt;
    ChartTextProperties out = read_run_properties(*properties);
    if (sets_nothing(out)) return std::nullopt;
    return out;
}

std::optional<ChartLine> read_chart_line(const XmlElement* shape_properties) {
    const XmlElement* line = first_child(shape_properties, "ln");
    if (line == nullptr) return std::nullopt;
    ChartLine out;
    // The noFill flag, the colour and the width are read independently, so a line can carry all
    // three. The width stays in EMU as written.
    out.none = first_child(line, "noFill") != nullptr;
    if (const XmlElement* fill = first_child(line, "solidFill")) {
        out.color = read_fill_color(fill->children());
    }
    out.widthEmu = parse_chart_number(plain_attribute(line, "w"));
    return out;
}

std::optional<std::string> read_shape_fill_color(const XmlElement& parent) {
    // The search covers any depth, so the match is the first solidFill in document order below
    // spPr, and that may sit inside an ln element.
    const XmlElement* fill = find_descendant(first_child(&parent, "spPr"), "solidFill");
    if (fill == nullptr) return std::nullopt;
    return read_fill_color(fill->children());
}

}  // namespace ooxml_drawingml::chart
