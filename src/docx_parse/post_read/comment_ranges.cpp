#include "docx_parse/post_read/comment_ranges.hpp"

#include <algorithm>
#include <unordered_set>

#include "docx_parse/model/block_walk.hpp"
#include "docx_parse/model/paragraph.hpp"

namespace docx_parse {
namespace {

// Ids are finite numbers read from the part; only the two zeros need
// folding for the set to compare them as one.
double id_key(double id) {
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
        if (std::none_of(content.begin(), content.end(), dangling)) return;
        std::erase_if(paragraph_make_mut(block)->content, dangling);
    });
}

}  // namespace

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
