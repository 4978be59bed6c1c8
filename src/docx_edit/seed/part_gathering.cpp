/*
 * Adds a package part to the gathered list at most once, finding its entry without regard to ASCII
 * case, and attaches the caller's item to the part wherever it was first gathered.
 */
#include "docx_edit/seed/part_gathering.hpp"

#include <algorithm>

#include "platform/core/ascii_case.hpp"
#include "platform/unicode/utf16_units.hpp"

namespace docx_edit::seed {

void find_part_entry(std::span<const docx_parse::PackageEntry> entries,
                     std::vector<GatheredPart>& parts, std::string_view name, std::int32_t kind,
                     std::optional<GatheredPart::Item> item) {
    const auto entry = std::ranges::find_if(entries, [name](const docx_parse::PackageEntry& e) {
        return platform::equals_ignoring_ascii_case(e.name, name);
    });
    if (entry == entries.end()) return;
    // The gathered list is searched by the package's own spelling, so two lookups that differ only
    // in case land on the same part.
    const auto gathered = std::ranges::find_if(
        parts, [&](const GatheredPart& part) { return part.name == entry->name; });
    if (gathered != parts.end()) {
        if (item) gathered->items.push_back(std::move(*item));
        return;
    }
    // Only a part not yet gathered is tested here; one already in the list passed this test when
    // it was added.
    if (!platform::unicode::is_valid_utf8(entry->data)) return;
    GatheredPart part{entry->name, entry->data, kind, {}};
    if (item) part.items.push_back(std::move(*item));
    parts.push_back(std::move(part));
}

}  // namespace docx_edit::seed
