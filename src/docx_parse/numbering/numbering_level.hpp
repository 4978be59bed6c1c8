#pragma once
// One list level (w:lvl) with its number format and tab stops. A level reads
// only the few run and paragraph properties a list marker uses.

#include <optional>
#include <string>

#include "docx_parse/model/numbering.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// Nothing when w:ilvl is missing or outside 0 to 8.
std::optional<ListLevel> read_numbering_level(const platform::xml::XmlElement& lvl);

// Nothing when the element gives no usable format; "custom" zero-padded
// decimal formats become decimalZero, decimalZero3, decimalZero4 or
// decimalZero5.
std::optional<std::string> read_number_format(const platform::xml::XmlElement* num_fmt);

std::optional<TabStop> read_level_tab_stop(const platform::xml::XmlElement& tab);

}  // namespace docx_parse
