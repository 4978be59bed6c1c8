#pragma once
// The one road every drawing of a run takes into the model: VML rules and
// pictures, chart references, SmartArt graphics, shapes, groups and
// canvases, and pictures, tried in that order. Text boxes are left to the
// block reader.

#include <expected>
#include <vector>

#include "docx_parse/drawingml/drawing_read_context.hpp"
#include "docx_parse/model/run.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse::drawing {

// No item or one. Fails only for a chart target that climbs out of the
// package and for a SmartArt part that does not parse.
std::expected<RunContentList, DocxReadError> read_drawing(
    const platform::xml::XmlElement& element, const drawingml::DrawingReadContext& context);

}  // namespace docx_parse::drawing
