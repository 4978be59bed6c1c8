#pragma once
// What the layout driver hands to the page flow: the geometry of every
// section, where the sections break and how each one starts, the page-number
// restarts, and the keep-with-next chains. Everything is keyed by the
// block's index in the measured list and iterates in index order.

#include <cstddef>
#include <expected>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "docx_layout/input/layout_options.hpp"
#include "docx_layout/input/measured_block.hpp"
#include "docx_layout/pagination/pagination_error.hpp"

namespace docx_layout {

struct SectionGeometry {
    PageMargins margins;
    std::optional<ColumnLayout> columns;  // absent: none was given
    Size page_size;
    bool operator==(const SectionGeometry&) const = default;
};

struct KeepChain {
    // The block after the chain is content (not a break, not the end).
    bool followed_by_content = false;
    std::size_t next_index = 0;
    std::vector<std::size_t> members;  // first one included
    std::size_t first_index = 0;
    std::size_t last_index = 0;
    bool operator==(const KeepChain&) const = default;
};

struct FlowPlan {
    std::vector<SectionGeometry> section_geometries;  // one more than the section breaks
    std::vector<std::size_t> section_break_indices;
    // Per section, how the next one starts; the last is the body's.
    std::vector<std::optional<SectionBreakType>> break_types;
    // A null entry keeps its place and restarts nothing.
    std::vector<std::optional<SectionPageRestart>> page_restarts;
    std::map<std::size_t, KeepChain> keep_chains;  // by first index
    std::set<std::size_t> keep_members;            // members but each chain's first
};

// The page settings of one call, the options' defaults applied.
struct PageSettings {
    Size page_size;
    PageMargins margins;  // |top|, |bottom|, header and footer always present
    Size final_page_size;
    PageMargins final_margins;  // as given when given
};

PageSettings effective_page_settings(const LayoutOptions& options);

// Refuses page settings without a content width, and column counts that
// are no whole number from 1 to 1000 (a count of 1e12 would step through
// every column; 0 has no width).
std::expected<void, PaginationError> check_layout_settings(
    const PageSettings& settings, const LayoutOptions& options,
    const std::vector<MeasuredBlock>& blocks);

FlowPlan make_flow_plan(const std::vector<MeasuredBlock>& blocks, const LayoutOptions& options,
                        const PageSettings& settings);

}  // namespace docx_layout
