#pragma once
// An inline content control: its facts from the "sdt" embed, and its own
// content items projected as paragraph text is (revision views, marks,
// links, tabs), nested embeds through the inline-object dispatch, and the
// run-level items found inside it put back at their positions.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docx_edit/export_walk/inline_projection.hpp"

namespace docx_edit::walk {

ContentControlInline project_inline_control(WalkState& state, StoryWalkContext& context,
                                            const platform::crdt::ValueMap& attributes,
                                            std::optional<std::string> offered_control_id,
                                            std::vector<PositionedRunItem> items,
                                            std::uint64_t depth);

}  // namespace docx_edit::walk
