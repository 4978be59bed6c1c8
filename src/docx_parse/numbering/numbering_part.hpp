#pragma once
// The numbering part: abstract definitions first, then numbering instances,
// each in part order.

#include <expected>
#include <span>
#include <string_view>

#include "docx_parse/model/numbering.hpp"
#include "docx_parse/xml/parse_budget.hpp"
#include "docx_parse/xml/part_names.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// Every definition, level, instance and override spends one leaf value of
// the package budget; passing the limit is the only failure.
std::expected<NumberingDefinitions, DocxReadError> read_numbering_part(
    std::span<const platform::xml::XmlNode> nodes, ParseBudget& budget);

}  // namespace docx_parse
