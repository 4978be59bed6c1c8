/*
 * Codec for ContentFrame: x, y, w and h are each coded through DISPLAY_NUMBER under their own
 * names, and all four are declared left_off.
 */
#include "docx_layout/display_list/content_frame.hpp"

namespace docx_layout {

namespace json = platform::json;

constinit const json::RecordCodec<ContentFrame, 4> CONTENT_FRAME = json::record<ContentFrame>(
    "ContentFrame", json::field<&ContentFrame::x>("x", DISPLAY_NUMBER).left_off(),
    json::field<&ContentFrame::y>("y", DISPLAY_NUMBER).left_off(),
    json::field<&ContentFrame::w>("w", DISPLAY_NUMBER).left_off(),
    json::field<&ContentFrame::h>("h", DISPLAY_NUMBER).left_off());

}  // namespace docx_layout
