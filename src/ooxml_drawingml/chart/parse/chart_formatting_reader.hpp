#pragma once
// Chart formatting read into the small chart records: text run properties,
// outlines, and the colour of a fill or of a shape's first solid fill.

#include <optional>
#include <span>
#include <string>

#include "ooxml_drawingml/chart/model/chart_records.hpp"
#include "ooxml_drawingml/chart/parse/chart_elements.hpp"

namespace ooxml_drawingml::chart {

// The first defRPr (else rPr) at or below the element; nothing when it sets
// no property.
std::optional<ChartTextProperties> read_text_properties(const XmlElement* element);
ChartTextProperties read_run_properties(const XmlElement& properties);

// The first `ln` child of a shape-properties element.
std::optional<ChartLine> read_chart_line(const XmlElement* shape_properties);

// The colour of the first solidFill below the first `spPr` child.
std::optional<std::string> read_shape_fill_color(const XmlElement& parent);

// The colour a colour-choice list gives, resolved.
std::optional<std::string> read_fill_color(std::span<const platform::xml::XmlNode> children);

}  // namespace ooxml_drawingml::chart
