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

// The instance of a numId; a later definition of an ID shadows earlier ones.
const NumberingInstance* find_numbering_instance(const NumberingDefinitions& definitions,
                                                 double num_id);

// The start an instance's override gives one of its levels. Every instance
// of an abstract list counts on the list's one counter, and this start
// restarts it once, at the instance's first paragraph at that level. Nothing
// when the instance has no such override or the list lacks the level.
std::optional<double> find_start_override(const NumberingDefinitions& definitions, double num_id,
                                          double ilvl);

// Nothing for numId 0, a level that is not a whole number from 0 to 8, or a
// level the definitions do not give.
std::optional<ListRendering> render_list_marker(std::optional<double> num_id,
                                                std::optional<double> ilvl,
                                                const NumberingDefinitions& definitions);

// ascii, else hAnsi, each only when non-empty.
std::optional<std::string> marker_font_family(const TextFormatting& r_pr);

}  // namespace docx_parse
