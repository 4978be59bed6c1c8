#pragma once
// The state of one block list's walk, shared by the block, paragraph and
// table seeding of that list.

#include <cstddef>
#include <map>
#include <string>

#include "docx_edit/seed/block_seeding.hpp"
#include "docx_edit/seed/block_source.hpp"

namespace docx_edit::seed {

struct BlockWalk {
    const std::string& story;
    std::size_t story_index;  // into the session's stories
    BlockSource& blocks;
    bool synthesized = false;  // the list stands in for an empty one
    SeedFlags flags;
    BlockCounters counters{};
    // Block index to the ID of a table that lies in a field's result.
    std::map<std::size_t, std::string> field_result_tables{};
};

}  // namespace docx_edit::seed
