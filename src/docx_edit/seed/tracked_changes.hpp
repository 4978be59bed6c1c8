#pragma once
// Tracked inline changes (insertions, deletions and moves) of the model's
// JSON form: their kind and stamp.

#include "docx_edit/seed/seed_context.hpp"

namespace docx_edit::seed {

// The kind from "type" (anything unknown reads as a deletion) and the
// stamp's texts from "info": a non-empty text as is, a number as its
// attribute text, anything else absent.
TrackedInlineInfo read_tracked_inline_info(const JsonValue& change);

}  // namespace docx_edit::seed
