/*
 * Splits the body's top-level blocks into consecutive section ranges, ending one just after each
 * paragraph that carries section properties.
 */
#include "docx_parse/post_read/section_ranges.hpp"

#include "docx_parse/model/paragraph.hpp"

namespace docx_parse {

std::vector<SectionRange> section_block_ranges(std::span<const BlockContent> blocks,
                                               std::size_t section_count) {
    const std::uint64_t n = blocks.size();
    std::vector<std::uint64_t> boundaries;
    for (std::uint64_t i = 0; i < n; ++i) {
        const Paragraph* paragraph = as_paragraph(blocks[i]);
        if (paragraph && paragraph->sectionProperties) boundaries.push_back(i + 1);
    }
    // For blocks P, P with section properties, table, P the boundaries are 2 then 4: two sections
    // get [0,2) and [2,4), a third the empty [4,4).
    if (boundaries.empty() || boundaries.back() != n) boundaries.push_back(n);

    std::vector<SectionRange> ranges;
    ranges.reserve(section_count);
    std::uint64_t start = 0;
    for (std::size_t k = 0; k < section_count; ++k) {
        const std::uint64_t end = k < boundaries.size() ? boundaries[k] : n;
        ranges.push_back({start, end});
        start = end;
    }
    return ranges;
}

}  // namespace docx_parse
