/*
 * Computes where each bookmark start or end in a paragraph falls and writes the results as a
 * "bookmarks" array. A bookmark's offset is the summed length of the seeded pieces that come from
 * the content elements before it. Bookmarks are either found by scanning the paragraph's JSON
 * content for bookmarkStart and bookmarkEnd objects, or taken from the caller's placed list, where
 * each entry can carry a parsed record. `piece_counts` gives how many pieces each content element
 * produced, and pieces are consumed in that order, so both spans must line up with the content
 * indices.
 */
#include <algorithm>
#include <limits>
#include <vector>

#include "docx_edit/seed/paragraph_attribute_parts.hpp"
#include "docx_edit/seed/seed_numbers.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "platform/json/codec.hpp"
#include "platform/core/saturating.hpp"

namespace docx_edit::seed {

namespace {

// A bookmark's entry: its columns (a start's, when it has them), ID, kind,
// name (a start's) and offset, in key order.
JsonValue bookmark_entry(bool start, const JsonValue* col_first, const JsonValue* col_last,
                         JsonValue id, JsonValue name, std::uint32_t offset) {
    // An end gets only id, kind and offset. Column members are added only for a start that has
    // them, and a start's name is written even when it is null.
    JsonObject record;
    if (start) {
        if (col_first) record.append_sorted("colFirst", *col_first);
        if (col_last) record.append_sorted("colLast", *col_last);
    }
    record.append_sorted("id", std::move(id));
    record.append_sorted("kind", JsonValue(start ? "start" : "end"));
    if (start) record.append_sorted("name", std::move(name));
    record.append_sorted("offset", JsonValue(std::uint64_t{offset}));
    return JsonValue(std::move(record));
}

// With no parsed record, the JSON element is read directly: its kind comes from whether its type
// is bookmarkStart, and a missing id or name becomes null. Otherwise the record's variant decides
// the kind.
JsonValue bookmark_record(const PlacedBookmark& bookmark, std::uint32_t offset) {
    using platform::json::F64;
    if (!bookmark.record) {
        const JsonValue& element = *bookmark.element;
        return bookmark_entry(has_type(&element, "bookmarkStart"), member(element, "colFirst"),
                              member(element, "colLast"), copy_or_null(member(element, "id")),
                              copy_or_null(member(element, "name")), offset);
    }
    // The members the record's JSON form writes.
    if (const auto* end = std::get_if<docx_parse::BookmarkEnd>(&bookmark.record->value))
        return bookmark_entry(false, nullptr, nullptr, F64.to_value(end->id), JsonValue(), offset);
    // Any record that is not a BookmarkEnd is read as a BookmarkStart.
    const auto& start = platform::get_unboxed<docx_parse::BookmarkStart>(bookmark.record->value);
    // An absent column is passed on as a null pointer, so bookmark_entry leaves its key out
    // instead of writing null.
    const std::optional<JsonValue> col_first =
        start.colFirst ? std::optional(F64.to_value(*start.colFirst)) : std::nullopt;
    const std::optional<JsonValue> col_last =
        start.colLast ? std::optional(F64.to_value(*start.colLast)) : std::nullopt;
    return bookmark_entry(true, col_first ? &*col_first : nullptr,
                          col_last ? &*col_last : nullptr, F64.to_value(start.id),
                          JsonValue(start.name.view()), offset);
}

}  // namespace

// When the paragraph has a content array, the bookmarks found in it replace `given`, each tagged
// with its content index. Without content, `given` is used as passed. A paragraph that fails
// is_filled_object writes nothing.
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
                found.push_back(PlacedBookmark{i, &(*content)[i], nullptr});
        }
        // `given` now views `found`, which stays alive until the call below returns.
        given = found;
    }
    write_bookmark_positions(out, pieces, piece_counts, given);
}

void write_bookmark_positions(platform::json::Members& out, std::span<const SeedItem> pieces,
                              std::span<const std::uint32_t> piece_counts,
                              std::span<const PlacedBookmark> given) {
    // With no bookmarks, no "bookmarks" member is written at all.
    if (given.empty()) return;

    // A bookmark stands after the pieces of the elements before it; the
    // bookmarks themselves make none.
    std::uint32_t position = 0;
    // `cursor` indexes pieces and `next_element` indexes content elements. Both only move forward,
    // so a bookmark whose index is not past the previous one gets the previous position.
    std::size_t cursor = 0;
    std::size_t next_element = 0;
    platform::json::Array records;
    for (const PlacedBookmark& bookmark : given) {
        // Example: piece_counts {2,0,1} with piece lengths 3,4,5 and a bookmark at index 2.
        // Elements 0 and 1 are consumed, adding 3+4, so the bookmark's offset is 7.
        for (; next_element < bookmark.index; ++next_element) {
            // Elements beyond piece_counts add nothing, so later bookmarks keep the last position
            // reached.
            if (next_element >= piece_counts.size()) continue;
            const std::size_t count = piece_counts[next_element];
            // The bound on pieces.size() stops a count larger than the remaining pieces from
            // reading past the end. The sum saturates at the 32-bit maximum instead of wrapping.
            for (std::size_t k = 0; k < count && cursor + k < pieces.size(); ++k)
                position =
                    platform::saturating_add<std::uint32_t>(position, pieces[cursor + k].length);
            cursor += count;
        }
        records.push_back(bookmark_record(bookmark, position));
    }
    put_member(out, "bookmarks", JsonValue(std::move(records)));
}

}  // namespace docx_edit::seed
