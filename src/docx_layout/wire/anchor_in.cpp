/*
 * Gives the JSON form of an anchor position and of a rotated picture's bounds, with the axis
 * record nested twice inside the position.
 */
#include "docx_layout/wire/anchor_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// Field order here fixes the array form's order, relativeTo then posOffset then align; every field
// is defaulted.
constinit const json::RecordCodec<AnchorAxisIn, 3> ANCHOR_AXIS_IN = json::record<AnchorAxisIn>(
    "AnchorAxisIn", json::field<&AnchorAxisIn::relative_to>("relativeTo", json::STR).defaulted(),
    json::field<&AnchorAxisIn::pos_offset>("posOffset", json::F64).defaulted(),
    json::field<&AnchorAxisIn::align>("align", json::STR).defaulted());

// Horizontal and vertical both go through ANCHOR_AXIS_IN, and the stacking height is read as an
// unsigned integer.
constinit const json::RecordCodec<AnchorPosIn, 3> ANCHOR_POS_IN = json::record<AnchorPosIn>(
    "AnchorPosIn", json::field<&AnchorPosIn::horizontal>("horizontal", ANCHOR_AXIS_IN).defaulted(),
    json::field<&AnchorPosIn::vertical>("vertical", ANCHOR_AXIS_IN).defaulted(),
    json::field<&AnchorPosIn::relative_height>("relativeHeight", json::U64).defaulted());

constinit const json::RecordCodec<RotationBoundsIn, 4> ROTATION_BOUNDS_IN =
    json::record<RotationBoundsIn>(
        "RotationBoundsIn", json::field<&RotationBoundsIn::width>("width", json::F64).defaulted(),
        json::field<&RotationBoundsIn::height>("height", json::F64).defaulted(),
        json::field<&RotationBoundsIn::offset_x>("offsetX", json::F64).defaulted(),
        json::field<&RotationBoundsIn::offset_y>("offsetY", json::F64).defaulted());

}  // namespace docx_layout
