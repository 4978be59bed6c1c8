#pragma once
// Ties each body section to its stretch of the body's top-level blocks.

#include <cstdint>
#include <span>
#include <vector>

#include "docx_parse/model/block.hpp"

namespace docx_parse {

struct SectionRange {
    std::uint64_t contentStart = 0;
    std::uint64_t contentEnd = 0;

    bool operator==(const SectionRange&) const = default;
};

// One range per section, in order. A section-closing paragraph ends a
// range just after itself; the last range always reaches the end of the
// body, and sections beyond the breaks get empty ranges there.
std::vector<SectionRange> section_block_ranges(std::span<const BlockContent> blocks,
                                               std::size_t section_count);

}  // namespace docx_parse
