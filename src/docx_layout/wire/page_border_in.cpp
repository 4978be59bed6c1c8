/*
 * Defines the codecs for the render options. RENDER_OPTIONS_IN reads only pageBorders through
 * PAGE_BORDERS_IN, which reads each side through PAGE_BORDER_SPEC_IN. Every member is left_off, so
 * a missing side or setting stays absent.
 */
#include "docx_layout/wire/page_border_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// The colour is held as a raw JSON value, so either a text or an object passes; size and space are
// read as plain numbers, with no unit conversion here.
constinit const json::RecordCodec<PageBorderSpecIn, 4> PAGE_BORDER_SPEC_IN =
    json::record<PageBorderSpecIn>(
        "PageBorderSpecIn", json::field<&PageBorderSpecIn::style>("style", json::STR).left_off(),
        json::field<&PageBorderSpecIn::color>("color", json::JSON_VALUE).left_off(),
        json::field<&PageBorderSpecIn::size>("size", json::F64).left_off(),
        json::field<&PageBorderSpecIn::space>("space", json::F64).left_off());

// In array form the four sides come first, as top, right, bottom, left, followed by display,
// offsetFrom and zOrder.
constinit const json::RecordCodec<PageBordersIn, 7> PAGE_BORDERS_IN = json::record<PageBordersIn>(
    "PageBordersIn", json::field<&PageBordersIn::top>("top", PAGE_BORDER_SPEC_IN).left_off(),
    json::field<&PageBordersIn::right>("right", PAGE_BORDER_SPEC_IN).left_off(),
    json::field<&PageBordersIn::bottom>("bottom", PAGE_BORDER_SPEC_IN).left_off(),
    json::field<&PageBordersIn::left>("left", PAGE_BORDER_SPEC_IN).left_off(),
    json::field<&PageBordersIn::display>("display", json::STR).left_off(),
    json::field<&PageBordersIn::offset_from>("offsetFrom", json::STR).left_off(),
    json::field<&PageBordersIn::z_order>("zOrder", json::STR).left_off());

constinit const json::RecordCodec<RenderOptionsIn, 1> RENDER_OPTIONS_IN =
    json::record<RenderOptionsIn>(
        "RenderOptionsIn",
        json::field<&RenderOptionsIn::page_borders>("pageBorders", PAGE_BORDERS_IN).left_off());

}  // namespace docx_layout
