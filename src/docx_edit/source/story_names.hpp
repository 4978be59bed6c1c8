#pragma once
// The story-name grammar of the editing document, as seeding writes it:
// "body", "fn:" + id, "en:" + id, "comment:" + id, "hf:" + key; a table
// cell's sub-story appends ":t{n}:r{row}c{col}", a content control's
// ":sdt{n}", and sub-stories nest.

#include <optional>
#include <string_view>

namespace docx_edit::source {

// The owning story of a sub-story: the name cut at its first seeding
// suffix, looked for only past the story's prefix and the first character
// of its id, so that ids such as "t1" or "sdt2" stay whole.
std::string_view base_story_name(std::string_view story);

// A table cell's story without its row and column part: the table's own
// key ("body:t3:r12c4" gives "body:t3"); none for any other name.
std::optional<std::string_view> source_key_suffix(std::string_view story);

}  // namespace docx_edit::source
