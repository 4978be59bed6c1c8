/*
 * Builds the JSON codec for a whole display list: DISPLAY_LIST holds a contract version and a page
 * array, and each page goes through DISPLAY_PAGE, which nests the bounds, border, primitive and
 * region codecs of the other files. DisplayList::deserialize and write_json only hand the text or
 * object to platform::json together with DISPLAY_LIST, so every read and every write of a list
 * takes the same path.
 */
#include "docx_layout/display_list/display_list.hpp"

namespace docx_layout {

namespace json = platform::json;

namespace {

using Page = DisplayPage;
// Kept in the unnamed namespace, so a page is reached only as an element of DisplayList::pages
// through DISPLAY_LIST.
constinit const json::RecordCodec<Page, 16> DISPLAY_PAGE = json::record<Page>(
    "DisplayPage", json::field<&Page::page_index>("pageIndex", json::U64),
    json::field<&Page::width>("width", DISPLAY_NUMBER),
    json::field<&Page::height>("height", DISPLAY_NUMBER),
    json::field<&Page::content_bounds>("contentBounds", DISPLAY_BOUNDS),
    json::field<&Page::column_bounds>("columnBounds", DISPLAY_BOUNDS).defaulted().omit_empty(),
    json::field<&Page::section_id>("sectionId", json::STR),
    json::field<&Page::section_index>("sectionIndex", json::U64),
    json::field<&Page::section_page_index>("sectionPageIndex", json::U64),
    json::field<&Page::section_page_number>("sectionPageNumber", json::U64),
    json::field<&Page::page_label>("pageLabel", json::STR),
    json::field<&Page::primitives>("primitives", PRIMITIVE),
    json::field<&Page::background>("background", json::STR).left_off(),
    json::field<&Page::page_borders>("pageBorders", PAGE_BORDER).defaulted().omit_empty(),
    json::field<&Page::header>("header", HF_REGION).left_off(),
    json::field<&Page::footer>("footer", HF_REGION).left_off(),
    json::field<&Page::note_areas>("noteAreas", NOTE_REGION).defaulted().omit_empty());

}  // namespace

constinit const json::RecordCodec<DisplayList, 2> DISPLAY_LIST = json::record<DisplayList>(
    "DisplayList", json::field<&DisplayList::contract_version>("contractVersion", json::U32),
    json::field<&DisplayList::pages>("pages", DISPLAY_PAGE));

// On failure the caller gets only the platform::json error and no partial list.
std::expected<DisplayList, platform::json::Error> DisplayList::deserialize(std::string_view text) {
    return platform::json::read_text(text, DISPLAY_LIST);
}

std::string DisplayList::write_json() const {
    return platform::json::to_text(*this, DISPLAY_LIST);
}

}  // namespace docx_layout
