#pragma once
// Text boxes: a `w:drawing` whose `wps:wsp` holds a `wps:txbx`. The box
// becomes a shape whose text body holds the box's blocks, and the shape
// takes the place of the drawing's placeholder in its run.

#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <vector>

#include "docx_parse/drawingml/drawing_values.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/shape.hpp"
#include "docx_parse/xml/read_error.hpp"

namespace docx_parse::drawingml {

// Reads the blocks of a `w:txbxContent` with the block reader's own state
// and budgets, one level deeper; the wrappers looked through go to
// `wrappers` as spans over the blocks.
using TextBoxContentReader = std::function<std::expected<std::vector<BlockContent>, DocxReadError>(
    const XmlElement& content, std::vector<WrapperSpan>& wrappers)>;

// The body properties of a text box's `wps:bodyPr`: as a shape's, but the
// flags are true for "1" only (never false), a rotation beyond the readers'
// magnitude bound is absent, and nothing is returned when no field is set.
std::optional<ShapeTextBodyProperties> read_text_box_body_properties(const XmlElement* body);

// The shape of a text box whose frame the frame reader makes nothing of:
// "textBox" with the frame's extent (0 when unusable), its `wp:docPr` id and
// name, an anchor's position and wrap, and the fill and outline of the box's
// `wps:spPr`.
Shape new_text_box_shape(const XmlElement& drawing);

// The first element named exactly `wps:wsp`, the element itself included,
// at most 64 levels down.
const XmlElement* find_wps_shape(const XmlElement& element);

// Nothing when the drawing is not a text box; the content reader's error
// when the box's blocks cannot be read.
std::expected<std::optional<Shape>, DocxReadError> read_text_box(
    const XmlElement& drawing, const TextBoxContentReader& read_content);

// Puts the shape where the drawing's placeholder stands in the run that
// the paragraph's content item `item_index` became (the last run when the
// index is past the end), keeping the placeholder's markup as the shape's
// save source. When there is no such run or placeholder the placeholder
// stays as it is, so the save still writes the box. Returns whether the
// shape was placed.
bool place_text_box(Paragraph& paragraph, std::size_t item_index, const XmlElement& drawing,
                    Shape shape);

}  // namespace docx_parse::drawingml
