#pragma once
// Fills read from the children of a properties element (`spPr`, `grpSpPr`)
// or of a line (`a:ln`): the simple form a plain painter needs, and the
// full form that keeps gradient paths, patterns, pictures and the style's
// theme fill.

#include <optional>
#include <string>

#include "docx_parse/drawingml/drawing_values.hpp"
#include "docx_parse/model/full_paint.hpp"
#include "docx_parse/model/simple_paint.hpp"

namespace docx_parse::drawingml {

// A simple fill of that type with nothing else known.
ShapeFill fill_of_type(std::string type);

// "none", "solid" with its colour, or "gradient" without the gradient;
// nothing for no element, no children or no fill of those kinds. Children
// are matched by their exact "a:" names.
std::optional<ShapeFill> read_shape_fill(const XmlElement* properties);

// A gradient fill (`a:gradFill`) with its angle, type and stops.
ShapeFill read_gradient_fill(const XmlElement& gradient);

// The full fill of `properties`, else the style's fill reference. Children
// are matched by local name, whatever the prefix.
std::optional<ShapeFillPaint> read_fill_paint(const XmlElement* properties,
                                              const XmlElement* style);

// `l`, `t`, `r`, `b` in 100000ths as fractions, each within ±10.
RelativeRect read_relative_rect(const XmlElement& element);

}  // namespace docx_parse::drawingml
