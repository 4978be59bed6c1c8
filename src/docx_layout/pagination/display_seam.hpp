#pragma once
// Where the laid-out pages meet the display-list build: the build input is
// assembled from the pagination result, the measured blocks and the options,
// and the display list made from it with the calling thread's font store.

#include <expected>

#include "docx_edit/errors/engine_error.hpp"
#include "docx_layout/display_list/display_list.hpp"
#include "docx_layout/input/envelope.hpp"
#include "docx_layout/result/layout.hpp"
#include "ooxml_text/fonts/font_store.hpp"

namespace docx_layout {

// `input` holds the spacing-adjusted blocks the layout was made from. The
// build input is written and read back first (its refusals fail the call),
// and the display list is built from what it reads back.
std::expected<DisplayList, docx_edit::EngineError> build_display_for_layout(
    const Input& input, const Layout& layout, const ooxml_text::FontStore& fonts);

}  // namespace docx_layout
