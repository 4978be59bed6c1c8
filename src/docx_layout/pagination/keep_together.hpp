#pragma once
// The keep-with-next look-ahead: before a chain of keep-with-next
// paragraphs is placed, a new page is started when the chain and the first
// piece of what follows it do not fit the rest of the column but would fit
// an empty one.

#include <vector>

#include "docx_layout/input/measured_block.hpp"
#include "docx_layout/pagination/flow_plan.hpp"
#include "docx_layout/pagination/paginator.hpp"

namespace docx_layout::keep_together {

// The height the chain needs with the start of the block after it.
double required_height(const std::vector<MeasuredBlock>& blocks, const KeepChain& chain);

void look_ahead(const std::vector<MeasuredBlock>& blocks, const KeepChain& chain,
                Paginator& paginator);

}  // namespace docx_layout::keep_together
