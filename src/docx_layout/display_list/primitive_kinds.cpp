/*
 * Defines the record codecs for the five kinds that are not text. Each maps its members to JSON
 * keys, with lengths through DISPLAY_NUMBER, and ends with a flatten entry that merges the keys of
 * PrimitiveMetadata into the same object. The template count is the number of entries, with the
 * flattened metadata counting as one. Where a kind has its own opacity or decorative field, that
 * field comes first and takes the key on reading, so the metadata's field of that name is filled
 * only on kinds without it.
 */
#include "docx_layout/display_list/primitive_kinds.hpp"

namespace docx_layout {

namespace json = platform::json;

// Rect has neither opacity nor decorative, so an "opacity" key here reads into the metadata.
constinit const json::RecordCodec<RectPrimitive, 6> RECT =
    json::record<RectPrimitive>("RectPrimitive",
                                json::field<&RectPrimitive::x>("x", DISPLAY_NUMBER),
                                json::field<&RectPrimitive::y>("y", DISPLAY_NUMBER),
                                json::field<&RectPrimitive::w>("w", DISPLAY_NUMBER),
                                json::field<&RectPrimitive::h>("h", DISPLAY_NUMBER),
                                json::field<&RectPrimitive::fill>("fill", json::STR),
                                json::flatten<&RectPrimitive::metadata>(PRIMITIVE_METADATA))
        .objects_only();

// LinePrimitive owns opacity, so an "opacity" key fills LinePrimitive::opacity and leaves
// metadata.opacity empty; dash is an optional array of display numbers, and role, borderStyle and
// borderOwner go through their own codecs.
constinit const json::RecordCodec<LinePrimitive, 13> LINE =
    json::record<LinePrimitive>(
        "LinePrimitive", json::field<&LinePrimitive::x1>("x1", DISPLAY_NUMBER),
        json::field<&LinePrimitive::y1>("y1", DISPLAY_NUMBER),
        json::field<&LinePrimitive::x2>("x2", DISPLAY_NUMBER),
        json::field<&LinePrimitive::y2>("y2", DISPLAY_NUMBER),
        json::field<&LinePrimitive::stroke_width>("strokeWidth", DISPLAY_NUMBER),
        json::field<&LinePrimitive::color>("color", json::STR),
        json::field<&LinePrimitive::dash>("dash", DISPLAY_NUMBER),
        json::field<&LinePrimitive::role>("role", LINE_ROLE),
        json::field<&LinePrimitive::border_style>("borderStyle", BORDER_LINE_STYLE),
        json::field<&LinePrimitive::secondary_color>("secondaryColor", json::STR),
        json::field<&LinePrimitive::opacity>("opacity", DISPLAY_NUMBER),
        json::field<&LinePrimitive::border_owner>("borderOwner", BORDER_OWNER),
        json::flatten<&LinePrimitive::metadata>(PRIMITIVE_METADATA))
        .objects_only();

// Image owns both doubled keys; decorative is a plain bool marked defaulted and omit_false while
// opacity is optional, which is why doubles_a_key tests the two differently.
constinit const json::RecordCodec<ImagePrimitive, 12> IMAGE =
    json::record<ImagePrimitive>(
        "ImagePrimitive", json::field<&ImagePrimitive::rel_id>("relId", json::STR),
        json::field<&ImagePrimitive::x>("x", DISPLAY_NUMBER),
        json::field<&ImagePrimitive::y>("y", DISPLAY_NUMBER),
        json::field<&ImagePrimitive::w>("w", DISPLAY_NUMBER),
        json::field<&ImagePrimitive::h>("h", DISPLAY_NUMBER),
        json::field<&ImagePrimitive::rotation_deg>("rotationDeg", DISPLAY_NUMBER),
        json::field<&ImagePrimitive::opacity>("opacity", DISPLAY_NUMBER),
        json::field<&ImagePrimitive::filter>("filter", json::STR),
        json::field<&ImagePrimitive::decorative>("decorative", json::BOOL).defaulted().omit_false(),
        json::field<&ImagePrimitive::crop>("crop", CROP),
        json::field<&ImagePrimitive::alt_text>("altText", json::STR),
        json::flatten<&ImagePrimitive::metadata>(PRIMITIVE_METADATA))
        .objects_only();

// Shape owns decorative but not opacity, so an "opacity" key here still reads into the metadata;
// geometryPath holds the path commands as an array.
constinit const json::RecordCodec<ShapePrimitive, 10> SHAPE =
    json::record<ShapePrimitive>(
        "ShapePrimitive", json::field<&ShapePrimitive::x>("x", DISPLAY_NUMBER),
        json::field<&ShapePrimitive::y>("y", DISPLAY_NUMBER),
        json::field<&ShapePrimitive::w>("w", DISPLAY_NUMBER),
        json::field<&ShapePrimitive::h>("h", DISPLAY_NUMBER),
        json::field<&ShapePrimitive::geometry_path>("geometryPath", SHAPE_PATH_COMMAND),
        json::field<&ShapePrimitive::fill>("fill", json::STR),
        json::field<&ShapePrimitive::stroke>("stroke", SHAPE_STROKE),
        json::field<&ShapePrimitive::transform>("transform", SHAPE_TRANSFORM),
        json::field<&ShapePrimitive::decorative>("decorative", json::BOOL).defaulted().omit_false(),
        json::flatten<&ShapePrimitive::metadata>(PRIMITIVE_METADATA))
        .objects_only();

// Decoration shares no key with the metadata, so undoubled never changes it; deco is a
// DecorationKind, and dashed and dotted are plain bools like the decorative field of Image.
constinit const json::RecordCodec<DecorationPrimitive, 9> DECORATION =
    json::record<DecorationPrimitive>(
        "DecorationPrimitive", json::field<&DecorationPrimitive::deco>("deco", DECORATION_KIND),
        json::field<&DecorationPrimitive::x>("x", DISPLAY_NUMBER),
        json::field<&DecorationPrimitive::y>("y", DISPLAY_NUMBER),
        json::field<&DecorationPrimitive::w>("w", DISPLAY_NUMBER),
        json::field<&DecorationPrimitive::h>("h", DISPLAY_NUMBER),
        json::field<&DecorationPrimitive::color>("color", json::STR),
        json::field<&DecorationPrimitive::dashed>("dashed", json::BOOL).defaulted().omit_false(),
        json::field<&DecorationPrimitive::dotted>("dotted", json::BOOL).defaulted().omit_false(),
        json::flatten<&DecorationPrimitive::metadata>(PRIMITIVE_METADATA))
        .objects_only();

}  // namespace docx_layout
