#pragma once
// The main loop of pagination: every block in order, page breaks before
// and keep-with-next chains first, then the block placed by its kind, and
// the section breaks with their page parity and column changes.

#include <expected>
#include <memory>
#include <vector>

#include "docx_layout/input/measured_block.hpp"
#include "docx_layout/pagination/flow_plan.hpp"
#include "docx_layout/pagination/paginator.hpp"

namespace docx_layout::page_flow {

// `blocks` stays alive as long as the fragments that share its runs.
std::expected<void, PaginationError> flow_blocks(
    const std::shared_ptr<const std::vector<MeasuredBlock>>& blocks, const FlowPlan& plan,
    Paginator& paginator, const SectionGeometry& first_section);

}  // namespace docx_layout::page_flow
