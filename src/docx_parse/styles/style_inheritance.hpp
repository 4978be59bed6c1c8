#pragma once
// Lays every style over its basedOn ancestors, in place.

#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "docx_parse/model/styles.hpp"
#include "docx_parse/xml/parse_budget.hpp"
#include "docx_parse/xml/read_error.hpp"

namespace docx_parse {

// Styles are resolved in map order, so a later style's walk meets the
// already resolved versions of earlier ancestors. Cycles and missing parents
// end a chain quietly; a chain longer than the nestingDepth limit fails.
std::expected<void, DocxReadError> resolve_style_inheritance(StyleMap& styles,
                                                             const ParseBudget& budget,
                                                             std::string_view part_name);

// Base entries keep their order; derived types the base lacks follow.
std::optional<std::vector<TableStyleOverride>> merge_table_style_overrides(
    const std::optional<std::vector<TableStyleOverride>>& base,
    const std::optional<std::vector<TableStyleOverride>>& derived);
// The same merge in place.
void merge_table_style_overrides_into(
    std::optional<std::vector<TableStyleOverride>>& base,
    const std::optional<std::vector<TableStyleOverride>>& derived);

}  // namespace docx_parse
