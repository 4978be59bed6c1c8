#include "docx_layout/wire/image_run_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// The assembly also writes the picture's distances, wrap sides and polygon,
// overlap and cell flags and effect extent, which placement has used up by
// now; they are skipped like any unknown key.
constinit const json::RecordCodec<ImageRunIn, 32> IMAGE_RUN_IN = json::record<ImageRunIn>(
    "ImageRunIn", json::field<&ImageRunIn::src>("src", json::STR).defaulted(),
    json::field<&ImageRunIn::width>("width", json::F64).defaulted(),
    json::field<&ImageRunIn::height>("height", json::F64).defaulted(),
    json::field<&ImageRunIn::alt>("alt", json::STR).left_off(),
    json::field<&ImageRunIn::shape_type>("shapeType", json::STR).left_off(),
    json::field<&ImageRunIn::transform>("transform", json::STR).left_off(),
    json::field<&ImageRunIn::wrap_type>("wrapType", json::STR).left_off(),
    json::field<&ImageRunIn::display_mode>("displayMode", json::STR).left_off(),
    json::field<&ImageRunIn::css_float>("cssFloat", json::STR).left_off(),
    json::field<&ImageRunIn::position>("position", ANCHOR_POS_IN).left_off(),
    json::field<&ImageRunIn::crop_top>("cropTop", json::F64).left_off(),
    json::field<&ImageRunIn::crop_right>("cropRight", json::F64).left_off(),
    json::field<&ImageRunIn::crop_bottom>("cropBottom", json::F64).left_off(),
    json::field<&ImageRunIn::crop_left>("cropLeft", json::F64).left_off(),
    json::field<&ImageRunIn::opacity>("opacity", json::F64).left_off(),
    json::field<&ImageRunIn::rotation_deg>("rotationDeg", json::F64).left_off(),
    json::field<&ImageRunIn::flip_h>("flipH", json::BOOL).left_off(),
    json::field<&ImageRunIn::flip_v>("flipV", json::BOOL).left_off(),
    json::field<&ImageRunIn::rotation_bounds>("rotationBounds", ROTATION_BOUNDS_IN).left_off(),
    json::field<&ImageRunIn::effects>("effects", json::JSON_VALUE).defaulted(),
    json::field<&ImageRunIn::outline>("outline", json::JSON_VALUE).left_off(),
    json::field<&ImageRunIn::decorative>("decorative", json::BOOL).left_off(),
    json::field<&ImageRunIn::hyperlink>("hyperlink", HYPERLINK_IN).left_off(),
    json::field<&ImageRunIn::inline_shape>("inlineShape", json::JSON_VALUE).left_off(),
    json::field<&ImageRunIn::is_insertion>("isInsertion", json::BOOL).left_off(),
    json::field<&ImageRunIn::is_deletion>("isDeletion", json::BOOL).left_off(),
    json::field<&ImageRunIn::change_author>("changeAuthor", json::STR).left_off(),
    json::field<&ImageRunIn::change_date>("changeDate", json::STR).left_off(),
    json::field<&ImageRunIn::change_revision_id>("changeRevisionId", json::F64).left_off(),
    json::field<&ImageRunIn::hlink_href>("hlinkHref", json::STR).left_off(),
    json::field<&ImageRunIn::pm_start>("pmStart", json::I64).left_off(),
    json::field<&ImageRunIn::pm_end>("pmEnd", json::I64).left_off());

}  // namespace docx_layout
