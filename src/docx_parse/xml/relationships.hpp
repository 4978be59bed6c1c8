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

// Relationship types come in two forms: transitional packages write them
// under one root, Strict packages under another, with the same last
// segment.
inline constexpr std::string_view TRANSITIONAL_RELATIONSHIP_ROOT =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
inline constexpr std::string_view STRICT_RELATIONSHIP_ROOT =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/";

// A kind of relationship this system follows, named by its transitional
// type. A type compares equal to a kind when it is that kind in either
// form, so no comparison of a read type can miss a Strict package's twin.
class RelationshipType {
  public:
    consteval explicit RelationshipType(std::string_view transitional)
        : transitional_(transitional) {
        if (!transitional.starts_with(TRANSITIONAL_RELATIONSHIP_ROOT))
            throw "a relationship type is named by its transitional form";
    }

    // The form the save writes for a relationship it adds.
    constexpr std::string_view transitional() const { return transitional_; }

    // Whether `type`, exactly as written, is this kind in either form.
    constexpr bool matches(std::string_view type) const {
        if (type == transitional_) return true;
        return type.starts_with(STRICT_RELATIONSHIP_ROOT) &&
               type.substr(STRICT_RELATIONSHIP_ROOT.size()) ==
                   transitional_.substr(TRANSITIONAL_RELATIONSHIP_ROOT.size());
    }

    friend constexpr bool operator==(const RelationshipType& kind, std::string_view type) {
        return kind.matches(type);
    }

  private:
    std::string_view transitional_;
};

inline constexpr RelationshipType OFFICE_DOCUMENT_RELATIONSHIP_TYPE{
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"};
inline constexpr RelationshipType HEADER_RELATIONSHIP_TYPE{
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header"};
inline constexpr RelationshipType FOOTER_RELATIONSHIP_TYPE{
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer"};
inline constexpr RelationshipType CHART_RELATIONSHIP_TYPE{
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart"};
inline constexpr RelationshipType HYPERLINK_RELATIONSHIP_TYPE{
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink"};
inline constexpr RelationshipType IMAGE_RELATIONSHIP_TYPE{
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image"};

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
