#pragma once
// Package relationships and part paths. Targets are resolved without ever
// leaving the package root.

#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "docx_parse/xml/parse_budget.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "docx_parse/xml/zip_container.hpp"
#include "platform/core/string_hash.hpp"

namespace docx_parse {

enum class TargetMode : std::uint8_t { External, Internal };

struct Relationship {
    std::string id;
    std::string type;
    std::string target;
    std::optional<TargetMode> target_mode;
    bool operator==(const Relationship&) const = default;
};

// Insertion-ordered by first sighting of each Id, hashed lookup by Id.
class RelationshipMap {
  public:
    // Inserts, or replaces the values of an existing Id in its place.
    void insert(Relationship relationship);
    const Relationship* find(std::string_view id) const;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const std::vector<Relationship>& entries() const { return entries_; }

    bool operator==(const RelationshipMap& other) const { return entries_ == other.entries_; }

  private:
    std::vector<Relationship> entries_;
    platform::StringMap<std::size_t> index_;
};

inline constexpr std::string_view OFFICE_DOCUMENT_TYPE_TRANSITIONAL =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr std::string_view OFFICE_DOCUMENT_TYPE_STRICT =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument";

std::expected<RelationshipMap, DocxReadError> read_relationships(std::string_view bytes,
                                                                 std::string_view part_name,
                                                                 ParseBudget& budget);

// Where the main document part stands when the package does not say
// otherwise, and the name the save's part store gives it.
inline constexpr std::string_view DEFAULT_MAIN_DOCUMENT_PART = "word/document.xml";
// Its relationships part, the name the part store gives the main part's own.
inline constexpr std::string_view DEFAULT_MAIN_RELATIONSHIPS_PART = "word/_rels/document.xml.rels";

// The main document part's path; DEFAULT_MAIN_DOCUMENT_PART when the
// package does not say otherwise.
std::expected<std::string, DocxReadError> find_main_document_part(
    std::span<const PackageEntry> entries, ParseBudget& budget);

// A package path (possibly empty) for a relationship target, relative to the
// source part or to the part a relationships part belongs to.
std::expected<std::string, DocxReadError> resolve_part_target(std::string_view source_path,
                                                              std::string_view target);

// "word/document.xml" -> "word/_rels/document.xml.rels".
std::string relationships_part_path(std::string_view part_path);

// The first entry whose stored name equals `name` ignoring ASCII case.
const PackageEntry* find_part_entry_ci(std::span<const PackageEntry> entries,
                                       std::string_view name);

}  // namespace docx_parse
