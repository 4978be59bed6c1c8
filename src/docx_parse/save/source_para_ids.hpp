#pragma once
// Source paragraph IDs applied to a story in the model's JSON value tree:
// wherever a paragraph of the story is nested, it is found by its source
// ordinal, and paragraphs kept inside preserved markup are numbered from
// their holder's own ordinal and stamped in the markup text.

#include <cstdint>
#include <map>
#include <string>

#include "platform/json/value.hpp"

namespace docx_parse::save {

using IdsByOrdinal = std::map<std::uint32_t, std::string>;

// Applies one part's assignments in place; cannot fail. A holder is an
// object whose "sourceOrdinal" is an unsigned integer: a "paragraph" takes
// its assigned ID as "paraId" and drops "repeatedParaId"; any other holder
// has the paragraphs of its "xml" and "verbatimXml" texts stamped. Markup
// that cannot be scanned or stamped stays as it is.
void apply_source_para_ids(platform::json::Value& value, const IdsByOrdinal& ids);

// The assignments for ordinals first up to, not including, end, re-keyed
// from first.
IdsByOrdinal rebase_para_id_range(const IdsByOrdinal& ids, std::uint32_t first, std::uint32_t end);

}  // namespace docx_parse::save
