#pragma once
// The places the seed measured (story name and UTF-16 offset) turned into
// sticky positions of the written story texts, and indexed per story.

#include "docx_edit/seed/seed_context.hpp"
#include "platform/crdt/doc.hpp"

namespace docx_edit::seed {

// `stories` is the editing document's stories root, after the seeded
// stories were written. A missing story, or an offset at or past its end,
// resolves to none.
void resolve_story_positions(SeedContext& context, const platform::crdt::MapRef& stories);

}  // namespace docx_edit::seed
