#pragma once
// The two builders of listed controls: an inline control with the controls
// nested in its content items, and a block control with everything the
// walk of its content story finds. Also the small readers the story walk
// uses around tables and tracked content items.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docx_edit/control_listing/listing_context.hpp"

namespace docx_edit::content_controls {

struct InlineControlRequest {
    std::string story;
    ControlOrigin origin;
    const ControlFields* fields = nullptr;  // the control's record, read in place
    bool tracked = false;
    std::string control_id;
    std::optional<StoryCategory> category;
    bool reported = false;
    const AncestorChain* ancestors = nullptr;
    std::uint32_t depth = 0;
    std::optional<std::string> identity;
    std::optional<std::string> source_para_id;
};

// Lists the control, then, depth first, the controls nested in it.
std::optional<ReadRefusal> inline_control_info(ListingContext& context,
                                               InlineControlRequest request);

struct BlockControlRequest {
    std::string story;  // the story that holds the record
    std::uint32_t offset = 0;
    const ControlFields* record = nullptr;
    bool tracked = false;
    std::optional<StoryCategory> category;
    bool reported = false;
    const AncestorChain* ancestors = nullptr;
    std::uint32_t depth = 0;
    std::optional<std::string> identity;  // the record's, in the editing document
};

// Lists the control, then walks its content story one level deeper. A
// record without a "story" text lists nothing.
std::optional<ReadRefusal> block_control_info(ListingContext& context,
                                              const BlockControlRequest& request);

// The "story" texts of a table record's cells, rows in order. The record is
// read in place: only its plain "rows" value is looked at.
std::vector<std::string> table_cell_stories(const platform::crdt::MapRef& table);
// The same texts handed to `visit` in place, until it returns false;
// returns whether it saw them all.
bool visit_table_cell_stories(const platform::crdt::MapRef& table,
                              const std::function<bool(const std::string&)>& visit);

// "body:t0" of "body:t0:r1c2"; nothing for a name that is no cell story.
std::optional<std::string> cell_table_key(std::string_view story);

// An item whose "attrs" hold an "ins" or "del" that is neither null nor
// undefined.
bool has_tracked_change(const platform::crdt::ValueMap& item);

}  // namespace docx_edit::content_controls
