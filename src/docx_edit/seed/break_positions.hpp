#pragma once
// Page and column breaks inside a paragraph's inline content. They make no
// item of their own, so each is recorded with the number of the paragraph's
// items before it, its kind, and where it stands (paragraph content, a
// content control or a field).

#include <cstdint>
#include <optional>
#include <vector>

#include "docx_edit/seed/json_access.hpp"
#include "docx_edit/seed/seed_context.hpp"
#include "docx_edit/seed/style_context.hpp"

namespace docx_edit::seed {

struct ControlBreakPaths;

// "page" or "column" for a break object of those kinds.
std::optional<BreakKind> break_kind(const JsonValue& content);

// The break records of a run already seeded: `ends` holds, per element of
// its content, the number of its items up to and including that element.
void run_break_records(const JsonValue& run, const std::vector<std::size_t>& ends,
                       std::uint64_t base, BreakPlace place,
                       const std::optional<TrackedInlineInfo>& revision,
                       std::vector<BreakRecord>& out);

// Appends the break records of one inline node whose first item is number
// `base` of the paragraph. For an inline control standing in the paragraph
// itself, `control` gives the paths its own seeding measured.
void collect_breaks(const JsonValue& node, std::uint64_t base, const StyleContext& styles,
                    std::vector<BreakRecord>& out, const ControlBreakPaths* control);

}  // namespace docx_edit::seed
