#pragma once
// One block of a story: a paragraph, a table, a block content control or
// preserved block markup. Calls itself for cells and controls, so nesting of
// any depth the reader admits is written by the same code.

#include <span>
#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/serializer/context.hpp"

namespace docx_parse::serializer {

WriteResult write_block(const BlockContent& block, SerializerContext& context);

// The blocks of a list with the list's kept wrappers around them; a block
// `skipped` flags is left out, its wrappers are not.
WriteResult write_blocks(std::span<const BlockContent> blocks,
                         std::span<const WrapperSpan> wrappers, SerializerContext& context,
                         const std::vector<bool>* skipped = nullptr);

WriteResult write_block_sdt(const BlockSdt& control, SerializerContext& context);

}  // namespace docx_parse::serializer
