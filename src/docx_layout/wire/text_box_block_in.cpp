#include "docx_layout/wire/text_box_block_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// Only "id" is required: an array must reach it ([[], 4]), after which it
// may stop anywhere.
constinit const json::RecordCodec<TextBoxBlockIn, 14> TEXT_BOX_BLOCK_IN =
    json::record<TextBoxBlockIn>(
        "TextBoxBlockIn",
        json::field<&TextBoxBlockIn::sdt_groups>("sdtGroups", SDT_GROUP_IN).defaulted(),
        json::field<&TextBoxBlockIn::id>("id", json::JSON_VALUE),
        json::field<&TextBoxBlockIn::fill_color>("fillColor", json::STR).left_off(),
        json::field<&TextBoxBlockIn::outline_width>("outlineWidth", json::F64).left_off(),
        json::field<&TextBoxBlockIn::outline_color>("outlineColor", json::STR).left_off(),
        json::field<&TextBoxBlockIn::outline_style>("outlineStyle", json::STR).left_off(),
        json::field<&TextBoxBlockIn::margins>("margins", TEXT_BOX_MARGINS_IN).left_off(),
        json::field<&TextBoxBlockIn::content>("content", PARAGRAPH_BLOCK_IN).defaulted(),
        json::field<&TextBoxBlockIn::display_mode>("displayMode", json::STR).left_off(),
        json::field<&TextBoxBlockIn::css_float>("cssFloat", json::STR).left_off(),
        json::field<&TextBoxBlockIn::wrap_type>("wrapType", json::STR).left_off(),
        json::field<&TextBoxBlockIn::position>("position", ANCHOR_POS_IN).left_off(),
        json::field<&TextBoxBlockIn::pm_start>("pmStart", json::I64).left_off(),
        json::field<&TextBoxBlockIn::pm_end>("pmEnd", json::I64).left_off());

}  // namespace docx_layout
