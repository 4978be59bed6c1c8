#pragma once
// What block seeding gathers beside the story contents, for the passes that
// follow the write and for the structured export: anchored places with
// their later sticky positions, break positions, raw XML blocks, per-story
// block facts, table layouts and move keys.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "docx_edit/seed/paragraph_blocks.hpp"
#include "docx_edit/seed/seed_records.hpp"
#include "docx_parse/model/paragraph_item_kinds.hpp"
#include "platform/crdt/sticky.hpp"

namespace docx_edit::seed {

// The kind and stamp of a tracked inline change.
using docx_parse::TrackedInlineKind;
struct TrackedInlineInfo {
    std::optional<std::string> id;
    std::optional<std::string> author;
    std::optional<std::string> date;
    TrackedInlineKind kind = TrackedInlineKind::Deletion;
    friend bool operator==(const TrackedInlineInfo&, const TrackedInlineInfo&) = default;
};

enum class BreakKind : std::uint8_t { Page = 0, Column = 1 };
enum class BreakPlace : std::uint8_t { ParagraphContent = 0, ContentControl = 1, Field = 2 };

// A page or column break inside a paragraph's inline content.
struct BreakRecord {
    // Offsets within nested inline controls, outermost first.
    std::optional<std::vector<std::uint32_t>> control_path;
    std::optional<TrackedInlineInfo> revision;
    std::uint64_t position = 0;  // items of the paragraph before the break
    BreakKind break_kind = BreakKind::Page;
    BreakPlace place = BreakPlace::ParagraphContent;
    friend bool operator==(const BreakRecord&, const BreakRecord&) = default;
};

// A place in a story: its name, a UTF-16 offset, and the sticky position
// it resolves to once the story is written.
struct StoryPosition {
    std::optional<platform::crdt::StickyIndex> sticky;
    std::string story;
    std::uint32_t offset = 0;
};

// An emitted "pageBreak" or "columnBreak" item.
struct BreakPosition {
    StoryPosition position;
    std::string paragraph_id;
};

struct PositionedAnchor {
    std::uint8_t kind = 0;  // 0 element mark, 1 dropped leading break, 2 emitted break item
    std::optional<std::size_t> break_index;  // into break_positions, kind 2 only
    StoryPosition position;
    std::string paragraph_id;
    // An element name, or the break it stands for.
    std::variant<std::string, BreakRecord> subject;
    // The element is its item (an inline control), or the break lies in one.
    bool flag = false;
};

// A raw XML block of a story that has a path in its package part.
struct NestedRawBlock {
    std::string story;
    StoryPath path;  // the story's path and the block's index
    std::string xml;
    std::uint32_t ordinal = 0;  // among the raw blocks of the story
};

enum class VerticalMerge : std::uint8_t { None = 0, Restart = 1, Continue = 2 };
struct CellLayout {
    std::optional<std::string> story;
    std::uint32_t column = 0;
    std::uint32_t grid_span = 1;
    bool has_content = false;
    VerticalMerge vertical_merge = VerticalMerge::None;
};
struct RowLayout {
    std::vector<CellLayout> cells;
    std::uint32_t grid_before = 0;
    std::uint32_t grid_after = 0;
};
struct TableLayout {
    std::vector<RowLayout> rows;
    std::uint32_t grid_columns = 0;
};

// Indices of a story's anchors and break positions, in list order.
struct StoryPositionIndex {
    std::vector<std::size_t> anchors;
    std::vector<std::size_t> breaks;
};

struct SeedContext {
    std::vector<PositionedAnchor> anchors;
    std::vector<NestedRawBlock> raw_blocks;
    std::vector<BreakPosition> break_positions;
    // Story to the element names of its raw XML blocks, in block order.
    std::map<std::string, std::vector<std::string>, std::less<>> raw_block_names;
    // Story (holding raw XML) to each block's type; none for a raw block.
    std::map<std::string, std::vector<std::optional<std::string>>, std::less<>> block_types;
    std::map<std::string, TableLayout, std::less<>> table_layouts;  // by table block ID
    std::set<std::string, std::less<>> move_keys;
    std::map<std::string, StoryPositionIndex, std::less<>> position_index;
    std::set<std::size_t> referenced_break_positions;
    ParagraphBlocks paragraph_blocks;
};

}  // namespace docx_edit::seed
