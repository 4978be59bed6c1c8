#pragma once
// Border sides and sets. Widths stay in eighths of a point and spacing in
// points, as written.

#include <optional>

#include "docx_parse/model/borders.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// Absent exactly when there is no element.
std::optional<BorderSpec> read_border_spec(const platform::xml::XmlElement* side);

// A `tblBorders` or `tcBorders`: the ten table sides (never between or
// bar); absent when none of them is there.
std::optional<Borders> read_border_set(const platform::xml::XmlElement* container);

}  // namespace docx_parse
