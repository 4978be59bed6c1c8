/*
 * Builds the JSON codec for one paragraph from the codecs of its parts.
 */
#include "docx_layout/input/paragraph_block.hpp"

namespace docx_layout {

namespace json = platform::json;

// Seven fields. Each run is read with RUN, in the order given, and the attributes are read with
// PARAGRAPH_ATTRS.
constinit const json::RecordCodec<ParagraphBlock, 7> PARAGRAPH_BLOCK = json::record<ParagraphBlock>(
    "ParagraphBlock", json::field<&ParagraphBlock::sdt_groups>("sdtGroups", SDT_GROUP),
    json::field<&ParagraphBlock::id>("id", BLOCK_ID),
    json::field<&ParagraphBlock::para_id>("paraId", json::STR),
    json::field<&ParagraphBlock::runs>("runs", RUN),
    json::field<&ParagraphBlock::attrs>("attrs", PARAGRAPH_ATTRS),
    json::field<&ParagraphBlock::pm_start>("pmStart", json::F64),
    json::field<&ParagraphBlock::pm_end>("pmEnd", json::F64));

}  // namespace docx_layout
