#pragma once
// The JSON form of inline content: the nine kinds of inline node (run,
// hyperlink, bookmark start and end, simple and complex field, inline content
// control, math, kept raw markup), each carrying its own one-word "type", and
// the untagged union that tells them apart by trying them in that order.
// Every kind refuses another kind's word, so each alternative is guarded by
// its own and nested content costs one trial per level.

#include "docx_parse/model/inline.hpp"
#include "platform/json/record.hpp"
#include "platform/json/union.hpp"

namespace docx_parse {

using InlineNodeVariant = decltype(InlineNode::value);
using InlineNodeVariantCodec = platform::json::UnionCodec<InlineNodeVariant, 9>;
using InlineNodeCodec =
    platform::json::MemberUnionCodec<&InlineNode::value, InlineNodeVariantCodec>;

extern const platform::json::RecordCodec<ContentPosition, 1> CONTENT_POSITION;
extern const platform::json::RecordCodec<BookmarkStart, 7> BOOKMARK_START;
extern const platform::json::RecordCodec<BookmarkEnd, 4> BOOKMARK_END;
extern const platform::json::RecordCodec<Hyperlink, 12> HYPERLINK;
extern const platform::json::RecordCodec<InlineSdt, 4> INLINE_SDT;
extern const platform::json::RecordCodec<MathEquation, 4> MATH_EQUATION;
// Raw markup serves as an inline node and as a block.
extern const platform::json::RecordCodec<RawInlineXml, 3> RAW_INLINE_XML;
extern const InlineNodeVariantCodec INLINE_NODE_VARIANTS;
extern const InlineNodeCodec INLINE_NODE;

}  // namespace docx_parse
