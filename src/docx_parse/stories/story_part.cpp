/*
 * Provides case-insensitive lookup of package entries and of a story part's relationships part,
 * and takes a root element's custom bindings so a save can carry them through. Both
 * read_story_relationships overloads share one reader and differ only in how the .rels entry is
 * found.
 */
#include "docx_parse/stories/story_part.hpp"

#include "docx_parse/xml/namespaces.hpp"
#include "platform/core/ascii_case.hpp"

namespace docx_parse {

PartIndex::PartIndex(std::span<const PackageEntry> entries) {
    by_folded_name_.reserve(entries.size());
    for (const PackageEntry& entry : entries) {
        // try_emplace leaves an existing key alone, so of two names that differ only in case, the
        // earlier entry wins.
        by_folded_name_.try_emplace(platform::ascii_lowercase(entry.name), &entry);
    }
}

const PackageEntry* PartIndex::find(std::string_view name) const {
    auto it = by_folded_name_.find(platform::ascii_lowercase(name));
    return it == by_folded_name_.end() ? nullptr : it->second;
}

namespace {

std::expected<std::optional<RelationshipMap>, DocxReadError> read_relationships_entry(
    const PackageEntry* rels, ParseBudget& budget) {
    // A missing .rels entry gives an empty optional rather than an error. A parse failure is
    // passed up unchanged.
    if (rels == nullptr) return std::optional<RelationshipMap>{};
    auto map = read_relationships(rels->data, rels->name, budget);
    if (!map) return std::unexpected(std::move(map.error()));
    return std::optional<RelationshipMap>(std::move(*map));
}

}  // namespace

std::expected<std::optional<RelationshipMap>, DocxReadError> read_story_relationships(
    std::span<const PackageEntry> entries, std::string_view part_name, ParseBudget& budget) {
    return read_relationships_entry(find_part_entry_ci(entries, relationships_part_path(part_name)),
                                    budget);
}

std::expected<std::optional<RelationshipMap>, DocxReadError> read_story_relationships(
    const PartIndex& parts, std::string_view part_name, ParseBudget& budget) {
    return read_relationships_entry(parts.find(relationships_part_path(part_name)), budget);
}

std::vector<RawAttribute> custom_root_bindings_of(const platform::xml::XmlElement& root) {
    std::vector<RawAttribute> bindings;
    for (const auto& attribute : collect_custom_root_bindings(root.attributes())) {
        // Names and values are copied into owned strings, so the returned list does not depend on
        // the element.
        bindings.push_back({std::string(attribute.name), std::string(attribute.value)});
    }
    return bindings;
}

}  // namespace docx_parse
