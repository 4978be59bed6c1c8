#pragma once
// Tests over the model's block records that the seeding asks before it
// walks them, answered from the records where they can be and from the
// JSON form only where a block holds more than runs of text.

#include <span>

#include "docx_parse/model/block.hpp"

namespace docx_edit::seed {

// has_visible_content of the blocks' JSON form.
bool has_visible_blocks(std::span<const docx_parse::BlockContent> blocks);

}  // namespace docx_edit::seed
