/*
 * Defines the JSON codecs for blocks: a block content control record, and an untagged union that
 * tries paragraph, table, control and raw markup in turn. The two refer to each other, because the
 * control's content field uses BLOCK_CONTENT, which passes through the union that holds BLOCK_SDT.
 * BLOCK_CONTENT reads and writes a block by handing its value member to that union.
 */
#include "docx_parse/model_json/block_json.hpp"

#include "docx_parse/model/table.hpp"
#include "docx_parse/model_json/change_stamps_json.hpp"
#include "docx_parse/model_json/inline_json.hpp"
#include "docx_parse/model_json/paragraph_json.hpp"
#include "docx_parse/model_json/sdt_properties_json.hpp"
#include "docx_parse/model_json/shared_holders.hpp"
#include "docx_parse/model_json/table_json.hpp"

namespace docx_parse {

namespace json = platform::json;

namespace {

// The control's fixed "type" text, checked and written by the tag field below.
constexpr json::KindTextCodec BLOCK_SDT_KIND{BlockSdt::type};

}  // namespace

// Five fields. Wrappers and noContentElement are marked as extensions, while properties and
// content use the shared property and block codecs.
constinit const json::RecordCodec<BlockSdt, 5> BLOCK_SDT = json::record<BlockSdt>(
    "BlockSdt", json::tag_field<BlockSdt>("type", BLOCK_SDT_KIND),
    json::field<&BlockSdt::properties>("properties", SDT_PROPERTIES),
    json::field<&BlockSdt::content>("content", BLOCK_CONTENT),
    json::field<&BlockSdt::wrappers>("wrappers", WRAPPER_SPAN).extension(),
    json::field<&BlockSdt::noContentElement>("noContentElement", json::BOOL).extension());

// A control whose content is empty or only raw markup would also read as a
// paragraph, losing its properties; the paragraph gives way on its word.
constinit const BlockContentVariantCodec BLOCK_CONTENT_VARIANTS =
    json::untagged<BlockContentVariant>(
        "BlockContent", json::alt(Paragraph::type, PARAGRAPH).unless_tag("type", {BlockSdt::type}),
        json::alt(Table::type, TABLE), json::alt(BlockSdt::type, BLOCK_SDT),
        json::alt(RawInlineXml::type, RAW_INLINE_XML).when_tag("type", {RawInlineXml::type}));

// Reaches the variant through BlockContent::value, so the union codec works on the member rather
// than on the holder.
constinit const BlockContentCodec BLOCK_CONTENT =
    json::through_member<&BlockContent::value>(BLOCK_CONTENT_VARIANTS);

}  // namespace docx_parse
