#pragma once
// Dropping a long list of blocks, as closing a large document does.

#include <vector>

#include "docx_parse/model/block.hpp"

namespace docx_parse {

// Empties `blocks` front to back. A dropped model is cold: each paragraph's
// record, its content and its runs' content sit in memory not read since
// the read, and a plain walk waits for each of them in turn. This one asks
// for them a few blocks ahead, so the waits overlap.
void release_blocks(std::vector<BlockContent>& blocks) noexcept;

}  // namespace docx_parse
