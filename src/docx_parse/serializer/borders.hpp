#pragma once
// Border sides and sets, shared by paragraph, page, table and cell borders.

#include <optional>
#include <string_view>

#include "docx_parse/model/borders.hpp"
#include "docx_parse/serializer/xml_writer.hpp"

namespace docx_parse::serializer {

// One side element (`w:top`, `w:left`, `w:between`, ...); nothing when absent.
void write_border(XmlWriter& writer, std::string_view side,
                  const std::optional<BorderSpec>& border);

// A table or cell border container: top, left, start, bottom, right, end,
// insideH, insideV, tl2br, tr2bl, each when present; nothing when no side is.
void write_borders(XmlWriter& writer, std::string_view name, const std::optional<Borders>& borders);

}  // namespace docx_parse::serializer
