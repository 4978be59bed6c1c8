#pragma once
// One block of a story: a paragraph, a table, a block content control or
// preserved block markup. Calls itself for cells and controls, so nesting of
// any depth the reader admits is written by the same code.

#include "docx_parse/model/block.hpp"
#include "docx_parse/serializer/context.hpp"

namespace docx_parse::serializer {

WriteResult write_block(const BlockContent& block, SerializerContext& context);

WriteResult write_block_sdt(const BlockSdt& control, SerializerContext& context);

}  // namespace docx_parse::serializer
