#pragma once
// A shape's paint from its `spPr` and, where `spPr` is silent, from the
// style's fill and line references: the simple fill and outline, and the
// full fill and stroke, kept only where they say more than the simple ones.

#include <optional>
#include <vector>

#include "docx_parse/drawingml/drawing_values.hpp"
#include "docx_parse/model/full_paint.hpp"
#include "docx_parse/model/simple_paint.hpp"

namespace docx_parse::drawingml {

struct ShapePaint {
    std::optional<ShapeFill> fill;
    std::optional<ShapeOutline> outline;
    std::optional<ShapeFillPaint> fillPaint;
    std::optional<ShapeStrokePaint> strokePaint;
};

ShapePaint read_shape_paint(const XmlElement* properties, const XmlElement* style);

// The `d` then `sp` of every `ds` child of a `custDash` whose two values
// both read within range.
std::vector<double> custom_dash_values(const XmlElement& dash);

}  // namespace docx_parse::drawingml
