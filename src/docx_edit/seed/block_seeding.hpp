#pragma once
// The one walk through which every story gets its content: a story's block
// list becomes its items, each paragraph closed by its paragraph mark, each
// table one "table" record and each block content control one "blockSdt"
// record. Table cells and control contents become sub-stories of their own,
// seeded by the same walk and listed after their parent story.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "docx_edit/seed/block_source.hpp"
#include "docx_edit/seed/seed_session.hpp"

namespace docx_edit::seed {

struct SeedFlags {
    // Page and column breaks at the edges of a paragraph's visible content
    // become items of their own, their positions recorded.
    bool emit_break_items = false;
    // A story whose last block is a table or control gets a closing mark.
    bool close_with_paragraph = false;
    // The story's comment ranges are gathered after the walk.
    bool collect_item_ranges = false;
};

// Blocks numbered per class within one block list.
struct BlockCounters {
    std::uint64_t paragraphs = 0;
    std::uint64_t tables = 0;
    std::uint64_t others = 0;
};

// Seeds the blocks into a new story of that name (appended before any block
// is looked at); an empty list seeds one empty paragraph.
void seed_blocks(SeedSession& session, const std::string& story, BlockSource& blocks,
                 SeedFlags flags);
void seed_blocks(SeedSession& session, const std::string& story, std::span<const JsonValue> blocks,
                 SeedFlags flags);

// The block's ID in its story, advancing its class's counter; none for raw
// XML.
std::optional<std::string> block_id_of(std::string_view story, BlockCounters& counters,
                                       const BlockHead& block);

// The name of the first element of a raw XML text, "rawXml" when empty.
std::string raw_element_name(std::string_view xml);

}  // namespace docx_edit::seed
