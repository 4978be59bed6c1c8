#pragma once
// The one dispatch through which every embed of a paragraph becomes one
// inline: images, note and comment references, breaks, fields, inline
// content controls, and, for whatever the export does not describe, an
// unsupported inline naming the source element with its warning.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docx_edit/export_walk/inline_projection.hpp"

namespace docx_edit::walk {

// `items` are the positioned run items found at the embed's position (only
// inline content controls read them).
Inline project_inline_object(WalkState& state, StoryWalkContext& context, const std::string& kind,
                             const platform::crdt::ValueMap& attributes, InlineShell shell,
                             std::optional<std::string> offered_control_id,
                             std::vector<PositionedRunItem> items, std::uint64_t depth);

// Appends a projected object and charges its bytes; a field or a control
// charged its contents while they were projected.
void append_object(WalkState& state, std::vector<Inline>& inlines, Inline made);

// An unsupported inline with its unsupported-content warning.
Inline unsupported_inline(WalkState& state, const InlineShell& shell, std::string element,
                          std::optional<std::string> alt_text);

}  // namespace docx_edit::walk
