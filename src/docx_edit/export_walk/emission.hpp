#pragma once
// Where every projected block ends: a block of a story gets its id and the
// ids of everything nested in it, is counted with the diagnostics raised
// while it was projected against maxBlocks and maxBytes, and is appended
// to its story or refused, which stops the walk. A nested block is only
// appended to its parent's list. In front of emission sits the routing of
// multi-paragraph field results: the paragraph holding such a field is
// held back until the paragraphs of its result have moved into it.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docx_edit/export_walk/story_context.hpp"
#include "docx_edit/structured/structured_content.hpp"

namespace docx_edit::walk {

struct WalkState;

struct ProjectedBlock {
    // The paragraph it was projected from, in the story's paragraph list.
    std::optional<std::size_t> source_paragraph;
    std::optional<Block> block;  // none when it only carries diagnostics
    std::vector<Diagnostic> diagnostics;
};

struct HeldBlock {
    std::optional<ProjectedBlock> held;
    std::vector<ProjectedBlock> queue;  // section breaks right after it
};

// A story walk's output: the story itself, or a parent's list.
struct EmissionTarget {
    std::vector<ProjectedBlock>* parent = nullptr;
    bool top_level = false;
    HeldBlock held;
};

// Appends, or for a top-level block gives ids, counts and commits it.
void emit_block(WalkState& state, EmissionTarget& target, ProjectedBlock record);
void assign_block_ids(Block& block, std::string id);
void assign_inline_ids(std::vector<Inline>& inlines, std::string_view parent_id);

// Hands a record on: into a held paragraph's field result, into the held
// slot, or to emission. `membership` is the current paragraph's.
void route_block(WalkState& state, const StoryWalkContext& context, EmissionTarget& target,
                 ProjectedBlock record, const std::optional<Membership>& membership);
// Emits the held record and its queue, emptying the slot.
void flush_held_block(WalkState& state, EmissionTarget& target);

}  // namespace docx_edit::walk
