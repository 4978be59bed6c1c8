#pragma once
// Every chart part of a package, read once before the body so that each
// chart reference of a drawing is a lookup.

#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "docx_parse/model/chart_part.hpp"
#include "docx_parse/package_parts/media.hpp"
#include "docx_parse/xml/parse_limits.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// The package path of a chart: a stored name or a chart relationship's
// target, anchored under word/. A target that climbs above the package
// root is refused.
std::expected<std::string, DocxReadError> chart_part_path(std::string_view text);

// Never fails: a part that does not read, or holds no chart (chart colour
// and style parts have no plot area), is left out.
// Each part gets a budget of its own; only the XML event limit is shared
// among all chart parts.
ChartMap collect_chart_parts(std::span<const NamedPart> parts, const ParseLimits& limits);

}  // namespace docx_parse
