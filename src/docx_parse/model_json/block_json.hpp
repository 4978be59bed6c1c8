#pragma once
// The JSON form of a block: a paragraph, a table, a block content control or
// kept raw markup, told apart by trying them in that order (their "type"
// texts are data, not tags). A block content control stays one even when
// its content would also read as a paragraph's: the paragraph gives way to
// the "type" the document reader gives controls.
//
// Text boxes keep their blocks as JSON values: serialize_block_values makes
// them, deserialize_block_value reads one back.

#include <cstddef>
#include <expected>
#include <vector>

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

// Each block's value-tree form, in order. The list is taken over and each
// block released once written, so a block no one else shares is freed early.
std::vector<platform::json::Value> serialize_block_values(std::vector<BlockContent> blocks);

// One block read back from its value-tree form, within the model's nesting
// budget for the parse limits the document was read under.
std::expected<BlockContent, platform::json::Error> deserialize_block_value(
    const platform::json::Value& value,
    std::size_t nesting_limit = model_json_nesting_limit(ParseLimits{}));

}  // namespace docx_parse
