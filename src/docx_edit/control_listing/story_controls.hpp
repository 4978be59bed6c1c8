#pragma once
// The story walk of the content-control listing: one story read from start
// to end, its inline controls listed at their paragraph's mark, its block
// controls and tables where they stand, tables through their cell stories
// one level deeper. Each story is walked once per listing.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "docx_edit/control_listing/listing_context.hpp"

namespace docx_edit::content_controls {

struct StoryWalkRequest {
    std::string story;
    std::optional<StoryCategory> category;
    bool reported = false;
    const AncestorChain* ancestors = nullptr;  // none: a story's top level
    std::uint32_t depth = 0;
    // Whether the caller reads the summary's texts, tracking and first
    // source paragraph ID (a block control's value); other walks skip them.
    bool reads_value = false;
};

std::expected<StoryWalkSummary, ReadRefusal> walk_story_controls(ListingContext& context,
                                                                 const StoryWalkRequest& request);

}  // namespace docx_edit::content_controls
