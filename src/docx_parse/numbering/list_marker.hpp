#pragma once
// Resolving a paragraph's list membership against the numbering definitions,
// and the list marker it shows. No counting happens here: the marker keeps
// its %1..%9 template.

#include <optional>
#include <string>

#include "docx_parse/model/list_rendering.hpp"
#include "docx_parse/model/numbering.hpp"

namespace docx_parse {

// The effective level of an instance: its override first, then the abstract
// definition, following a numbering-style link once. A copy, never a view.
std::optional<ListLevel> find_numbering_level(const NumberingDefinitions& definitions,
                                              double num_id, double ilvl);

// Nothing for numId 0, a level that is not a whole number from 0 to 8, or a
// level the definitions do not give.
std::optional<ListRendering> render_list_marker(std::optional<double> num_id,
                                                std::optional<double> ilvl,
                                                const NumberingDefinitions& definitions);

// ascii, else hAnsi, each only when non-empty.
std::optional<std::string> marker_font_family(const TextFormatting& r_pr);

}  // namespace docx_parse
