#pragma once
// The JSON form of a paragraph (15 fields) and of its content items: an item
// is a tracked insertion, deletion or move, a move range's start or end, or
// a comment range's start or end when its "type" word says so, and an inline
// node otherwise. The word picks the reader outright, with no second try.

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model_json/inline_json.hpp"
#include "platform/json/name_codec.hpp"
#include "platform/json/record.hpp"
#include "platform/json/word_dispatch.hpp"

namespace docx_parse {

using ParagraphContentVariant = decltype(ParagraphContent::value);
using ParagraphContentVariantCodec =
    platform::json::WordDispatchCodec<ParagraphContentVariant, 13, InlineNodeVariant>;
using ParagraphContentCodec =
    platform::json::MemberUnionCodec<&ParagraphContent::value, ParagraphContentVariantCodec>;

extern const platform::json::NameCodec<TrackedInlineKind, 4> TRACKED_INLINE_KIND;
extern const platform::json::NameCodec<MoveRangeKind, 2> RANGE_START_KIND;
extern const platform::json::NameCodec<MoveRangeKind, 2> RANGE_END_KIND;
extern const platform::json::NameCodec<CommentRangeKind, 2> COMMENT_RANGE_KIND;
extern const platform::json::RecordCodec<TrackedInline, 5> TRACKED_INLINE;
extern const platform::json::RecordCodec<RangeStart, 4> RANGE_START;
extern const platform::json::RecordCodec<RangeEnd, 3> RANGE_END;
extern const platform::json::RecordCodec<CommentRange, 4> COMMENT_RANGE;
extern const ParagraphContentVariantCodec PARAGRAPH_CONTENT_VARIANTS;
extern const ParagraphContentCodec PARAGRAPH_CONTENT;
extern const platform::json::RecordCodec<Paragraph, 17> PARAGRAPH;
// The paragraph's JSON form without its "content": what a reader that takes
// the content from the record itself needs of the rest.
extern const platform::json::RecordCodec<Paragraph, 17> PARAGRAPH_WITHOUT_CONTENT;

}  // namespace docx_parse
