#pragma once
// The JSON form of a block: a paragraph, a table, a block content control or
// kept raw markup, told apart by trying them in that order (their "type"
// texts are data, not tags). A block content control stays one even when
// its content would also read as a paragraph's: the paragraph gives way to
// the "type" the document reader gives controls.

#include "docx_parse/model/block.hpp"
#include "docx_parse/model_json/model_nesting.hpp"
#include "platform/json/record.hpp"
#include "platform/json/union.hpp"

namespace docx_parse {

using BlockContentVariant = decltype(BlockContent::value);
using BlockContentVariantCodec = platform::json::UnionCodec<BlockContentVariant, 4>;
using BlockContentCodec =
    platform::json::MemberUnionCodec<&BlockContent::value, BlockContentVariantCodec>;

extern const platform::json::RecordCodec<BlockSdt, 5> BLOCK_SDT;
extern const BlockContentVariantCodec BLOCK_CONTENT_VARIANTS;
extern const BlockContentCodec BLOCK_CONTENT;

}  // namespace docx_parse
