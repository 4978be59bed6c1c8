#include "docx_parse/stories/story_part.hpp"

#include "platform/xml/namespaces.hpp"

namespace docx_parse {

std::expected<std::optional<RelationshipMap>, DocxReadError> read_story_relationships(
    std::span<const PackageEntry> entries, std::string_view part_name, ParseBudget& budget) {
    const PackageEntry* rels = find_part_entry_ci(entries, relationships_part_path(part_name));
    if (rels == nullptr) return std::optional<RelationshipMap>{};
    auto map = read_relationships(rels->data, rels->name, budget);
    if (!map) return std::unexpected(std::move(map.error()));
    return std::optional<RelationshipMap>(std::move(*map));
}

std::vector<RawAttribute> custom_root_bindings_of(const platform::xml::XmlElement& root) {
    std::vector<RawAttribute> bindings;
    for (const auto& attribute : platform::xml::collect_custom_root_bindings(root.attributes())) {
        bindings.push_back({std::string(attribute.name), std::string(attribute.value)});
    }
    return bindings;
}

}  // namespace docx_parse
