/*
 * Defines the codecs for a watermark that is either text or a picture. Each alternative is a
 * record with its own fields and the same "struct variant" prefix. WATERMARK_VARIANTS picks
 * between them by the "kind" tag, and WATERMARK applies that union to Watermark's value member.
 */
#include "docx_parse/model_json/watermark_json.hpp"

namespace docx_parse {

namespace json = platform::json;

using Text = TextWatermark;
constinit const json::RecordCodec<Text, 6> TEXT_WATERMARK =
    json::record<Text>("Watermark::Text", json::field<&Text::text>("text", json::STR),
                       json::field<&Text::font>("font", json::STR),
                       json::field<&Text::color>("color", json::STR),
                       json::field<&Text::semitransparent>("semitransparent", json::BOOL),
                       json::field<&Text::layout>("layout", json::STR),
                       json::field<&Text::fontSize>("fontSize", json::F64))
        .with_prefix("struct variant");

using Picture = PictureWatermark;
// widthEmu, heightEmu and scale are F64 numbers, and relId, mediaPath, contentType and dataUrl are
// texts.
constinit const json::RecordCodec<Picture, 8> PICTURE_WATERMARK =
    json::record<Picture>("Watermark::Picture", json::field<&Picture::relId>("relId", json::STR),
                          json::field<&Picture::mediaPath>("mediaPath", json::STR),
                          json::field<&Picture::contentType>("contentType", json::STR),
                          json::field<&Picture::dataUrl>("dataUrl", json::STR),
                          json::field<&Picture::scale>("scale", json::F64),
                          json::field<&Picture::washout>("washout", json::BOOL),
                          json::field<&Picture::widthEmu>("widthEmu", json::F64),
                          json::field<&Picture::heightEmu>("heightEmu", json::F64))
        .with_prefix("struct variant");

// The text alternative is listed before the picture one, in the same order as the WatermarkVariant
// alternatives, and the 2 in the type is that count.
constinit const json::UnionCodec<WatermarkVariant, 2> WATERMARK_VARIANTS =
    json::tagged<WatermarkVariant>("Watermark", "kind", json::alt("text", TEXT_WATERMARK),
                                   json::alt("picture", PICTURE_WATERMARK))
        .words_only();

constinit const json::MemberUnionCodec<&Watermark::value, json::UnionCodec<WatermarkVariant, 2>>
    WATERMARK = json::through_member<&Watermark::value>(WATERMARK_VARIANTS);

}  // namespace docx_parse
