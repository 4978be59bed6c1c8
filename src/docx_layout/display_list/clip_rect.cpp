/*
 * Codec for ClipRect: x, y, w and h are each read and written through DISPLAY_NUMBER under their
 * own names, and all four are declared left_off.
 */
#include "docx_layout/display_list/clip_rect.hpp"

namespace docx_layout {

namespace json = platform::json;

constinit const json::RecordCodec<ClipRect, 4> CLIP_RECT =
    json::record<ClipRect>("ClipRect", json::field<&ClipRect::x>("x", DISPLAY_NUMBER).left_off(),
                           json::field<&ClipRect::y>("y", DISPLAY_NUMBER).left_off(),
                           json::field<&ClipRect::w>("w", DISPLAY_NUMBER).left_off(),
                           json::field<&ClipRect::h>("h", DISPLAY_NUMBER).left_off());

}  // namespace docx_layout
