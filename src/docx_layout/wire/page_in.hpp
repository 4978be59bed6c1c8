#pragma once
// The laid-out pages as the build input carries them: the layout's page
// list, each page's size, margins, numbering, header and footer references,
// columns, note areas and fragments. No field is required;
// an empty object or array is a page of size 0 by 0.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docx_layout/result/layout.hpp"
#include "docx_layout/wire/column_layout_in.hpp"
#include "docx_layout/wire/fragment_in.hpp"
#include "docx_layout/wire/note_area_in.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

struct SizeIn {
    double w = 0;
    double h = 0;
    bool operator==(const SizeIn&) const = default;
};

struct MarginsIn {
    double top = 0;
    double right = 0;
    double bottom = 0;
    double left = 0;
    std::optional<double> header;  // from the page top
    std::optional<double> footer;  // from the page bottom
    bool operator==(const MarginsIn&) const = default;
};

using PageHeaderFooterRefsIn = PageHeaderFooterRefs;

struct PageIn {
    SizeIn size;
    MarginsIn margins;
    std::optional<std::uint64_t> number;  // absent: the page's place in the list, from 1
    std::optional<std::string> page_label;
    std::optional<std::string> section_id;
    std::optional<std::uint64_t> section_index;
    std::optional<std::uint64_t> section_page_index;
    std::optional<std::uint64_t> section_page_number;
    std::optional<PageHeaderFooterRefsIn> header_footer_refs;
    std::optional<bool> parity_filler;
    std::optional<std::string> background;
    std::optional<ColumnLayoutIn> columns;
    std::vector<NoteAreaIn> note_areas;
    std::vector<FragmentIn> fragments;
    bool operator==(const PageIn&) const = default;
};

struct LayoutIn {
    std::vector<PageIn> pages;
    bool operator==(const LayoutIn&) const = default;
};

extern const platform::json::RecordCodec<SizeIn, 2> SIZE_IN;
extern const platform::json::RecordCodec<MarginsIn, 6> MARGINS_IN;
extern const platform::json::RecordCodec<PageHeaderFooterRefsIn, 6> PAGE_HEADER_FOOTER_REFS_IN;
extern const platform::json::RecordCodec<PageIn, 14> PAGE_IN;
extern const platform::json::RecordCodec<LayoutIn, 1> LAYOUT_IN;

}  // namespace docx_layout
