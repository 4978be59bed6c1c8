#pragma once
// The one routine that turns a story into blocks: an exported story, a
// table cell's story or the paragraphs of a field's cached result. In
// story order: the block records before each paragraph, the paragraph as a
// paragraph, heading or list item (or unsupported when the revision view
// cannot show it), a section break after a body paragraph that ends a
// section, and the block records after the last paragraph.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "docx_edit/export_walk/emission.hpp"
#include "docx_edit/export_walk/list_markers.hpp"

namespace docx_edit::walk {

struct StoryWalkRequest {
    DocumentContext& document;
    std::string story;
    std::optional<std::string> source_part;
    // A nested call's enclosing anchor, used for every block when present.
    std::optional<Anchor> inherited_anchor;
    std::shared_ptr<const TemporarySource> temporary_source;
    std::uint64_t depth = 0;
    ListCounters& counters;
    bool top_level = false;
};

// A top-level call emits into the last story of the result and returns
// nothing; a nested call returns its blocks in order.
std::vector<ProjectedBlock> project_story_blocks(WalkState& state, const StoryWalkRequest& request);

}  // namespace docx_edit::walk
