#pragma once
// Paragraph identifiers read and stamped directly on raw part text, so that
// no other byte of the part changes.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docx_parse/paragraph_identity/raw_tag_scanner.hpp"

namespace docx_parse {

inline constexpr std::string_view MARKUP_COMPATIBILITY_NAMESPACE =
    "http://schemas.openxmlformats.org/markup-compatibility/2006";

struct ParagraphIdSpan {
    std::optional<std::string> para_id;
    std::optional<std::string> container_id;  // w:id of the enclosing comment or note
    std::size_t tag_start = 0;
    std::size_t tag_end = 0;
    std::uint32_t ordinal = 0;
    bool operator==(const ParagraphIdSpan&) const = default;
};

// Every "w:p" start tag in document order; none when the text cannot be
// scanned.
std::optional<std::vector<ParagraphIdSpan>> scan_paragraph_ids(std::string_view text);

// Writes identifiers onto paragraphs addressed by ordinal, replacing an
// existing paraId value or inserting one; with `allow_root_changes` the root
// gains the w14 declaration and its mc:Ignorable entry where needed.
std::optional<std::string> stamp_paragraph_ids(
    std::string_view text, const std::map<std::uint32_t, std::string>& assignments,
    bool allow_root_changes);

// stamp_paragraph_ids over a whole part; the last pair of an ordinal wins.
std::optional<std::string> apply_paragraph_ids_to_part(
    std::string_view bytes, std::span<const std::pair<std::uint32_t, std::string>> ids);

// The value range of the tag's paraId attribute under the scopes in force.
std::optional<std::pair<std::size_t, std::size_t>> find_para_id_attribute(
    std::span<const XmlAttributeSpan> attributes, const NamespaceScopes& scopes);

// The five predefined entities and character references; none otherwise.
std::optional<std::string> decode_attribute_value(std::string_view raw);

}  // namespace docx_parse
