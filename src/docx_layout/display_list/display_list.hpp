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

extern const platform::json::RecordCodec<DisplayList, 2> DISPLAY_LIST;

}  // namespace docx_layout
