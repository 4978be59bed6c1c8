#pragma once
// One DrawingML shape element (`wps:wsp`, `a:sp`, `a:cxnSp`) read into a
// `Shape`: identity, size, rotation and flips, outline geometry, paint,
// effects and text body. Frames and groups add their facts afterwards.

#include "docx_parse/drawingml/drawing_values.hpp"
#include "docx_parse/model/shape.hpp"

namespace docx_parse::drawingml {

// At most this many `gd` of a preset's adjust list become adjust values.
inline constexpr std::size_t MAX_ADJUST_VALUES = 512;

// Never fails; what is missing stays absent.
Shape read_shape(const XmlElement& shape);

}  // namespace docx_parse::drawingml
