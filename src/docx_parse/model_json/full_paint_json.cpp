/*
 * Defines the JSON codecs for a shape's full fill and stroke. The small records come first
 * (rectangles, stops, tiling and line ends), and the fill and stroke records are built from them.
 * The stroke carries a whole fill record for its own paint, and the fill carries a picture through
 * the image codec. Colors go through the shared color codec. The count in each codec's type
 * matches the entries listed.
 */
#include "docx_parse/model_json/full_paint_json.hpp"

#include "docx_parse/model_json/color_json.hpp"
#include "docx_parse/model_json/image_json.hpp"

namespace docx_parse {

namespace json = platform::json;

// One rectangle codec serves the fill's focusRect, srcRect and stretchRect; all four edges are
// doubles.
constinit const json::RecordCodec<RelativeRect, 4> RELATIVE_RECT =
    json::record<RelativeRect>("RelativeRect", json::field<&RelativeRect::left>("left", json::F64),
                               json::field<&RelativeRect::top>("top", json::F64),
                               json::field<&RelativeRect::right>("right", json::F64),
                               json::field<&RelativeRect::bottom>("bottom", json::F64));

constinit const json::RecordCodec<PaintStop, 2> PAINT_STOP =
    json::record<PaintStop>("PaintStop", json::field<&PaintStop::position>("position", json::F64),
                            json::field<&PaintStop::color>("color", COLOR_VALUE));

constinit const json::RecordCodec<PictureTile, 6> PICTURE_TILE = json::record<PictureTile>(
    "PictureTile", json::field<&PictureTile::offsetX>("offsetX", json::F64),
    json::field<&PictureTile::offsetY>("offsetY", json::F64),
    json::field<&PictureTile::scaleX>("scaleX", json::F64),
    json::field<&PictureTile::scaleY>("scaleY", json::F64),
    json::field<&PictureTile::alignment>("alignment", json::STR),
    json::field<&PictureTile::flip>("flip", json::STR));

using Fill = ShapeFillPaint;
// A single flat record holds the members of every fill kind side by side: solid color, gradient,
// pattern and picture, with kind as a plain string. Nothing here ties which members appear to the
// value of kind, and no entry is marked required. The count 19 equals the entries listed.
constinit const json::RecordCodec<Fill, 19> SHAPE_FILL_PAINT = json::record<Fill>(
    "ShapeFillPaint", json::field<&Fill::kind>("kind", json::STR),
    json::field<&Fill::color>("color", COLOR_VALUE),
    json::field<&Fill::themeColor>("themeColor", json::STR),
    json::field<&Fill::gradientType>("gradientType", json::STR),
    json::field<&Fill::angle>("angle", json::F64), json::field<&Fill::stops>("stops", PAINT_STOP),
    json::field<&Fill::pathShape>("pathShape", json::STR),
    json::field<&Fill::focusRect>("focusRect", RELATIVE_RECT),
    json::field<&Fill::rotateWithShape>("rotateWithShape", json::BOOL),
    json::field<&Fill::patternPreset>("patternPreset", json::STR),
    json::field<&Fill::foregroundColor>("foregroundColor", COLOR_VALUE),
    json::field<&Fill::backgroundColor>("backgroundColor", COLOR_VALUE),
    json::field<&Fill::picture>("picture", IMAGE),
    json::field<&Fill::themeRefIndex>("themeRefIndex", json::F64),
    json::field<&Fill::srcRect>("srcRect", RELATIVE_RECT),
    json::field<&Fill::fillMode>("fillMode", json::STR),
    json::field<&Fill::tile>("tile", PICTURE_TILE),
    json::field<&Fill::stretchRect>("stretchRect", RELATIVE_RECT),
    json::field<&Fill::pictureOpacity>("pictureOpacity", json::F64));

// Used twice by the stroke, for headEnd and tailEnd; width and length are strings, not numbers.
constinit const json::RecordCodec<StrokeEnd, 3> STROKE_END =
    json::record<StrokeEnd>("StrokeEnd", json::field<&StrokeEnd::type>("type", json::STR),
                            json::field<&StrokeEnd::width>("width", json::STR),
                            json::field<&StrokeEnd::length>("length", json::STR));

using Stroke = ShapeStrokePaint;
// fill reuses the whole fill record, so a stroke's paint takes the same members as any fill, the
// picture and its tiling included.
constinit const json::RecordCodec<Stroke, 12> SHAPE_STROKE_PAINT = json::record<Stroke>(
    "ShapeStrokePaint", json::field<&Stroke::fill>("fill", SHAPE_FILL_PAINT),
    json::field<&Stroke::width>("width", json::F64), json::field<&Stroke::dash>("dash", json::STR),
    json::field<&Stroke::customDash>("customDash", json::F64),
    json::field<&Stroke::compound>("compound", json::STR),
    json::field<&Stroke::alignment>("alignment", json::STR),
    json::field<&Stroke::cap>("cap", json::STR), json::field<&Stroke::join>("join", json::STR),
    json::field<&Stroke::miterLimit>("miterLimit", json::F64),
    json::field<&Stroke::headEnd>("headEnd", STROKE_END),
    json::field<&Stroke::tailEnd>("tailEnd", STROKE_END),
    json::field<&Stroke::themeRefIndex>("themeRefIndex", json::F64));

}  // namespace docx_parse
