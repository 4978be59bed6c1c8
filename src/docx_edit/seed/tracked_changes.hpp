#pragma once
// Tracked inline changes (insertions, deletions and moves) of the model's
// JSON form: their kind and stamp.

#include <optional>
#include <string>

#include "docx_edit/seed/json_access.hpp"
#include "docx_edit/seed/seed_context.hpp"
#include "docx_edit/seed/seed_item.hpp"
#include "docx_edit/seed/style_context.hpp"
#include "docx_parse/model/inline.hpp"

namespace docx_edit::seed {

// The items of a tracked change's content, each carrying the change's
// "insertion" or "deletion" mark after its own marks: its runs', its
// fields' (one item each, is_field_item_element) and its links'.
SeedItems tracked_change_items(const JsonValue& change, const JsonValue* base,
                               const StylesById& styles,
                               const std::optional<std::string>& comment_id);

// The mark a tracked change's items carry, from its kind and its stamp's
// members (null where absent).
RunMark tracked_change_mark(TrackedInlineKind kind, JsonValue id, JsonValue author,
                            JsonValue date);
// The same from the change's record.
RunMark tracked_change_mark(const docx_parse::TrackedInline& change);

// read_tracked_inline_info of the change's record.
TrackedInlineInfo tracked_inline_info(const docx_parse::TrackedInline& change);

// The key a move's two halves share: its side and its stamp's texts.
std::string move_key(const TrackedInlineInfo& info);

// A field of a tracked change's content that makes one item there: a
// simple field, or a complex field unless it holds no result and its end
// lies past the change (its begin and end in different wrappers), whose
// result, if any, stands outside the change.
bool is_field_item_element(const JsonValue& element);
bool makes_field_item(const docx_parse::ComplexField& field);

// The kind a tracked change's "type" names; nothing for another word.
std::optional<TrackedInlineKind> tracked_inline_kind(const JsonValue& item);

// The kind from "type" (anything unknown reads as a deletion) and the
// stamp's texts from "info": a non-empty text as is, a number as its
// attribute text, anything else absent.
TrackedInlineInfo read_tracked_inline_info(const JsonValue& change);

}  // namespace docx_edit::seed
