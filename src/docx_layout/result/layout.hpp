#pragma once
// The pagination result: the page size, the laid-out pages with their
// fragments, note areas and header and footer references, and the
// layout-wide columns, header and footer regions and page gap. Written once
// per layout call as the Layout JSON.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "docx_layout/input/page_geometry.hpp"
#include "docx_layout/result/fragment.hpp"
#include "docx_layout/result/note_area.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

// The header and footer parts that apply to a page.
struct PageHeaderFooterRefs {
    std::optional<std::string> header_default;
    std::optional<std::string> header_first;
    std::optional<std::string> header_even;
    std::optional<std::string> footer_default;
    std::optional<std::string> footer_first;
    std::optional<std::string> footer_even;
    bool operator==(const PageHeaderFooterRefs&) const = default;
};

struct Page {
    std::uint32_t number = 0;
    std::vector<Fragment> fragments;  // in placement order
    PageMargins margins;
    Size size;
    std::optional<std::string> orientation;
    std::optional<std::uint64_t> section_index;
    std::optional<PageHeaderFooterRefs> header_footer_refs;
    std::optional<std::vector<double>> footnote_ids;
    std::optional<double> footnote_reserved_height;
    std::optional<double> footnote_columns;
    std::optional<ColumnLayout> columns;
    std::optional<std::string> section_id;
    std::optional<std::uint64_t> section_page_index;
    std::optional<std::uint64_t> section_page_number;
    std::optional<std::string> page_label;
    std::optional<platform::json::Value> page_numbering;
    std::optional<double> header_distance;
    std::optional<double> footer_distance;
    std::optional<platform::json::Value> page_borders;
    std::optional<platform::json::Value> watermark;
    std::optional<std::string> vertical_align;
    std::optional<std::vector<NoteArea>> note_areas;
    std::optional<bool> parity_filler;
    bool operator==(const Page&) const = default;
};

struct HeaderFooterRegion {
    double height = 0;
    std::vector<Fragment> fragments;
    bool operator==(const HeaderFooterRegion&) const = default;
};

// Regions by text key, written in byte order of the keys.
using HeaderFooterRegions = std::map<std::string, HeaderFooterRegion, std::less<>>;

struct Layout {
    Size page_size;
    std::vector<Page> pages;
    std::optional<ColumnLayout> columns;
    std::optional<HeaderFooterRegions> headers;
    std::optional<HeaderFooterRegions> footers;
    std::optional<double> page_gap;

    // The Layout JSON, compact, written in one pass.
    std::string write_json() const;
    bool operator==(const Layout&) const = default;
};

}  // namespace docx_layout
