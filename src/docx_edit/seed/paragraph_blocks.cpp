/*
 * Records each paragraph mark's block index under its story, storing a story name once per run of
 * consecutive marks. Lookup and equality regroup the flat list by story, so a story split by
 * another story's marks still reads as one list.
 */
#include "docx_edit/seed/paragraph_blocks.hpp"

#include <map>

namespace docx_edit::seed {

void ParagraphBlocks::add(std::string_view story, std::optional<std::uint32_t> block) {
    if (runs_.empty() || runs_.back() != story) runs_.emplace_back(story);
    marks_.push_back(Mark{static_cast<std::uint32_t>(runs_.size() - 1), block});
}

std::vector<std::optional<std::uint32_t>> ParagraphBlocks::at(std::string_view story) const {
    std::vector<std::optional<std::uint32_t>> out;
    for (const Mark& mark : marks_)
        if (runs_[mark.run] == story) out.push_back(mark.block);
    return out;
}

bool operator==(const ParagraphBlocks& a, const ParagraphBlocks& b) {
    using ByStory = std::map<std::string_view, std::vector<std::optional<std::uint32_t>>>;
    const auto by_story = [](const ParagraphBlocks& blocks) {
        ByStory out;
        for (const ParagraphBlocks::Mark& mark : blocks.marks_)
            out[blocks.runs_[mark.run]].push_back(mark.block);
        return out;
    };
    // The size check rejects unequal totals before either map is built.
    return a.marks_.size() == b.marks_.size() && by_story(a) == by_story(b);
}

}  // namespace docx_edit::seed
