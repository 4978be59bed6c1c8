#pragma once
// Marks every paragraph whose paragraph ID repeats one met earlier in
// reading order, so that the open can give it a fresh one.

#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/post_read/story_lists.hpp"
#include "docx_parse/xml/para_id.hpp"

namespace docx_parse {

// One story; `seen` carries over from the stories read before it. Tables
// and block content controls are entered, preserved markup is not.
void mark_repeated_para_ids_in_blocks(std::vector<BlockContent>& blocks, ParaIdSet& seen);

// Body, headers, footers, footnotes, endnotes, then the two separator
// lists, with one set for all of them. Section lists are not visited.
void mark_repeated_para_ids(const PostReadStories& stories);

}  // namespace docx_parse
