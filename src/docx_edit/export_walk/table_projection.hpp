#pragma once
// A "table" record as a table block under the export's revision view: the
// grid read back from the package while the record still matches it, else
// built from the record's own spans; cells walked through their
// sub-stories one level deeper; tracked changes the view cannot show turn
// the whole table into an unsupported block. Also the walk of any nested
// sub-story, with the nesting limit.

#include <cstdint>
#include <string>
#include <vector>

#include "docx_edit/export_walk/list_markers.hpp"
#include "docx_edit/export_walk/story_context.hpp"
#include "docx_edit/export_walk/walk_state.hpp"
#include "platform/crdt/value.hpp"

namespace docx_edit::walk {

inline constexpr std::uint64_t MAX_NESTING_DEPTH = 32;

Block project_table(WalkState& state, StoryWalkContext& context,
                    const platform::crdt::ValueMap& record, const Anchor& table_anchor,
                    std::uint64_t depth, ListCounters& counters);

// The sub-story's blocks one level deeper; beyond the limit none, with a
// warning at `anchor`. The blocks' diagnostics join the pending ones.
std::vector<Block> project_nested_story(WalkState& state, StoryWalkContext& context,
                                        const std::string& story, std::uint64_t depth,
                                        ListCounters& counters, const Anchor& anchor);

// "colspan" and "rowspan" of a cell's "tcPr", 1 to 65535; "gridBefore" and
// "gridAfter" of a row's original formatting, 0 to 65535. Numbers, big
// integers and texts that read whole as numbers count, truncated.
std::uint32_t cell_span(const platform::crdt::ValueMap& cell, std::string_view key);
std::uint32_t grid_count(const platform::crdt::ValueMap* formatting, std::string_view key);

// Whether a tracked property change under `change_key` differs from the
// properties as read in one of `keys`.
bool tracked_change_alters(const platform::crdt::ValueMap& properties, std::string_view change_key,
                           std::initializer_list<std::string_view> keys);

}  // namespace docx_edit::walk
