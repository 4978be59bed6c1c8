/*
 * Defines ImageRun's special members and equality, and the codec that maps its 40 JSON keys onto
 * members. The embedded shape and the hyperlink go through their own codecs; every other member is
 * read as a string, number, boolean or raw JSON value. Including shape_block.hpp here makes
 * ShapeBlock a complete type, which the header only forward-declares.
 */
#include "docx_layout/input/image_run.hpp"

#include "docx_layout/input/shape_block.hpp"

namespace docx_layout {

namespace json = platform::json;

// These are defaulted here, after shape_block.hpp, rather than in the header. Their bodies copy,
// move and destroy Boxed<ShapeBlock>, and that needs the whole ShapeBlock type.
ImageRun::ImageRun() = default;
ImageRun::ImageRun(const ImageRun&) = default;
ImageRun::ImageRun(ImageRun&&) noexcept = default;
ImageRun& ImageRun::operator=(const ImageRun&) = default;
ImageRun& ImageRun::operator=(ImageRun&&) noexcept = default;
ImageRun::~ImageRun() = default;
// This compares every member in declared order, inline_shape included. Two runs are therefore
// equal only if their embedded shapes compare equal too.
bool ImageRun::operator==(const ImageRun&) const = default;

// The array form follows this key order, not the struct's order; for example, flipH is its 21st
// element. inlineShape reads a full SHAPE_BLOCK, whose paragraphs may hold image runs again. The
// recursion ends only at the envelope's nesting limit of 127 levels.
constinit const json::RecordCodec<ImageRun, 40> IMAGE_RUN = json::record<ImageRun>(
    "ImageRun", json::field<&ImageRun::src>("src", json::STR),
    json::field<&ImageRun::width>("width", json::F64),
    json::field<&ImageRun::height>("height", json::F64),
    json::field<&ImageRun::alt>("alt", json::STR),
    json::field<&ImageRun::shape_type>("shapeType", json::STR),
    json::field<&ImageRun::transform>("transform", json::STR),
    json::field<&ImageRun::position>("position", IMAGE_RUN_POSITION),
    json::field<&ImageRun::wrap_type>("wrapType", json::STR),
    json::field<&ImageRun::display_mode>("displayMode", json::STR),
    json::field<&ImageRun::css_float>("cssFloat", json::STR),
    json::field<&ImageRun::dist_top>("distTop", json::F64),
    json::field<&ImageRun::dist_bottom>("distBottom", json::F64),
    json::field<&ImageRun::dist_left>("distLeft", json::F64),
    json::field<&ImageRun::dist_right>("distRight", json::F64),
    json::field<&ImageRun::crop_top>("cropTop", json::F64),
    json::field<&ImageRun::crop_right>("cropRight", json::F64),
    json::field<&ImageRun::crop_bottom>("cropBottom", json::F64),
    json::field<&ImageRun::crop_left>("cropLeft", json::F64),
    json::field<&ImageRun::opacity>("opacity", json::F64),
    json::field<&ImageRun::rotation_deg>("rotationDeg", json::F64),
    json::field<&ImageRun::flip_h>("flipH", json::BOOL),
    json::field<&ImageRun::flip_v>("flipV", json::BOOL),
    json::field<&ImageRun::rotation_bounds>("rotationBounds", json::JSON_VALUE),
    json::field<&ImageRun::wrap_text>("wrapText", json::STR),
    json::field<&ImageRun::wrap_polygon>("wrapPolygon", json::JSON_VALUE),
    json::field<&ImageRun::allow_overlap>("allowOverlap", json::BOOL),
    json::field<&ImageRun::layout_in_cell>("layoutInCell", json::BOOL),
    json::field<&ImageRun::effect_extent>("effectExtent", json::JSON_VALUE),
    json::field<&ImageRun::effects>("effects", json::JSON_VALUE),
    json::field<&ImageRun::outline>("outline", CELL_BORDER_SPEC),
    json::field<&ImageRun::decorative>("decorative", json::BOOL),
    json::field<&ImageRun::hyperlink>("hyperlink", HYPERLINK_INFO),
    json::field<&ImageRun::inline_shape>("inlineShape", SHAPE_BLOCK),
    json::field<&ImageRun::is_insertion>("isInsertion", json::BOOL),
    json::field<&ImageRun::is_deletion>("isDeletion", json::BOOL),
    json::field<&ImageRun::change_author>("changeAuthor", json::STR),
    json::field<&ImageRun::change_date>("changeDate", json::STR),
    json::field<&ImageRun::change_revision_id>("changeRevisionId", json::F64),
    json::field<&ImageRun::pm_start>("pmStart", json::F64),
    json::field<&ImageRun::pm_end>("pmEnd", json::F64));

}  // namespace docx_layout
