/*
 * Declares the two alternative records, the union over WatermarkVariant, and WATERMARK, which
 * reaches that union through Watermark::value. The variant alias lists text first, the order the
 * union's alternatives follow.
 */
#pragma once
// The JSON form of a header's watermark, tagged by "kind".

#include "docx_parse/model/watermark.hpp"
#include "platform/json/record.hpp"
#include "platform/json/union.hpp"

namespace docx_parse {

using WatermarkVariant = std::variant<TextWatermark, PictureWatermark>;

extern const platform::json::RecordCodec<TextWatermark, 6> TEXT_WATERMARK;
extern const platform::json::RecordCodec<PictureWatermark, 8> PICTURE_WATERMARK;
extern const platform::json::UnionCodec<WatermarkVariant, 2> WATERMARK_VARIANTS;
extern const platform::json::MemberUnionCodec<&Watermark::value,
                                              platform::json::UnionCodec<WatermarkVariant, 2>>
    WATERMARK;

}  // namespace docx_parse
