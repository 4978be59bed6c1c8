#pragma once
// What every painter of one page is handed: the page's numbering, the fonts
// that text may be shaped with, and the page's geometry for anchored
// pictures. Renewed for every page; nothing a painter writes carries over,
// but for what table cells cut over many pages remember of their content
// to draw only what each page shows (fragment_memory.hpp).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "docx_layout/display_list/display_number.hpp"
#include "docx_layout/wire/build_input_wire.hpp"
#include "ooxml_text/fonts/font_store.hpp"

namespace docx_layout {

// Present only when the build input names at least one chain; without it no
// painter shapes text, and runs become text primitives.
struct FontContext {
    const ooxml_text::FontStore& store;
    const FontChainsIn& chains;
};

// The widths a header or footer story measured for a page-dependent field,
// keyed by the field's start position. Body content has none.
struct FieldWidthEntry {
    std::int64_t pm_start = 0;
    double fallback_width = 0;
    std::vector<double> per_page;  // one width per page ordinal
};

class FragmentMemory;

struct BuildContext {
    std::optional<std::string> page_label;
    std::uint64_t page_number = 1;  // the page's own number, else its place from 1
    std::size_t page_index = 0;     // the page's place in the layout, from 0
    std::size_t page_count = 0;
    const FontContext* fonts = nullptr;
    const std::vector<FieldWidthEntry>* field_widths = nullptr;
    FragmentMemory* fragment_memory = nullptr;  // the whole build's; none draws every cell whole
    // The page's width: a line its indents move out of its fragment stops
    // at the page's edges. Without it, at the fragment's end side.
    std::optional<double> page_width;
};

// The identity of the block a fragment shows: its id as "blockId" when a
// number, as "blockKey" when a text.
struct BlockIdentity {
    std::optional<DisplayNumber> block_id;
    std::optional<std::string> block_key;
};

// Unclamped, so a margin wider than the page gives a negative content size.
struct PageGeometry {
    double page_width = 0;
    double page_height = 0;
    double left_margin = 0;
    double top_margin = 0;
    double content_width = 0;
    double content_height = 0;
};

}  // namespace docx_layout
