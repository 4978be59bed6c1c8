#pragma once
// The one entry of pagination: the envelope's measured blocks laid out into
// pages under the options, and the display list built from the pages.

#include <expected>

#include "docx_edit/errors/engine_error.hpp"
#include "docx_layout/display_list/display_list.hpp"
#include "docx_layout/input/envelope.hpp"
#include "docx_layout/pagination/flow_plan.hpp"
#include "docx_layout/pagination/paginator.hpp"
#include "docx_layout/result/layout.hpp"

namespace docx_layout {

struct LaidOutDocument {
    Layout layout;
    DisplayList display_list;
};

// Pagination alone: the pages of the input, or the first PaginationError.
// The layout's fragments share the runs of the blocks it was given.
std::expected<Layout, PaginationError> paginate(Input input);

// Runs on the caller's thread; only that thread's font store outlives it.
std::expected<LaidOutDocument, docx_edit::EngineError> layout_document(Input input);

}  // namespace docx_layout
