#pragma once
// Visits every paragraph of a story for writing: top-level blocks, the
// cells of tables and the content of block content controls, in document
// order. Containers on the way are taken for writing (copied when shared),
// paragraphs are handed over as blocks so the visitor decides whether to
// copy them. Iterative: story nesting never reaches the call stack.

#include <functional>
#include <vector>

#include "docx_parse/model/block.hpp"

namespace docx_parse {

void for_each_paragraph_block(std::vector<BlockContent>& blocks,
                              const std::function<void(BlockContent&)>& visit);

}  // namespace docx_parse
