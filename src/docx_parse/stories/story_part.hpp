#pragma once
// Locating a story part and the relationships it reads against.

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "docx_parse/model/raw_xml.hpp"
#include "docx_parse/xml/parse_budget.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "docx_parse/xml/zip_container.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// Package entries by stored name ignoring ASCII case, the first entry in
// archive order winning, as the linear search does. Readers that look up a
// part per relationship use it so a package with many relationships costs
// one pass over its entries, not one per relationship.
class PartIndex {
  public:
    explicit PartIndex(std::span<const PackageEntry> entries);
    const PackageEntry* find(std::string_view name) const;

  private:
    std::unordered_map<std::string, const PackageEntry*> by_folded_name_;
};

// The part's own relationships part ("{dir}/_rels/{file}.rels", found
// ignoring ASCII case) read under its stored name, or nothing when the
// package has none; the caller then uses the main part's relationships.
std::expected<std::optional<RelationshipMap>, DocxReadError> read_story_relationships(
    std::span<const PackageEntry> entries, std::string_view part_name, ParseBudget& budget);
std::expected<std::optional<RelationshipMap>, DocxReadError> read_story_relationships(
    const PartIndex& parts, std::string_view part_name, ParseBudget& budget);

// The root's namespace bindings and attributes that a writer would not
// supply itself, kept so a save can give them back.
std::vector<RawAttribute> custom_root_bindings_of(const platform::xml::XmlElement& root);

}  // namespace docx_parse
