#include <algorithm>
#include <limits>

#include "docx_edit/seed/paragraph_attribute_parts.hpp"
#include "docx_edit/seed/seed_numbers.hpp"
#include "platform/core/saturating.hpp"

namespace docx_edit::seed {

namespace {

JsonValue bookmark_record(const JsonValue& element, bool start, std::uint32_t offset) {
    JsonObject record;
    if (start) {
        if (const JsonValue* v = member(element, "colFirst")) record.append_sorted("colFirst", *v);
        if (const JsonValue* v = member(element, "colLast")) record.append_sorted("colLast", *v);
    }
    record.append_sorted("id", copy_or_null(member(element, "id")));
    record.append_sorted("kind", JsonValue(start ? "start" : "end"));
    if (start) record.append_sorted("name", copy_or_null(member(element, "name")));
    record.append_sorted("offset", JsonValue(std::uint64_t{offset}));
    return JsonValue(std::move(record));
}

}  // namespace

void write_bookmark_positions(platform::json::Members& out, const JsonValue& paragraph,
                              std::span<const SeedItem> pieces,
                              std::span<const std::uint32_t> piece_counts) {
    if (!is_filled_object(&paragraph)) return;
    const auto* content = as_array(member(paragraph, "content"));
    if (!content || content->empty()) return;

    std::uint32_t position = 0;
    std::size_t cursor = 0;
    platform::json::Array records;
    for (std::size_t i = 0; i < content->size(); ++i) {
        const JsonValue& element = (*content)[i];
        const auto type = text_member(&element, "type");
        if (type == "bookmarkEnd" || type == "bookmarkStart") {
            records.push_back(bookmark_record(element, type == "bookmarkStart", position));
            continue;
        }
        if (i >= piece_counts.size()) continue;
        const std::size_t count = piece_counts[i];
        for (std::size_t k = 0; k < count && cursor + k < pieces.size(); ++k)
            position = platform::saturating_add<std::uint32_t>(position, pieces[cursor + k].length);
        cursor += count;
    }
    if (!records.empty()) put_member(out, "bookmarks", JsonValue(std::move(records)));
}

}  // namespace docx_edit::seed
