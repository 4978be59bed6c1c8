/*
 * Turns a story-wide UTF-16 offset into a paragraph address by locating the paragraph marks among
 * the story's chunks; a range maps each of its ends on its own.
 */
#include "docx_edit/ops/text_address.hpp"

#include <algorithm>
#include <vector>

#include "docx_edit/ops/text_chunks.hpp"

namespace docx_edit {

std::expected<TextAddress, EditOpError> address_of_offset(std::string_view story,
                                                          const platform::crdt::TextRef& text,
                                                          std::uint32_t offset) {
    std::vector<const TextChunk*> marks;
    const std::vector<TextChunk> chunks = all_chunks(text);
    for (const TextChunk& chunk : chunks)
        if (chunk.is_paragraph_mark()) marks.push_back(&chunk);
    if (marks.empty()) return std::unexpected(EditOpError::StoryNotFound{std::string(story)});

    std::size_t k = 0;
    while (k + 1 < marks.size() && marks[k]->start < offset) ++k;
    const std::int64_t paragraph_end = marks[k]->start;
    const std::int64_t paragraph_start = k == 0 ? 0 : marks[k - 1]->start + 1;
    // Example: marks at 5 and 12, offset 9 gives paragraph 6 to 12, within 3; offset 20 clamps to
    // 12, within 6; offset 5 sits on the first mark, within 5.
    const std::int64_t clamped = std::min<std::int64_t>(paragraph_end, offset) - paragraph_start;
    const std::int64_t within =
        std::min(paragraph_end - paragraph_start, std::max<std::int64_t>(clamped, 0));

    TextAddress address{std::string(story), {}, static_cast<std::uint32_t>(within)};
    if (const auto* id = marks[k]->record->get_value("paraId"); id && id->as_string())
        address.para_id = *id->as_string();
    return address;
}

std::expected<std::pair<TextAddress, TextAddress>, EditOpError> address_range(
    std::string_view story, const platform::crdt::TextRef& text, const platform::crdt::Transaction&,
    std::uint32_t from, std::uint32_t to) {
    TextAddress start = TDX_TRY(address_of_offset(story, text, from));
    // Either end failing returns its error and no pair.
    TextAddress end = TDX_TRY(address_of_offset(story, text, to));
    return std::pair{std::move(start), std::move(end)};
}

}  // namespace docx_edit
