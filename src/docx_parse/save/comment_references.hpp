#pragma once
// Comment anchors of the save's stories: a collector that lists, per
// paragraph, the comments whose ranges end there and the comments it
// references, and a remover that drops exactly the references a caller
// flagged. Both walk what the writers write: a run's items, a hyperlink's
// and a content control's children, a field's code runs and its result.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "docx_parse/model/block.hpp"

namespace docx_parse::save {

struct CommentReferenceRecord {
    std::vector<double> rangeEndIds;   // the paragraph's own "commentRangeEnd" marks
    std::vector<double> referenceIds;  // comment references with an id, in walk order
    std::optional<std::string> paraId;
    std::size_t storyIndex = 0;
    std::size_t blockIndex = 0;
    bool nested = false;  // inside a table cell or a block content control
};

// One record per paragraph of the block, appended in document order.
void collect_comment_references(const BlockContent& block, std::size_t story_index,
                                std::size_t block_index,
                                std::vector<CommentReferenceRecord>& records);

// One flag list per paragraph, indexed by the running paragraph ordinal; a
// list holds one flag per entry of the paragraph's `referenceIds`.
using CommentReferenceFlags = std::vector<std::vector<bool>>;

// Removes the flagged references of the block's paragraphs (and the runs
// the removal empties) and advances `ordinal` past them. A block with no
// flag set is neither changed nor copied.
void remove_flagged_comment_references(BlockContent& block, const CommentReferenceFlags& flags,
                                       std::size_t& ordinal);

std::size_t count_block_paragraphs(const BlockContent& block);

}  // namespace docx_parse::save
