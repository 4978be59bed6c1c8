#pragma once
// How a shape's text sits in it: the full body properties, and the compact
// text body that layout reads, with one stub per paragraph of a text box.

#include <optional>

#include "docx_parse/drawingml/drawing_values.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/shape.hpp"

namespace docx_parse::drawingml {

// Nothing exactly when there is no body-properties element.
std::optional<ShapeTextBodyProperties> read_body_properties(const XmlElement* body);

// The compact view of the properties (which may be absent) with one
// paragraph stub per direct `p` child of the text-box content; nothing when
// neither the properties nor the content exist.
std::optional<ShapeTextBody> read_text_body(
    const std::optional<ShapeTextBodyProperties>& properties, const XmlElement* content);

// An empty paragraph with empty formatting, whose JSON form is
// {"type": "paragraph", "formatting": {}, "content": []}.
BlockContent paragraph_stub();

}  // namespace docx_parse::drawingml
