#pragma once
// The block-level records between paragraphs (tables, block content
// controls, page and column breaks) turned into at most one block each and
// routed to emission, after the source content that waits for them; and
// the unsupported block for a record the export does not represent.

#include <cstdint>

#include "docx_edit/editing_doc/paragraph_index.hpp"
#include "docx_edit/export_walk/emission.hpp"
#include "docx_edit/export_walk/list_markers.hpp"

namespace docx_edit::walk {

// `table_number` is the story's running table count, read and advanced
// here.
void project_block_embed(WalkState& state, StoryWalkContext& context, const StorySpan& chunk,
                         std::uint64_t depth, ListCounters& counters, std::uint32_t& table_number,
                         EmissionTarget& target);

// Anchored at the paragraph holding the embed's offset, with its warning.
Block unsupported_block(WalkState& state, const StoryWalkContext& context, std::string kind,
                        std::uint32_t offset);

}  // namespace docx_edit::walk
