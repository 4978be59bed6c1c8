/*
 * Reads the headers' watermark as a union tagged by "kind", with one record for text and one for a
 * picture. No unsupported_alt() is listed, so an unknown kind fails the read instead of falling
 * back. The text is the only defaulted member, so a missing text reads as an empty string. Every
 * other member of both records is left unset when its key is missing.
 */
#include "docx_layout/wire/watermark_in.hpp"

#include "docx_layout/wire/wire_tags.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

namespace json = platform::json;

namespace {

using TextMark = TextWatermarkIn;
constinit const json::RecordCodec<TextMark, 7> TEXT_WATERMARK_IN = json::record<TextMark>(
    "TextWatermarkIn", json::field<&TextMark::text>("text", json::STR).defaulted(),
    json::field<&TextMark::font>("font", json::STR).left_off(),
    json::field<&TextMark::color>("color", json::STR).left_off(),
    json::field<&TextMark::semitransparent>("semitransparent", json::BOOL).left_off(),
    json::field<&TextMark::layout>("layout", json::STR).left_off(),
    json::field<&TextMark::font_size>("fontSize", json::F64).left_off(),
    json::field<&TextMark::decorative>("decorative", json::BOOL).left_off());

using PictureMark = PictureWatermarkIn;
// Every member is left off, so {"kind":"picture"} alone reads as a picture watermark with nothing
// set.
constinit const json::RecordCodec<PictureMark, 7> PICTURE_WATERMARK_IN = json::record<PictureMark>(
    "PictureWatermarkIn", json::field<&PictureMark::data_url>("dataUrl", json::STR).left_off(),
    json::field<&PictureMark::rel_id>("relId", json::STR).left_off(),
    json::field<&PictureMark::scale>("scale", json::F64).left_off(),
    json::field<&PictureMark::washout>("washout", json::BOOL).left_off(),
    json::field<&PictureMark::width_emu>("widthEmu", json::F64).left_off(),
    json::field<&PictureMark::height_emu>("heightEmu", json::F64).left_off(),
    json::field<&PictureMark::decorative>("decorative", json::BOOL).left_off());

}  // namespace

// words_only() makes the tag match only as a string, so a numeric kind is refused.
constinit const json::UnionCodec<WatermarkIn, 2> WATERMARK_IN =
    json::tagged<WatermarkIn>("WatermarkIn", KIND_KEY, json::alt("text", TEXT_WATERMARK_IN),
                              json::alt("picture", PICTURE_WATERMARK_IN))
        .words_only();

}  // namespace docx_layout
