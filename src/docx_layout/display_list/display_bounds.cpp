/*
 * Gives DisplayBounds its JSON record: the members x, y, width and height under keys of the same
 * names, each read and written through DISPLAY_NUMBER.
 */
#include "docx_layout/display_list/display_bounds.hpp"

namespace docx_layout {

namespace json = platform::json;

constinit const json::RecordCodec<DisplayBounds, 4> DISPLAY_BOUNDS = json::record<DisplayBounds>(
    "DisplayBounds", json::field<&DisplayBounds::x>("x", DISPLAY_NUMBER),
    json::field<&DisplayBounds::y>("y", DISPLAY_NUMBER),
    json::field<&DisplayBounds::width>("width", DISPLAY_NUMBER),
    json::field<&DisplayBounds::height>("height", DISPLAY_NUMBER));

}  // namespace docx_layout
