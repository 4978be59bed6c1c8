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

// The document body with each section given its range; a section's own
// block list is released, since the range now says which blocks are its.
// A body without a section list comes back unchanged.
template <class DocumentBody>
DocumentBody assign_section_ranges(DocumentBody body) {
    if (!body.sections) return body;
    auto& sections = *body.sections;
    const std::vector<SectionRange> ranges = section_block_ranges(body.content, sections.size());
    for (std::size_t k = 0; k < sections.size(); ++k) {
        sections[k].contentStart = ranges[k].contentStart;
        sections[k].contentEnd = ranges[k].contentEnd;
        decltype(sections[k].content)().swap(sections[k].content);
    }
    return body;
}

}  // namespace docx_parse
