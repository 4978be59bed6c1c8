#include "docx_edit/seed/seed_item.hpp"

#include <algorithm>
#include <limits>

#include "platform/unicode/utf16_units.hpp"

namespace docx_edit::seed {

std::uint32_t utf16_units(std::string_view text) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(
        platform::unicode::utf16_length(text), std::numeric_limits<std::uint32_t>::max()));
}

SeedItem text_item(std::string text, RunMarks marks, std::optional<std::string> comment_id) {
    const std::uint32_t length = utf16_units(text);
    AttributeMap attributes = run_mark_attributes(marks);
    return SeedItem{std::move(marks), std::move(text), std::move(comment_id), std::move(attributes),
                    length};
}

SeedItem embed_item(std::string kind, AttributeMap record, RunMarks marks,
                    std::optional<std::string> comment_id, std::uint32_t length) {
    AttributeMap attributes = run_mark_attributes(marks);
    return SeedItem{std::move(marks),
                    platform::Boxed<EmbeddedRecord>(EmbeddedRecord{std::move(kind), std::move(record)}),
                    std::move(comment_id), std::move(attributes), length};
}

}  // namespace docx_edit::seed
