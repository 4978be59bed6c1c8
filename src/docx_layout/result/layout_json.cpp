/*
 * Defines the record codecs that turn a Layout into JSON, nested from header and footer references
 * and pages up to the layout itself, with each field under a camelCase key. Pages and header and
 * footer regions write their fragments with FRAGMENT. A resident set is derived level by level by
 * swapping only the fragments entries for RESIDENT_FRAGMENT, so it leaves out resolved lines and
 * keeps every other entry. write_json uses the full LAYOUT.
 */
#include "docx_layout/result/layout_json.hpp"

namespace docx_layout {

namespace json = platform::json;

constinit const json::RecordCodec<PageHeaderFooterRefs, 6> PAGE_HEADER_FOOTER_REFS =
    json::record<PageHeaderFooterRefs>(
        "PageHeaderFooterRefs",
        json::field<&PageHeaderFooterRefs::header_default>("headerDefault", json::STR),
        json::field<&PageHeaderFooterRefs::header_first>("headerFirst", json::STR),
        json::field<&PageHeaderFooterRefs::header_even>("headerEven", json::STR),
        json::field<&PageHeaderFooterRefs::footer_default>("footerDefault", json::STR),
        json::field<&PageHeaderFooterRefs::footer_first>("footerFirst", json::STR),
        json::field<&PageHeaderFooterRefs::footer_even>("footerEven", json::STR));

// Twenty-three entries, one per Page member in the struct's order. Page numbering, page borders
// and the watermark are written as raw JSON values, and footnote ids as a list of floats.
constexpr json::RecordCodec<Page, 23> PAGE = json::record<Page>(
    "Page", json::field<&Page::number>("number", json::U32),
    json::field<&Page::fragments>("fragments", FRAGMENT),
    json::field<&Page::margins>("margins", PAGE_MARGINS), json::field<&Page::size>("size", SIZE),
    json::field<&Page::orientation>("orientation", json::STR),
    json::field<&Page::section_index>("sectionIndex", json::U64),
    json::field<&Page::header_footer_refs>("headerFooterRefs", PAGE_HEADER_FOOTER_REFS),
    json::field<&Page::footnote_ids>("footnoteIds", json::F64),
    json::field<&Page::footnote_reserved_height>("footnoteReservedHeight", json::F64),
    json::field<&Page::footnote_columns>("footnoteColumns", json::F64),
    json::field<&Page::columns>("columns", COLUMN_LAYOUT),
    json::field<&Page::section_id>("sectionId", json::STR),
    json::field<&Page::section_page_index>("sectionPageIndex", json::U64),
    json::field<&Page::section_page_number>("sectionPageNumber", json::U64),
    json::field<&Page::page_label>("pageLabel", json::STR),
    json::field<&Page::page_numbering>("pageNumbering", json::JSON_VALUE),
    json::field<&Page::header_distance>("headerDistance", json::F64),
    json::field<&Page::footer_distance>("footerDistance", json::F64),
    json::field<&Page::page_borders>("pageBorders", json::JSON_VALUE),
    json::field<&Page::watermark>("watermark", json::JSON_VALUE),
    json::field<&Page::vertical_align>("verticalAlign", json::STR),
    json::field<&Page::note_areas>("noteAreas", NOTE_AREA),
    json::field<&Page::parity_filler>("parityFiller", json::BOOL));

constexpr json::RecordCodec<HeaderFooterRegion, 2> HEADER_FOOTER_REGION =
    json::record<HeaderFooterRegion>(
        "HeaderFooterRegion", json::field<&HeaderFooterRegion::height>("height", json::F64),
        json::field<&HeaderFooterRegion::fragments>("fragments", FRAGMENT));

// One map codec serves both headers and footers, with each value written through
// HEADER_FOOTER_REGION under the region's text key.
constinit const json::MapCodec<HeaderFooterRegion> HEADER_FOOTER_REGIONS =
    json::map_of(HEADER_FOOTER_REGION);

constexpr json::RecordCodec<Layout, 6> LAYOUT =
    json::record<Layout>("Layout", json::field<&Layout::page_size>("pageSize", SIZE),
                         json::field<&Layout::pages>("pages", PAGE),
                         json::field<&Layout::columns>("columns", COLUMN_LAYOUT),
                         json::field<&Layout::headers>("headers", HEADER_FOOTER_REGIONS),
                         json::field<&Layout::footers>("footers", HEADER_FOOTER_REGIONS),
                         json::field<&Layout::page_gap>("pageGap", json::F64));

// The build input's layout: the same tables with fragments that leave their
// resolved lines out.
constinit const json::RecordCodec<Page, 23> RESIDENT_PAGE =
    PAGE.replacing(json::field<&Page::fragments>("fragments", RESIDENT_FRAGMENT));
// Regions need the same swap as pages, since their fragments would otherwise still write resolved
// lines.
constinit const json::RecordCodec<HeaderFooterRegion, 2> RESIDENT_HEADER_FOOTER_REGION =
    HEADER_FOOTER_REGION.replacing(
        json::field<&HeaderFooterRegion::fragments>("fragments", RESIDENT_FRAGMENT));
constinit const json::MapCodec<HeaderFooterRegion> RESIDENT_HEADER_FOOTER_REGIONS =
    json::map_of(RESIDENT_HEADER_FOOTER_REGION);
// Each replacing call yields a new codec from a const one, so the three swaps chain and LAYOUT
// itself stays as defined.
constinit const json::RecordCodec<Layout, 6> RESIDENT_LAYOUT =
    LAYOUT.replacing(json::field<&Layout::pages>("pages", RESIDENT_PAGE))
        .replacing(json::field<&Layout::headers>("headers", RESIDENT_HEADER_FOOTER_REGIONS))
        .replacing(json::field<&Layout::footers>("footers", RESIDENT_HEADER_FOOTER_REGIONS));

// Uses the full codec, so paragraph fragments keep their resolved lines in this output.
std::string Layout::write_json() const {
    return json::to_text(*this, LAYOUT);
}

}  // namespace docx_layout
