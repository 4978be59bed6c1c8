#pragma once
// Lines: the arrow ends of a simple outline and of a full stroke, and the
// simple outline that pictures and text boxes take from their properties.

#include <optional>

#include "docx_parse/drawingml/drawing_values.hpp"
#include "docx_parse/model/full_paint.hpp"
#include "docx_parse/model/simple_paint.hpp"

namespace docx_parse::drawingml {

// `type` one of the six DrawingML end names, else "none"; `w` and `len`
// copied as written.
LineEnd read_line_end(const XmlElement& end);

// The three attributes copied exactly as written.
StrokeEnd read_stroke_end(const XmlElement& end);

// The first `a:ln` of `properties` as width, solid colour and preset dash;
// nothing without one, or when it holds `a:noFill`.
std::optional<ShapeOutline> read_line_outline(const XmlElement* properties);

}  // namespace docx_parse::drawingml
