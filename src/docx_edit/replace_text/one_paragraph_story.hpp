#pragma once
// The editing-document side of a paragraph rewrite: the story "body" that
// holds one paragraph, and the edit of its text.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docx_edit/editing_doc/editing_doc.hpp"
#include "docx_edit/errors/engine_error.hpp"
#include "docx_edit/ops/edit_context.hpp"
#include "docx_edit/ops/text_address.hpp"
#include "platform/core/expected.hpp"

namespace docx_edit {

inline constexpr std::string_view ONE_PARAGRAPH_STORY = "body";

// What the paragraph mark records of the paragraph's own properties.
struct MarkProperties {
    std::string style = "Normal";
    std::string alignment = "left";
};

// The old text without attributes, then one paragraph mark carrying the
// paragraph's ID, style and alignment; one transaction with the local
// origin.
std::expected<void, EngineError> build_one_paragraph_story(EditingDoc& doc,
                                                           std::string_view para_id,
                                                           const std::string& old_text,
                                                           const MarkProperties& mark);

struct StoryEdit {
    std::vector<std::string> revision_ids;
    std::pair<TextAddress, TextAddress> range;
};

// Replaces the paragraph's first `old_len` units by the text, in one
// transaction with the context's origin, tracked when the context asks.
std::expected<StoryEdit, EngineError> edit_story(EditingDoc& doc, const EditContext& context,
                                                 std::uint32_t old_len, std::string_view text);

}  // namespace docx_edit
