#pragma once
// A drawing's identity (title, description, decorative and hidden marks,
// stacking order) copied from its `wp:docPr`, `a:cNvPr`, `adec:decorative`
// and `wp:anchor` onto the finished shape and mirrored into its scene.

#include <string_view>

#include "docx_parse/drawingml/drawing_values.hpp"
#include "docx_parse/model/shape.hpp"

namespace docx_parse::drawingml {

// Titles and descriptions keep at most this many characters.
inline constexpr std::size_t MAX_IDENTITY_CHARS = 4096;

// The element itself when its name is exactly `qualified`, else the first
// such descendant, depth first, at most 64 levels below.
const XmlElement* find_by_qualified_name(const XmlElement& element, std::string_view qualified);

void apply_drawing_identity(Shape& shape, const XmlElement& drawing);

}  // namespace docx_parse::drawingml
