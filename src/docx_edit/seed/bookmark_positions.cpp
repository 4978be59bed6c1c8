#include <algorithm>
#include <limits>
#include <vector>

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
                              std::span<const std::uint32_t> piece_counts,
                              std::span<const PlacedBookmark> given) {
    if (!is_filled_object(&paragraph)) return;
    std::vector<PlacedBookmark> found;
    if (const auto* content = as_array(member(paragraph, "content"))) {
        for (std::size_t i = 0; i < content->size(); ++i) {
            const auto type = text_member(&(*content)[i], "type");
            if (type == "bookmarkEnd" || type == "bookmarkStart")
                found.push_back(PlacedBookmark{i, &(*content)[i]});
        }
        given = found;
    }
    if (given.empty()) return;

    // A bookmark stands after the pieces of the elements before it; the
    // bookmarks themselves make none.
    std::uint32_t position = 0;
    std::size_t cursor = 0;
    std::size_t next_element = 0;
    platform::json::Array records;
    for (const PlacedBookmark& bookmark : given) {
        for (; next_element < bookmark.index; ++next_element) {
            if (next_element >= piece_counts.size()) continue;
            const std::size_t count = piece_counts[next_element];
            for (std::size_t k = 0; k < count && cursor + k < pieces.size(); ++k)
                position =
                    platform::saturating_add<std::uint32_t>(position, pieces[cursor + k].length);
            cursor += count;
        }
        const bool start = has_type(bookmark.element, "bookmarkStart");
        records.push_back(bookmark_record(*bookmark.element, start, position));
    }
    put_member(out, "bookmarks", JsonValue(std::move(records)));
}

}  // namespace docx_edit::seed
