#pragma once
// A section's page border on one page: the box around the page or its text
// area, up to four styled sides, behind or in front of the content.
// build_page_border, which reads the options' value, is declared with the
// seams; this is the typed rule beneath it.

#include <cstdint>
#include <optional>

#include "docx_layout/display_build/display_build_seams.hpp"
#include "docx_layout/wire/page_border_in.hpp"

namespace docx_layout {

// None when the borders skip this page (by "display") or draw no side.
std::optional<PageBorderPrimitive> page_border_for(const PageBordersIn& borders, const PageIn& page,
                                                   std::uint64_t page_number);

// None for an absent side or one styled "none" or "nil".
std::optional<PageBorderSide> page_border_side(const std::optional<PageBorderSpecIn>& side);

}  // namespace docx_layout
