#pragma once
// Visual effects of a shape or group: its effect list, its effect graph
// marker and the style's effect reference, as one flat list. Effects the
// model does not describe stay listed by name.

#include <optional>
#include <vector>

#include "docx_parse/drawingml/drawing_values.hpp"
#include "docx_parse/model/shape.hpp"

namespace docx_parse::drawingml {

// At most this many entries of one effect list are read.
inline constexpr std::size_t MAX_LISTED_EFFECTS = 64;

// Nothing rather than an empty list when no effect was found. Names are
// matched by local name, whatever the prefix.
std::optional<std::vector<ShapeEffect>> read_shape_effects(const XmlElement* properties,
                                                           const XmlElement* style);

}  // namespace docx_parse::drawingml
