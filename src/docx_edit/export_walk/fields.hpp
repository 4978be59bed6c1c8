#pragma once
// A field as the export shows it: its type and instruction, never
// evaluated, and what the document last displayed as its cached result:
// nothing, inlines, or the blocks of a result that continues over the
// following paragraphs. Structured results are seeded as one paragraph
// into a pooled temporary document and projected as any paragraph is.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "docx_edit/export_walk/inline_projection.hpp"
#include "platform/json/value.hpp"

namespace docx_edit::walk {

FieldInline project_field(WalkState& state, StoryWalkContext& context,
                          const platform::crdt::ValueMap& attributes, const InlineShell& shell,
                          std::uint64_t depth);

// The first paragraph, heading or list item projected from the stored
// runs; `as_block` says whether it is exported as a block (counted against
// maxBlocks) or only for its inlines.
std::optional<Block> project_field_result(WalkState& state, StoryWalkContext& context,
                                          std::span<const platform::json::Value> runs,
                                          const Anchor& anchor, std::uint64_t depth, bool as_block);

// The anchor set on the inline or block and on everything nested in it.
void reanchor_inline(Inline& item, const Anchor& anchor);
void reanchor_block(Block& block, const Anchor& anchor);

}  // namespace docx_edit::walk
