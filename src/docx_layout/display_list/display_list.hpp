#pragma once
// The display list: the device-neutral drawing contract between layout and
// painting, a list of pages, carried as compact JSON text.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docx_layout/display_list/display_bounds.hpp"
#include "docx_layout/display_list/page_border.hpp"
#include "docx_layout/display_list/primitive.hpp"
#include "docx_layout/display_list/regions.hpp"

namespace docx_layout {

struct DisplayPage {
    std::uint64_t page_index = 0;  // informational; pages are chosen by position
    DisplayNumber width, height;
    std::optional<DisplayBounds> content_bounds;
    std::vector<DisplayBounds> column_bounds;
    std::optional<std::string> section_id;
    std::optional<std::uint64_t> section_index, section_page_index, section_page_number;
    std::optional<std::string> page_label;
    std::vector<Primitive> primitives;
    std::optional<std::string> background;  // CSS colour
    std::vector<PageBorderPrimitive> page_borders;
    std::optional<HfRegion> header, footer;
    std::vector<NoteRegion> note_areas;
    bool operator==(const DisplayPage&) const = default;
};

struct DisplayList {
    std::optional<std::uint32_t> contract_version;
    std::vector<DisplayPage> pages;

    // The whole text must be one display list, with only whitespace after it.
    static std::expected<DisplayList, platform::json::Error> deserialize(std::string_view text);
    std::string write_json() const;
    bool operator==(const DisplayList&) const = default;
};

namespace json_records {
namespace json = platform::json;
using Page = DisplayPage;
inline constexpr auto DISPLAY_PAGE = json::record<Page>(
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
inline constexpr auto DISPLAY_LIST = json::record<DisplayList>(
    "DisplayList", json::field<&DisplayList::contract_version>("contractVersion", json::U32),
    json::field<&DisplayList::pages>("pages", DISPLAY_PAGE));
}  // namespace json_records

using json_records::DISPLAY_LIST;
using json_records::DISPLAY_PAGE;

}  // namespace docx_layout
