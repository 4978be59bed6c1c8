#include "docx_layout/wire/image_block_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// Only "id" is required: an array must reach it ([[], 9]), after which it
// may stop anywhere.
constinit const json::RecordCodec<ImageBlockIn, 21> IMAGE_BLOCK_IN = json::record<ImageBlockIn>(
    "ImageBlockIn", json::field<&ImageBlockIn::sdt_groups>("sdtGroups", SDT_GROUP_IN).defaulted(),
    json::field<&ImageBlockIn::id>("id", json::JSON_VALUE),
    json::field<&ImageBlockIn::src>("src", json::STR).defaulted(),
    json::field<&ImageBlockIn::width>("width", json::F64).defaulted(),
    json::field<&ImageBlockIn::height>("height", json::F64).defaulted(),
    json::field<&ImageBlockIn::alt>("alt", json::STR).left_off(),
    json::field<&ImageBlockIn::shape_type>("shapeType", json::STR).left_off(),
    json::field<&ImageBlockIn::transform>("transform", json::STR).left_off(),
    json::field<&ImageBlockIn::opacity>("opacity", json::F64).left_off(),
    json::field<&ImageBlockIn::rotation_deg>("rotationDeg", json::F64).left_off(),
    json::field<&ImageBlockIn::flip_h>("flipH", json::BOOL).left_off(),
    json::field<&ImageBlockIn::flip_v>("flipV", json::BOOL).left_off(),
    json::field<&ImageBlockIn::rotation_bounds>("rotationBounds", ROTATION_BOUNDS_IN).left_off(),
    json::field<&ImageBlockIn::hlink_href>("hlinkHref", json::STR).left_off(),
    json::field<&ImageBlockIn::hlink_title>("hlinkTitle", json::STR).left_off(),
    json::field<&ImageBlockIn::decorative>("decorative", json::BOOL).left_off(),
    json::field<&ImageBlockIn::crop>("crop", CROP_IN).left_off(),
    json::field<&ImageBlockIn::effects>("effects", json::JSON_VALUE).defaulted(),
    json::field<&ImageBlockIn::outline>("outline", json::JSON_VALUE).left_off(),
    json::field<&ImageBlockIn::pm_start>("pmStart", json::I64).left_off(),
    json::field<&ImageBlockIn::pm_end>("pmEnd", json::I64).left_off());

}  // namespace docx_layout
