#pragma once
// One paragraph block written into its story: leading break items, its
// inline items, its paragraph mark with its identity, trailing break items,
// and what later passes need about it (paragraph records, anchors, break
// positions, move keys, the blocks of field results).

#include <set>
#include <string>

#include "docx_edit/seed/block_walk.hpp"
#include "docx_parse/model/paragraph.hpp"

namespace docx_edit::seed {

void seed_paragraph(SeedSession& session, BlockWalk& walk, std::size_t index, const std::string& id,
                    const JsonValue& block);
// The same for a paragraph read from its record; the items are the same.
void seed_record_paragraph(SeedSession& session, BlockWalk& walk, std::size_t index,
                           const std::string& id, const docx_parse::Paragraph& record);

// Adds a key for every move wrapper anywhere in the value: "ins" or "del",
// the stamp's ID, author and date, joined by U+0001.
void collect_move_keys(const JsonValue& value, std::set<std::string, std::less<>>& keys);

}  // namespace docx_edit::seed
