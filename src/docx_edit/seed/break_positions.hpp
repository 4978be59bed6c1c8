#pragma once
// Page and column breaks inside a paragraph's inline content. They make no
// item of their own, so each is recorded with the number of the paragraph's
// items before it, its kind, and where it stands (paragraph content, a
// content control or a field).

#include <cstdint>
#include <optional>
#include <vector>

#include "docx_edit/seed/declaration_order.hpp"
#include "docx_edit/seed/seed_context.hpp"
#include "docx_edit/seed/style_context.hpp"

namespace docx_edit::seed {

// "page" or "column" for a break object of those kinds.
std::optional<BreakKind> break_kind(const JsonValue& content);

// Appends the run's break records; returns the number of items the run
// makes.
std::uint64_t run_breaks(const JsonValue& run, std::uint64_t base, BreakPlace place,
                         const std::optional<TrackedInlineInfo>& revision,
                         const JsonTextMap& text_map, std::vector<BreakRecord>& out);

// Appends the break records of one inline node whose first item would be
// number `base` of the paragraph.
void collect_breaks(const JsonValue& node, std::uint64_t base, const StyleContext& styles,
                    const JsonTextMap& text_map, std::vector<BreakRecord>& out, bool outermost);

}  // namespace docx_edit::seed
