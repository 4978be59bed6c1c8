/*
 * Defines the JSON codecs for a drawing's frame: its size, its text wrap with a polygon of points,
 * and its anchored position built from an optional point and two axis records. The polygon's list
 * codec stays private to this file, while the point codec it wraps is exported. Every leaf value
 * is a double, a string or a flag, and nothing nests deeper than the position's axes and the
 * wrap's points.
 */
#include "docx_parse/model_json/image_frame_json.hpp"

namespace docx_parse {

namespace json = platform::json;

constinit const json::RecordCodec<ImageSize, 2> IMAGE_SIZE =
    json::record<ImageSize>("ImageSize", json::field<&ImageSize::width>("width", json::F64),
                            json::field<&ImageSize::height>("height", json::F64));

constinit const json::RecordCodec<ImageWrapPoint, 2> IMAGE_WRAP_POINT =
    json::record<ImageWrapPoint>("ImageWrapPoint", json::field<&ImageWrapPoint::x>("x", json::F64),
                                 json::field<&ImageWrapPoint::y>("y", json::F64));

namespace {
// A list codec of wrap points with internal linkage. Its type comes from list_of and is deduced
// with auto, so the header names only the point codec.
constinit const auto WRAP_POINTS = json::list_of<ImageWrapPoint>(IMAGE_WRAP_POINT);
}  // namespace

constinit const json::RecordCodec<ImageWrap, 7> IMAGE_WRAP =
    json::record<ImageWrap>("ImageWrap", json::field<&ImageWrap::type>("type", json::STR),
                            json::field<&ImageWrap::wrapText>("wrapText", json::STR),
                            json::field<&ImageWrap::distT>("distT", json::F64),
                            json::field<&ImageWrap::distB>("distB", json::F64),
                            json::field<&ImageWrap::distL>("distL", json::F64),
                            json::field<&ImageWrap::distR>("distR", json::F64),
                            json::field<&ImageWrap::polygon>("polygon", WRAP_POINTS));

constinit const json::RecordCodec<OptionalPoint, 2> OPTIONAL_POINT =
    json::record<OptionalPoint>("OptionalPoint", json::field<&OptionalPoint::x>("x", json::F64),
                                json::field<&OptionalPoint::y>("y", json::F64));

// One axis codec serves both horizontal and vertical; posOffset and offset are separate doubles,
// and both are kept.
constinit const json::RecordCodec<PositionAxis, 4> POSITION_AXIS = json::record<PositionAxis>(
    "PositionAxis", json::field<&PositionAxis::relativeTo>("relativeTo", json::STR),
    json::field<&PositionAxis::alignment>("alignment", json::STR),
    json::field<&PositionAxis::posOffset>("posOffset", json::F64),
    json::field<&PositionAxis::offset>("offset", json::F64));

using Position = ImagePosition;
// simplePos uses the optional-point record, and useSimplePos is its own flag; the codec reads both
// and ties neither to the other.
constinit const json::RecordCodec<Position, 8> IMAGE_POSITION = json::record<Position>(
    "ImagePosition", json::field<&Position::useSimplePos>("useSimplePos", json::BOOL),
    json::field<&Position::simplePos>("simplePos", OPTIONAL_POINT),
    json::field<&Position::relativeHeight>("relativeHeight", json::F64),
    json::field<&Position::behindDoc>("behindDoc", json::BOOL),
    json::field<&Position::hidden>("hidden", json::BOOL),
    json::field<&Position::locked>("locked", json::BOOL),
    json::field<&Position::horizontal>("horizontal", POSITION_AXIS),
    json::field<&Position::vertical>("vertical", POSITION_AXIS));

}  // namespace docx_parse
