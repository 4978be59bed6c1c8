/*
 * Defines the JSON codecs for one border line and for a set of border sides. Every side in the set
 * is read and written by the same line codec, and a line's colour goes through the shared colour
 * codec, so a change to BORDER_SPEC changes all twelve sides at once.
 */
#include "docx_parse/model_json/borders_json.hpp"

#include "docx_parse/model_json/color_json.hpp"

namespace docx_parse {

namespace json = platform::json;

// Style is text, colour a colour record, size and space numbers, and shadow and frame flags; the 6
// in the type is the count of fields listed.
constinit const json::RecordCodec<BorderSpec, 6> BORDER_SPEC =
    json::record<BorderSpec>("BorderSpec", json::field<&BorderSpec::style>("style", json::STR),
                             json::field<&BorderSpec::color>("color", COLOR_VALUE),
                             json::field<&BorderSpec::size>("size", json::F64),
                             json::field<&BorderSpec::space>("space", json::F64),
                             json::field<&BorderSpec::shadow>("shadow", json::BOOL),
                             json::field<&BorderSpec::frame>("frame", json::BOOL));

// Twelve sides, all through BORDER_SPEC: the four edges, inside horizontal and vertical, between,
// bar, start, end, and the diagonals tl2br and tr2bl.
constinit const json::RecordCodec<Borders, 12> BORDERS =
    json::record<Borders>("Borders", json::field<&Borders::top>("top", BORDER_SPEC),
                          json::field<&Borders::bottom>("bottom", BORDER_SPEC),
                          json::field<&Borders::left>("left", BORDER_SPEC),
                          json::field<&Borders::right>("right", BORDER_SPEC),
                          json::field<&Borders::insideH>("insideH", BORDER_SPEC),
                          json::field<&Borders::insideV>("insideV", BORDER_SPEC),
                          json::field<&Borders::between>("between", BORDER_SPEC),
                          json::field<&Borders::bar>("bar", BORDER_SPEC),
                          json::field<&Borders::start>("start", BORDER_SPEC),
                          json::field<&Borders::end>("end", BORDER_SPEC),
                          json::field<&Borders::tl2br>("tl2br", BORDER_SPEC),
                          json::field<&Borders::tr2bl>("tr2bl", BORDER_SPEC));

}  // namespace docx_parse
