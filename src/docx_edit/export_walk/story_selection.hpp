#pragma once
// Which stories an export holds, of which kind, in which order, and with
// which facts: the body, then headers, footers, footnotes and endnotes,
// then comments, each with its source part, note id, the sections using a
// header or footer, and a comment's author, date, parent, resolved flag,
// anchors and body. Also the export's opening diagnostics: what it leaves
// out and why.

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "docx_edit/export_walk/walk_state.hpp"
#include "docx_edit/seed/seed_package.hpp"

namespace docx_edit::walk {

// Where a story's content comes from: the story itself, or for a comment
// the body an edit wrote (values or a text), the parsed comment's blocks,
// or nothing known.
struct StoryBody {};
struct BodyValues {
    platform::crdt::Array values;
};
struct BodyText {
    std::string text;
};
struct BodyBlocks {
    seed::CommentBlocks blocks;
};
struct BodyAbsent {};
using CommentBody = std::variant<StoryBody, BodyValues, BodyText, BodyBlocks, BodyAbsent>;

struct StoryPlan {
    ExportStory story;
    CommentBody body;
};

// Fills the state's comment ids and pushes the opening diagnostics.
// A note id as a signed 64-bit decimal: an optional sign, digits only, in
// range; notes whose ids do not read so come before the numbered ones.
std::optional<std::int64_t> note_id_number(std::string_view id);

std::vector<StoryPlan> export_stories(WalkState& state, DocumentContext& document);

}  // namespace docx_edit::walk
