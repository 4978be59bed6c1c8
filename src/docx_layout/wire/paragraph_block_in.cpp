#include "docx_layout/wire/paragraph_block_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// Only "id" is required: an array must reach it ([[], 7]), after which it
// may stop anywhere.
constinit const json::RecordCodec<ParagraphBlockIn, 7> PARAGRAPH_BLOCK_IN =
    json::record<ParagraphBlockIn>(
        "ParagraphBlockIn",
        json::field<&ParagraphBlockIn::sdt_groups>("sdtGroups", SDT_GROUP_IN).defaulted(),
        json::field<&ParagraphBlockIn::id>("id", json::JSON_VALUE),
        json::field<&ParagraphBlockIn::para_id>("paraId", json::STR).left_off(),
        json::field<&ParagraphBlockIn::runs>("runs", RUN_IN).defaulted(),
        json::field<&ParagraphBlockIn::attrs>("attrs", PARA_ATTRS_IN).left_off(),
        json::field<&ParagraphBlockIn::pm_start>("pmStart", json::I64).left_off(),
        json::field<&ParagraphBlockIn::pm_end>("pmEnd", json::I64).left_off());

}  // namespace docx_layout
