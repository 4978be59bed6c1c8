/*
 * Turns the JSON of the laid-out pages into SizeIn, MarginsIn, PageIn and LayoutIn. LAYOUT_IN
 * reads the page list through PAGE_IN, which nests the size, margins and header-footer codecs here
 * with the column, note-area and fragment codecs from the included headers. An array form takes
 * its entries in each codec's field order. A defaulted field takes its type's default when missing
 * and refuses null; a left_off field may be missing or null and then stays empty.
 */
#include "docx_layout/wire/page_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// Both sides default to 0, so {"w": 816} is 816 wide and 0 high, while {"w": null} is refused.
constinit const json::RecordCodec<SizeIn, 2> SIZE_IN =
    json::record<SizeIn>("SizeIn", json::field<&SizeIn::w>("w", json::F64).defaulted(),
                         json::field<&SizeIn::h>("h", json::F64).defaulted());

// The four edges default to 0 and refuse null; the header and footer distances stay unset when
// missing or null, so {} gives zero margins and no header or footer offset.
constinit const json::RecordCodec<MarginsIn, 6> MARGINS_IN = json::record<MarginsIn>(
    "MarginsIn", json::field<&MarginsIn::top>("top", json::F64).defaulted(),
    json::field<&MarginsIn::right>("right", json::F64).defaulted(),
    json::field<&MarginsIn::bottom>("bottom", json::F64).defaulted(),
    json::field<&MarginsIn::left>("left", json::F64).defaulted(),
    json::field<&MarginsIn::header>("header", json::F64).left_off(),
    json::field<&MarginsIn::footer>("footer", json::F64).left_off());

constinit const json::RecordCodec<PageHeaderFooterRefsIn, 6> PAGE_HEADER_FOOTER_REFS_IN =
    json::record<PageHeaderFooterRefsIn>(
        "PageHeaderFooterRefsIn",
        json::field<&PageHeaderFooterRefsIn::header_default>("headerDefault", json::STR)
            .left_off(),
        json::field<&PageHeaderFooterRefsIn::header_first>("headerFirst", json::STR).left_off(),
        json::field<&PageHeaderFooterRefsIn::header_even>("headerEven", json::STR).left_off(),
        json::field<&PageHeaderFooterRefsIn::footer_default>("footerDefault", json::STR)
            .left_off(),
        json::field<&PageHeaderFooterRefsIn::footer_first>("footerFirst", json::STR).left_off(),
        json::field<&PageHeaderFooterRefsIn::footer_even>("footerEven", json::STR).left_off());

// A missing size or margins becomes the zeroed records above, and missing note areas or fragments
// become empty lists, each entry read by the codec named beside it.
constinit const json::RecordCodec<PageIn, 14> PAGE_IN = json::record<PageIn>(
    "PageIn", json::field<&PageIn::size>("size", SIZE_IN).defaulted(),
    json::field<&PageIn::margins>("margins", MARGINS_IN).defaulted(),
    json::field<&PageIn::number>("number", json::U64).left_off(),
    json::field<&PageIn::page_label>("pageLabel", json::STR).left_off(),
    json::field<&PageIn::section_id>("sectionId", json::STR).left_off(),
    json::field<&PageIn::section_index>("sectionIndex", json::U64).left_off(),
    json::field<&PageIn::section_page_index>("sectionPageIndex", json::U64).left_off(),
    json::field<&PageIn::section_page_number>("sectionPageNumber", json::U64).left_off(),
    json::field<&PageIn::header_footer_refs>("headerFooterRefs", PAGE_HEADER_FOOTER_REFS_IN)
        .left_off(),
    json::field<&PageIn::parity_filler>("parityFiller", json::BOOL).left_off(),
    json::field<&PageIn::background>("background", json::STR).left_off(),
    json::field<&PageIn::columns>("columns", COLUMN_LAYOUT_IN).left_off(),
    json::field<&PageIn::note_areas>("noteAreas", NOTE_AREA_IN).defaulted(),
    json::field<&PageIn::fragments>("fragments", FRAGMENT_IN).defaulted());

constinit const json::RecordCodec<LayoutIn, 1> LAYOUT_IN =
    json::record<LayoutIn>("LayoutIn", json::field<&LayoutIn::pages>("pages", PAGE_IN).defaulted());

}  // namespace docx_layout
