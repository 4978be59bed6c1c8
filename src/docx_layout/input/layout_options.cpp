/*
 * Builds the codecs for a layout call's options. The map codec for per-page footnote heights and
 * the nullable restart entry are private to this file; the section contract, the restart and the
 * options records are shared. LAYOUT_OPTIONS is the reading codec. RESIDENT_LAYOUT_OPTIONS is
 * derived from it at compile time for the display-list build input, so both list the same 17 keys
 * in the same order.
 */
#include "docx_layout/input/layout_options.hpp"

#include "platform/json/keyed_entries.hpp"

namespace docx_layout {

namespace json = platform::json;

namespace {

// Reads a JSON object whose every value goes through F64. The keys are kept as text, so the map
// sorts them as strings: "10" comes before "9".
constinit const json::TextMapCodec<FootnoteReservedHeights, double> FOOTNOTE_RESERVED_HEIGHTS{
    json::F64};
// With this wrapper, a null element of sectionPageRestarts reads as an empty optional instead of
// failing SECTION_PAGE_RESTART's record read.
constinit const json::NullableCodec<SectionPageRestart> SECTION_PAGE_RESTART_ENTRY =
    json::nullable(SECTION_PAGE_RESTART);

}  // namespace

// Every field is left_off, so the array form may stop early: ["s1"] yields only section_id. Only
// columns goes through a record codec; the other members accept any JSON value.
constinit const json::RecordCodec<SectionLayoutContract, 9> SECTION_LAYOUT_CONTRACT =
    json::record<SectionLayoutContract>(
        "SectionLayoutContract",
        json::field<&SectionLayoutContract::section_id>("sectionId", json::STR).left_off(),
        json::field<&SectionLayoutContract::page_size>("pageSize", json::JSON_VALUE).left_off(),
        json::field<&SectionLayoutContract::margins>("margins", json::JSON_VALUE).left_off(),
        json::field<&SectionLayoutContract::columns>("columns", COLUMN_LAYOUT).left_off(),
        json::field<&SectionLayoutContract::header_footer_refs>("headerFooterRefs",
                                                                json::JSON_VALUE)
            .left_off(),
        json::field<&SectionLayoutContract::page_numbering>("pageNumbering", json::JSON_VALUE)
            .left_off(),
        json::field<&SectionLayoutContract::page_borders>("pageBorders", json::JSON_VALUE)
            .left_off(),
        json::field<&SectionLayoutContract::watermark>("watermark", json::JSON_VALUE).left_off(),
        json::field<&SectionLayoutContract::note_settings>("noteSettings", json::JSON_VALUE)
            .left_off());

// Neither member is left_off, so a restart needs both start and alignParity. start is read as an
// unsigned 64-bit count, unlike the F64 lengths elsewhere.
constinit const json::RecordCodec<SectionPageRestart, 2> SECTION_PAGE_RESTART =
    json::record<SectionPageRestart>(
        "SectionPageRestart", json::field<&SectionPageRestart::start>("start", json::U64),
        json::field<&SectionPageRestart::align_parity>("alignParity", json::BOOL));

// The array form may end anywhere: [] is a set of options with none given.
constexpr json::RecordCodec<LayoutOptions, 17> LAYOUT_OPTIONS = json::record<LayoutOptions>(
    "LayoutOptions",
    json::field<&LayoutOptions::contract_version>("contractVersion", json::U32).left_off(),
    json::field<&LayoutOptions::page_size>("pageSize", SIZE).left_off(),
    json::field<&LayoutOptions::margins>("margins", PAGE_MARGINS).left_off(),
    json::field<&LayoutOptions::final_page_size>("finalPageSize", SIZE).left_off(),
    json::field<&LayoutOptions::final_margins>("finalMargins", PAGE_MARGINS).left_off(),
    json::field<&LayoutOptions::columns>("columns", COLUMN_LAYOUT).left_off(),
    json::field<&LayoutOptions::page_gap>("pageGap", json::F64).left_off(),
    json::field<&LayoutOptions::default_line_height>("defaultLineHeight", json::F64).left_off(),
    json::field<&LayoutOptions::header_content_heights>("headerContentHeights", json::JSON_VALUE)
        .left_off(),
    json::field<&LayoutOptions::footer_content_heights>("footerContentHeights", json::JSON_VALUE)
        .left_off(),
    json::field<&LayoutOptions::title_page>("titlePage", json::BOOL).left_off(),
    json::field<&LayoutOptions::even_and_odd_headers>("evenAndOddHeaders", json::BOOL).left_off(),
    json::field<&LayoutOptions::footnote_reserved_heights>("footnoteReservedHeights",
                                                           FOOTNOTE_RESERVED_HEIGHTS)
        .left_off(),
    json::field<&LayoutOptions::body_break_type>("bodyBreakType", SECTION_BREAK_TYPE).left_off(),
    json::field<&LayoutOptions::section_page_restarts>("sectionPageRestarts",
                                                       SECTION_PAGE_RESTART_ENTRY)
        .left_off(),
    json::field<&LayoutOptions::sections>("sections", SECTION_LAYOUT_CONTRACT).left_off(),
    json::field<&LayoutOptions::page_borders>("pageBorders", json::JSON_VALUE).extension());

// This must follow LAYOUT_OPTIONS, and it works only because LAYOUT_OPTIONS is constexpr, not
// constinit: calling nulls_when_absent on it has to be a constant expression. Only
// sectionPageRestarts is named in the list; pageBorders is not.
constinit const json::RecordCodec<LayoutOptions, 17> RESIDENT_LAYOUT_OPTIONS =
    LAYOUT_OPTIONS.nulls_when_absent({"sectionPageRestarts"});

}  // namespace docx_layout
