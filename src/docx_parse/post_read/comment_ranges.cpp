/*
 * Drops comment range items whose Id is not among the package's comments: the Ids go into one hash
 * set, each story's paragraphs are walked, and a paragraph is copied and filtered only after a
 * read-only check finds a dangling item. part_may_hold_comment_ranges lets a caller skip that walk
 * by searching the raw part bytes for the element name, testing sixteen positions at once where
 * SSE2 is available.
 */
#include "docx_parse/post_read/comment_ranges.hpp"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "docx_parse/model/block_walk.hpp"
#include "docx_parse/model/paragraph.hpp"

namespace docx_parse {
namespace {

// Ids are finite numbers read from the part; only the two zeros need
// folding for the set to compare them as one.
double id_key(double id) {
    // -0.0 == 0 holds, so -0 becomes +0.0 and the two are one key however the set hashes them.
    return id == 0 ? 0.0 : id;
}

using IdSet = std::unordered_set<double>;

IdSet id_set(const std::vector<double>& comment_ids) {
    IdSet known;
    for (double id : comment_ids) known.insert(id_key(id));
    return known;
}

void prune_with(std::vector<BlockContent>& blocks, const IdSet& known) {
    auto dangling = [&known](const ParagraphContent& item) {
        const auto* range = std::get_if<CommentRange>(&item.value);
        return range != nullptr && !known.contains(id_key(range->id));
    };
    walk_blocks_mut(blocks, [&dangling](BlockContent& block) {
        const Paragraph* paragraph = as_paragraph(block);
        if (!paragraph) return;
        const auto& content = paragraph->content;
        // The read-only check comes first so a shared paragraph with nothing to drop is never
        // copied.
        if (std::none_of(content.begin(), content.end(), dangling)) return;
        std::erase_if(paragraph_make_mut(block)->content, dangling);
    });
}

constexpr std::string_view COMMENT_RANGE_NAME = "commentRange";
// Where the rare pair "tR" lies in the name: found sixteen bytes at a time,
// it leaves few places to compare the whole name at.
constexpr std::size_t PAIR_AT = 6;

bool holds_comment_range_name(std::string_view bytes) {
    const std::size_t size = bytes.size();
    const std::size_t length = COMMENT_RANGE_NAME.size();
    if (size < length) return false;
    // Takes the offset of a 't' and checks that the twelve-byte name starts six bytes earlier and
    // fits; in "w:commentRangeStart" the 't' is at 8, so the compare starts at 2.
    auto name_at = [&](std::size_t pair) {
        return pair >= PAIR_AT && pair - PAIR_AT + length <= size &&
               std::memcmp(bytes.data() + pair - PAIR_AT, COMMENT_RANGE_NAME.data(), length) == 0;
    };
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i t = _mm_set1_epi8('t');
    const __m128i r = _mm_set1_epi8('R');
    // Bit i of the mask marks a 't' at at+i followed by 'R'; at + 17 <= size keeps the second
    // load, one byte later, inside the text.
    for (; at + 17 <= size; at += 16) {
        const __m128i first =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at));
        const __m128i second =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at + 1));
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(first, t), _mm_cmpeq_epi8(second, r))));
        while (mask != 0) {
            if (name_at(at + static_cast<std::size_t>(__builtin_ctz(mask)))) return true;
            // Clears the lowest bit just checked, so each candidate is compared once.
            mask &= mask - 1;
        }
    }
#endif
    // Resumes where the vector loop stopped: for 40 bytes the vector steps cover 't' positions 0
    // to 31 and this loop 32 to 38.
    for (; at + 1 < size; ++at) {
        if (bytes[at] == 't' && bytes[at + 1] == 'R' && name_at(at)) return true;
    }
    return false;
}

}  // namespace

bool part_may_hold_comment_ranges(std::string_view bytes) {
    // Any zero byte answers yes without a name search, as UTF-16 text would not show the name as
    // contiguous ASCII bytes.
    return bytes.find('\0') != std::string_view::npos || holds_comment_range_name(bytes);
}

std::vector<double> collect_comment_ids(const std::vector<Comment>& comments) {
    std::vector<double> ids;
    ids.reserve(comments.size());
    for (const Comment& comment : comments) ids.push_back(comment.id);
    return ids;
}

void prune_comment_ranges(std::vector<BlockContent>& blocks,
                          const std::vector<double>& comment_ids) {
    prune_with(blocks, id_set(comment_ids));
}

void prune_comment_ranges_in_stories(const PostReadStories& stories,
                                     const std::vector<double>& comment_ids) {
    // One set for every story: a package may hold many notes and many
    // comments at once.
    const IdSet known = id_set(comment_ids);
    if (stories.body) prune_with(*stories.body, known);
    // Null section entries are skipped.
    for (std::vector<BlockContent>* section : stories.sections) {
        if (section) prune_with(*section, known);
    }
    for (auto* entries : {stories.headers, stories.footers}) {
        if (!entries) continue;
        for (HeaderFooterEntry& entry : *entries) prune_with(entry.story.content, known);
    }
    for (auto* notes : {stories.footnotes, stories.endnotes, stories.footnote_separators,
                        stories.endnote_separators}) {
        if (!notes) continue;
        for (Note& note : *notes) prune_with(note.content, known);
    }
}

}  // namespace docx_parse
