/*
 * Reads a text box block from JSON. One record codec maps each camelCase key to its TextBoxBlock
 * member in struct order, reading the paragraphs through PARAGRAPH_BLOCK and the float position
 * through IMAGE_RUN_POSITION.
 */
#include "docx_layout/input/text_box_block.hpp"

namespace docx_layout {

namespace json = platform::json;

// No member is left off, so an array form gives all twenty-two positions. width is a plain double
// with no optional, unlike height, and the four distances, pmStart and pmEnd read as F64.
constinit const json::RecordCodec<TextBoxBlock, 22> TEXT_BOX_BLOCK = json::record<TextBoxBlock>(
    "TextBoxBlock", json::field<&TextBoxBlock::sdt_groups>("sdtGroups", SDT_GROUP),
    json::field<&TextBoxBlock::id>("id", BLOCK_ID),
    json::field<&TextBoxBlock::width>("width", json::F64),
    json::field<&TextBoxBlock::height>("height", json::F64),
    json::field<&TextBoxBlock::fill_color>("fillColor", json::STR),
    json::field<&TextBoxBlock::outline_width>("outlineWidth", json::F64),
    json::field<&TextBoxBlock::outline_color>("outlineColor", json::STR),
    json::field<&TextBoxBlock::outline_style>("outlineStyle", json::STR),
    json::field<&TextBoxBlock::margins>("margins", BOX_EDGES),
    json::field<&TextBoxBlock::content>("content", PARAGRAPH_BLOCK),
    json::field<&TextBoxBlock::display_mode>("displayMode", json::STR),
    json::field<&TextBoxBlock::css_float>("cssFloat", json::STR),
    json::field<&TextBoxBlock::wrap_type>("wrapType", json::STR),
    json::field<&TextBoxBlock::wrap_text>("wrapText", json::STR),
    json::field<&TextBoxBlock::anchor_target>("anchorTarget", json::STR),
    json::field<&TextBoxBlock::position>("position", IMAGE_RUN_POSITION),
    json::field<&TextBoxBlock::dist_top>("distTop", json::F64),
    json::field<&TextBoxBlock::dist_bottom>("distBottom", json::F64),
    json::field<&TextBoxBlock::dist_left>("distLeft", json::F64),
    json::field<&TextBoxBlock::dist_right>("distRight", json::F64),
    json::field<&TextBoxBlock::pm_start>("pmStart", json::F64),
    json::field<&TextBoxBlock::pm_end>("pmEnd", json::F64));

}  // namespace docx_layout
