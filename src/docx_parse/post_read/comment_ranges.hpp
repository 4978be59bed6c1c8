#pragma once
// Comment range markers that name no comment of the package are dropped,
// so every range left in the model anchors a real comment.

#include <string_view>
#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/model/comment.hpp"
#include "docx_parse/post_read/story_lists.hpp"

namespace docx_parse {

// The Ids of the comments read, in comment order.
std::vector<double> collect_comment_ids(const std::vector<Comment>& comments);

// Removes from every paragraph of one story the comment range items whose
// Id is not in `comment_ids` (0 and -0 are one Id). A paragraph is copied
// only when something is removed from it; tables and block content
// controls on the way are taken for writing.
void prune_comment_ranges(std::vector<BlockContent>& blocks,
                          const std::vector<double>& comment_ids);

// Whether the stories read from a part with these bytes may hold comment
// range items: only elements named commentRangeStart or commentRangeEnd make
// them, and every encoding the reader takes writes those names as their
// ASCII bytes, save UTF-16, whose ASCII comes with zero bytes. A part
// without either need not be walked for ranges to drop.
bool part_may_hold_comment_ranges(std::string_view bytes);

// The body, each section's own list, headers, footers and all four note
// lists, in this order.
void prune_comment_ranges_in_stories(const PostReadStories& stories,
                                     const std::vector<double>& comment_ids);

}  // namespace docx_parse
