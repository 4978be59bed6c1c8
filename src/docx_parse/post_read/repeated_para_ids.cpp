#include "docx_parse/post_read/repeated_para_ids.hpp"

#include "docx_parse/content/paragraph_reader.hpp"
#include "docx_parse/model/block_walk.hpp"
#include "docx_parse/model/paragraph.hpp"

namespace docx_parse {

bool ParaIdSet::insert(std::uint32_t id) {
    if ((size_ + 1) * 2 > slots_.size()) grow();
    const std::uint32_t stored = id + 1;
    const std::size_t mask = slots_.size() - 1;
    // Fibonacci hashing spreads IDs written in sequence over the table.
    std::size_t at = static_cast<std::size_t>((stored * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (slots_[at] != 0) {
        if (slots_[at] == stored) return false;
        at = (at + 1) & mask;
    }
    slots_[at] = stored;
    ++size_;
    return true;
}

void ParaIdSet::grow() {
    std::vector<std::uint32_t> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, 0);
    size_ = 0;
    for (std::uint32_t stored : old)
        if (stored != 0) insert(stored - 1);
}

void mark_repeated_para_ids_in_blocks(std::vector<BlockContent>& blocks, ParaIdSet& seen) {
    walk_blocks_mut(blocks, [&seen](BlockContent& block) {
        const Paragraph* paragraph = as_paragraph(block);
        if (!paragraph || !paragraph->paraId) return;
        const auto value = parse_hex_para_id(*paragraph->paraId);
        if (!value) return;
        if (seen.insert(*value)) return;
        paragraph_make_mut(block)->repeatedParaId = true;
    });
}

void mark_repeated_para_ids(const PostReadStories& stories) {
    ParaIdSet seen;
    if (stories.body) mark_repeated_para_ids_in_blocks(*stories.body, seen);
    for (auto* entries : {stories.headers, stories.footers}) {
        if (!entries) continue;
        for (HeaderFooterEntry& entry : *entries) {
            mark_repeated_para_ids_in_blocks(entry.story.content, seen);
        }
    }
    for (auto* notes : {stories.footnotes, stories.endnotes, stories.footnote_separators,
                        stories.endnote_separators}) {
        if (!notes) continue;
        for (Note& note : *notes) mark_repeated_para_ids_in_blocks(note.content, seen);
    }
}

}  // namespace docx_parse
