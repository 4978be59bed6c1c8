#pragma once
// Fresh paragraph identifiers that collide with nothing in the package and
// come out the same on every run for the same input.

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "docx_parse/xml/zip_container.hpp"

namespace docx_parse {

inline constexpr std::uint32_t MAX_PARAGRAPH_ID = 2147483646;

// An identifier in 1..MAX_PARAGRAPH_ID not in `used`, derived from the key;
// none when every value is used. The result is not added to `used`.
std::optional<std::uint32_t> derive_paragraph_id(std::string_view key,
                                                 const std::set<std::uint32_t>& used);

// Identifiers of every ".xml" entry (any ASCII case).
std::set<std::uint32_t> collect_used_paragraph_ids(std::span<const PackageEntry> entries);

// paraId and paraIdParent values of one part, up to its first XML fault.
std::set<std::uint32_t> collect_part_paragraph_ids(std::string_view bytes);

// The same values appended to `ids` in document order, repeats kept: callers
// uniting many parts sort once instead of growing a tree node by node.
void append_part_paragraph_ids(std::string_view bytes, std::vector<std::uint32_t>& ids);

}  // namespace docx_parse
