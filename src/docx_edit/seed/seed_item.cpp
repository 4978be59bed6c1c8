/*
 * Builds seed items and manages their shared attribute maps. A SharedAttributes holds one map
 * through a shared pointer and copies it only when a holder sharing it asks to change it.
 * text_item and embed_item both derive an item's attributes from its run marks; a text's length is
 * its saturated UTF-16 count, and an embed's defaults to 1.
 */
#include "docx_edit/seed/seed_item.hpp"

#include <algorithm>
#include <limits>

#include "platform/unicode/utf16_units.hpp"

namespace docx_edit::seed {

SharedAttributes::SharedAttributes(AttributeMap map) {
    // An empty map stores no share, so get() returns the static empty map and empty() is true.
    if (!map.empty()) map_ = std::make_shared<AttributeMap>(std::move(map));
}

const AttributeMap& SharedAttributes::empty_map() {
    static const AttributeMap EMPTY;
    return EMPTY;
}

// Copy on write: allocates when there is no map, and copies when other holders share it. A sole
// holder changes its map in place.
AttributeMap& SharedAttributes::to_change() {
    if (!map_)
        map_ = std::make_shared<AttributeMap>();
    else if (map_.use_count() > 1)
        map_ = std::make_shared<AttributeMap>(*map_);
    return *map_;
}

std::uint32_t utf16_units(std::string_view text) {
    // Clamps at the uint32 maximum instead of wrapping on very long text.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(
        platform::unicode::utf16_length(text), std::numeric_limits<std::uint32_t>::max()));
}

SeedItem text_item(std::string text, RunMarks marks, std::optional<std::string> comment_id) {
    // The length is taken before the text is moved into the item.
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
