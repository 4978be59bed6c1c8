/*
 * Builds the JSON record for page border boxes: four required display numbers for the box, an
 * optional z order named by text, and up to four sides, each of which nests the PAGE_BORDER_SIDE
 * record.
 */
#include "docx_layout/display_list/page_border.hpp"

#include "platform/json/name_codec.hpp"

namespace docx_layout {

namespace json = platform::json;

namespace {

// The names are listed in the same order as the enumerators, Front then Back.
constinit const json::NameCodec<PageBorderZOrder, 2> PAGE_BORDER_Z_ORDER{"PageBorderZOrder",
                                                                         {"front", "back"}};
// Unlike the sides of the border box, a side's width, colour and style carry no left_off, since
// each member is a plain value.
constinit const json::RecordCodec<PageBorderSide, 3> PAGE_BORDER_SIDE =
    json::record<PageBorderSide>("PageBorderSide",
                                 json::field<&PageBorderSide::width>("width", DISPLAY_NUMBER),
                                 json::field<&PageBorderSide::color>("color", json::STR),
                                 json::field<&PageBorderSide::style>("style", json::STR));

}  // namespace

using Border = PageBorderPrimitive;
constinit const json::RecordCodec<Border, 9> PAGE_BORDER = json::record<Border>(
    "PageBorderPrimitive", json::field<&Border::x>("x", DISPLAY_NUMBER),
    json::field<&Border::y>("y", DISPLAY_NUMBER), json::field<&Border::w>("w", DISPLAY_NUMBER),
    json::field<&Border::h>("h", DISPLAY_NUMBER),
    json::field<&Border::z_order>("zOrder", PAGE_BORDER_Z_ORDER).left_off(),
    json::field<&Border::top>("top", PAGE_BORDER_SIDE).left_off(),
    json::field<&Border::right>("right", PAGE_BORDER_SIDE).left_off(),
    json::field<&Border::bottom>("bottom", PAGE_BORDER_SIDE).left_off(),
    json::field<&Border::left>("left", PAGE_BORDER_SIDE).left_off());

}  // namespace docx_layout
