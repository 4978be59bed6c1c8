#pragma once
// Header and footer regions: which variant a page shows (default, first
// page or even page, of its section), where the region sits between the
// page edge and its distance, and the variant's measured content laid out
// into it, with its anchored pictures and shapes behind and in front.
// header_footer_region is declared with the seams.

#include "docx_layout/wire/headers_footers_in.hpp"
#include "docx_layout/wire/page_in.hpp"

namespace docx_layout {

// The variant of `kind` the page shows, or none. `page_number` is the
// page's number, else its place from 1.
const HfVariantIn* select_hf_variant(const HeadersFootersIn& headers_footers, const PageIn& page,
                                     HfKindIn kind, std::uint64_t page_number);

}  // namespace docx_layout
