#pragma once
// A paragraph's inline content seeded into the items that stand before its
// paragraph mark, with the element marks of markup the story cannot carry,
// the page and column breaks found on the way, and the paragraph mark's
// attributes.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "docx_edit/seed/json_access.hpp"
#include "docx_edit/seed/seed_context.hpp"
#include "docx_edit/seed/seed_item.hpp"
#include "docx_edit/seed/style_context.hpp"

namespace docx_edit::seed {

struct ElementMark {
    std::string name;
    std::size_t index = 0;  // the item it is, or the place before which it stands
    bool on_item = false;
};

struct InlineSeedResult {
    SeedItems items;
    std::vector<ElementMark> element_marks;
    std::vector<BreakRecord> break_records;
    AttributeMap paragraph_attributes;
    // The record seeding's run boundaries, kept short (seed_item.hpp).
    std::vector<RunBoundary> run_boundaries;
};

// The marks of an item other than "comment" and "hyperlink", each as its
// name and attributes text, sorted and joined by "|".
std::string marks_key(const SeedItem& item);
std::string marks_key(const RunMarks& marks);

// The texts of the items, a note reference counting as its note ID.
std::string items_text(std::span<const SeedItem> items);

InlineSeedResult seed_inline_content(const JsonValue& paragraph, const StyleContext& styles);

// Where a walk through one paragraph's content stands: the comment ranges
// open, in opening order, and the run boundaries kept so far (none once an
// element has ended them).
struct InlineWalkState {
    std::vector<std::string> open_comments;
    std::optional<std::vector<JsonValue>> boundaries{std::in_place};
};

// Seeds the paragraph's `index`th element from its JSON form, after the
// result's items; the caller counts the items it made.
void seed_inline_element(const JsonValue& element, std::size_t index, const JsonValue* base,
                         const StyleContext& styles, InlineWalkState& state,
                         InlineSeedResult& result);

// An element that makes its items alone, whatever stands around it but an
// open comment range: a field, an inline content control, an equation or a
// tracked change ("type" words).
bool is_self_contained_element(std::string_view type);
// Seeds such an element, the paragraph's `index`th, after the result's
// items: its items (a tracked change's in the comment given), its breaks
// and its element marks; the caller counts its items and ends the run
// boundaries.
void seed_self_contained_element(const JsonValue& element, std::size_t index,
                                 const JsonValue* base, const StyleContext& styles,
                                 const std::optional<std::string>& comment_id,
                                 InlineSeedResult& result);

}  // namespace docx_edit::seed
