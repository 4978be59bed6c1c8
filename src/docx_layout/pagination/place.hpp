#pragma once
// Placing blocks on the Paginator's pages: anchored objects at the position
// they ask for, and paragraphs line by line under the keep, widow and orphan
// rules.

#include <expected>
#include <memory>
#include <optional>
#include <utility>

#include "docx_layout/input/anchor.hpp"
#include "docx_layout/input/anchor_position.hpp"
#include "docx_layout/input/block_extent.hpp"
#include "docx_layout/input/paragraph_block.hpp"
#include "docx_layout/pagination/paginator.hpp"

namespace docx_layout {

namespace place {

// Resolves against the Paginator's current page and column; places nothing.
AnchorPoint place_anchored(const ImageRunPosition* anchor, Paginator& paginator, double width,
                           double height);

// Refuses a paragraph with a run of an unknown kind, and typeset lines that
// name far more runs than the paragraph holds (each line claiming every run
// would make the resolved lines grow as lines times runs).
std::expected<void, PaginationError> check_paragraph(const ParagraphBlock& paragraph,
                                                     const ParagraphExtent& measure);

// Lays the paragraph's lines out in pieces, one fragment per column it
// reaches. Segments of the resolved lines share their runs with `runs_owner`,
// which keeps the paragraph alive.
void place_paragraph(const ParagraphBlock& paragraph, const ParagraphExtent& measure,
                     Paginator& paginator, const std::shared_ptr<const void>& runs_owner);

}  // namespace place

}  // namespace docx_layout
