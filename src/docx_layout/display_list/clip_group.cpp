/*
 * Codec for ClipGroupMetadata: an id as text, a clip read through CLIP_RECT and an opacity as a
 * display number, with all three fields declared left_off.
 */
#include "docx_layout/display_list/clip_group.hpp"

namespace docx_layout {

namespace json = platform::json;
using Group = ClipGroupMetadata;

constinit const json::RecordCodec<Group, 3> CLIP_GROUP =
    json::record<Group>("ClipGroupMetadata", json::field<&Group::id>("id", json::STR).left_off(),
                        json::field<&Group::clip>("clip", CLIP_RECT).left_off(),
                        json::field<&Group::opacity>("opacity", DISPLAY_NUMBER).left_off());

}  // namespace docx_layout
