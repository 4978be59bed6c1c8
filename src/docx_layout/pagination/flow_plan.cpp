/*
 * Turns the layout options and measured blocks into the page settings and flow plan that the page
 * flow runs from. effective_page_settings fills in the defaults. check_layout_settings then
 * refuses settings with no content width or a bad column count. make_flow_plan reads the section
 * breaks and keep-with-next runs into a FlowPlan, using the settings the first call returned.
 */
#include "docx_layout/pagination/flow_plan.hpp"

#include <cmath>
#include <variant>

#include "docx_layout/pagination/block_facts.hpp"

namespace docx_layout {

namespace {

constexpr double DEFAULT_PAGE_WIDTH = 816;
constexpr double DEFAULT_PAGE_HEIGHT = 1056;
constexpr double DEFAULT_MARGIN = 96;
constexpr double MAX_COLUMN_COUNT = 1000;

// An absent column layout passes. A count passes only if it is whole and from 1 to
// MAX_COLUMN_COUNT, so 2.5 fails because trunc gives 2, and NaN fails every comparison.
bool valid_column_count(const std::optional<ColumnLayout>& columns) {
    if (!columns) return true;
    const double count = columns->count;
    return count >= 1 && count <= MAX_COLUMN_COUNT && std::trunc(count) == count;
}

bool qualifies_for_chain(const MeasuredBlock& block) {
    const auto* paragraph = std::get_if<ParagraphBlock>(&block.block.kind);
    return paragraph && keeps_with_next(*paragraph);
}

// Section breaks, and any kind not listed here, are not content, so a keep chain just before them
// is not followed by content.
bool is_content_block(const MeasuredBlock& block) {
    return std::visit(
        []<class B>(const B&) {
            return std::is_same_v<B, ParagraphBlock> || std::is_same_v<B, TableBlock> ||
                   std::is_same_v<B, ImageBlock> || std::is_same_v<B, ShapeBlock> ||
                   std::is_same_v<B, ChartBlock> || std::is_same_v<B, TextBoxBlock>;
        },
        block.block.kind);
}

// Each maximal run of consecutive keep-with-next paragraphs becomes one chain keyed by its first
// index, and jumping i to j keeps runs from overlapping. For blocks [plain, keep, keep, table] the
// chain has first 1, members {1, 2}, last 2 and next 3, is followed by content, and only 2 goes
// into keep_members. A run that reaches the end has next_index equal to the block count.
void add_keep_chains(const std::vector<MeasuredBlock>& blocks, FlowPlan& plan) {
    std::size_t i = 0;
    while (i < blocks.size()) {
        if (!qualifies_for_chain(blocks[i])) {
            ++i;
            continue;
        }
        KeepChain chain{.first_index = i};
        std::size_t j = i;
        while (j < blocks.size() && qualifies_for_chain(blocks[j])) {
            chain.members.push_back(j);
            if (j != i) plan.keep_members.insert(j);
            ++j;
        }
        chain.last_index = j - 1;
        chain.next_index = j;
        chain.followed_by_content = j < blocks.size() && is_content_block(blocks[j]);
        plan.keep_chains.emplace(i, std::move(chain));
        i = j;
    }
}

}  // namespace

// Top and bottom margins become absolute, and absent header and footer distances fall back to
// those absolute values, so a top of -72 with no header gives 72 for both. Left and right stay as
// given. Final margins, when given, are used unchanged.
PageSettings effective_page_settings(const LayoutOptions& options) {
    PageSettings settings;
    settings.page_size = options.page_size.value_or(Size{DEFAULT_PAGE_WIDTH, DEFAULT_PAGE_HEIGHT});
    if (options.margins) {
        const PageMargins& given = *options.margins;
        settings.margins = given;
        settings.margins.top = std::abs(given.top);
        settings.margins.bottom = std::abs(given.bottom);
        settings.margins.header = given.header.value_or(settings.margins.top);
        settings.margins.footer = given.footer.value_or(settings.margins.bottom);
    } else {
        settings.margins = PageMargins{DEFAULT_MARGIN, DEFAULT_MARGIN, DEFAULT_MARGIN,
                                       DEFAULT_MARGIN, DEFAULT_MARGIN, DEFAULT_MARGIN};
    }
    settings.final_page_size = options.final_page_size.value_or(settings.page_size);
    settings.final_margins = options.final_margins.value_or(settings.margins);
    return settings;
}

std::expected<void, PaginationError> check_layout_settings(
    const PageSettings& settings, const LayoutOptions& options,
    const std::vector<MeasuredBlock>& blocks) {
    const PageMargins& m = settings.margins;
    // The negated test also refuses a NaN width.
    if (!(settings.page_size.w - m.left - m.right > 0))
        return std::unexpected(PaginationError::invalid(
            "layoutDocument: page size and margins yield no content area"));
    // Every section break's columns are checked as well as the body's.
    bool counts_valid = valid_column_count(options.columns);
    for (const auto& block : blocks) {
        if (const auto* brk = std::get_if<SectionBreakBlock>(&block.block.kind))
            counts_valid = counts_valid && valid_column_count(brk->columns);
    }
    if (!counts_valid)
        return std::unexpected(PaginationError::invalid(
            "layoutDocument: column count must be a whole number from 1 to 1000"));
    return {};
}

FlowPlan make_flow_plan(const std::vector<MeasuredBlock>& blocks, const LayoutOptions& options,
                        const PageSettings& settings) {
    FlowPlan plan;
    Size page_size = settings.page_size;
    PageMargins margins = settings.margins;
    // A page size or margins given by a break carry over to later breaks that give none, while
    // columns come from each break alone. Breaks at 4 and 9 give indices [4, 9], three geometries
    // and three break types, the last of each from the final settings and the body's options.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto* brk = std::get_if<SectionBreakBlock>(&blocks[i].block.kind);
        if (!brk) continue;
        if (brk->page_size) page_size = *brk->page_size;
        if (brk->margins) margins = *brk->margins;
        plan.section_geometries.push_back({margins, brk->columns, page_size});
        plan.section_break_indices.push_back(i);
        plan.break_types.push_back(brk->type);
    }
    plan.section_geometries.push_back(
        {settings.final_margins, options.columns, settings.final_page_size});
    plan.break_types.push_back(options.body_break_type);
    add_keep_chains(blocks, plan);
    if (options.section_page_restarts) plan.page_restarts = *options.section_page_restarts;
    return plan;
}

}  // namespace docx_layout
