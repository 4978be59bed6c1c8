#pragma once
// Locating a story part and the relationships it reads against.

#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "docx_parse/model/raw_xml.hpp"
#include "docx_parse/xml/parse_budget.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "docx_parse/xml/zip_container.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// The part's own relationships part ("{dir}/_rels/{file}.rels", found
// ignoring ASCII case) read under its stored name, or nothing when the
// package has none; the caller then uses the main part's relationships.
std::expected<std::optional<RelationshipMap>, DocxReadError> read_story_relationships(
    std::span<const PackageEntry> entries, std::string_view part_name, ParseBudget& budget);

// The root's namespace bindings and attributes that a writer would not
// supply itself, kept so a save can give them back.
std::vector<RawAttribute> custom_root_bindings_of(const platform::xml::XmlElement& root);

}  // namespace docx_parse
