#pragma once
// Story parts gathered for the paragraph-ID allocator: each package part
// once, with the items its callers attached, in first-gathered order.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docx_parse/xml/zip_container.hpp"

namespace docx_edit::seed {

struct GatheredPart {
    using Item = std::pair<std::string, std::string>;
    std::string name;  // as the package stores it
    std::string text;  // valid UTF-8
    std::int32_t kind = 0;
    std::vector<Item> items;
};

// Kind numbers of the fixed parts.
inline constexpr std::int32_t FOOTNOTES_PART_KIND = 3;
inline constexpr std::int32_t ENDNOTES_PART_KIND = 4;
inline constexpr std::int32_t COMMENTS_PART_KIND = 5;

// Gathers the first entry named so, regardless of ASCII case; a missing or
// non-UTF-8 part gathers nothing and drops the item.
void find_part_entry(std::span<const docx_parse::PackageEntry> entries,
                     std::vector<GatheredPart>& parts, std::string_view name, std::int32_t kind,
                     std::optional<GatheredPart::Item> item);

}  // namespace docx_edit::seed
