#pragma once
// A placed paragraph fragment turned into positioned content: the paragraph
// box, then line by line the list marker, the line's items in visual order
// (text slices shaped into runs, tabs, rules, inline pictures, field
// results) and an anchor for lines without text, then the mark of a revised
// paragraph mark; finally every primitive is stamped with the fragment.

#include <vector>

#include "docx_layout/display_build/build_context.hpp"
#include "docx_layout/display_list/primitive.hpp"
#include "docx_layout/wire/fragment_in.hpp"
#include "docx_layout/wire/paragraph_block_in.hpp"

namespace docx_layout {

struct ParagraphPlacement {
    double x = 0;  // the fragment's top-left corner on the page
    double y = 0;
    const ParaBordersIn* previous_borders = nullptr;
    const ParaBordersIn* next_borders = nullptr;
    bool stamp_line_range = false;  // write the fragment's fromLine and toLine
};

// Appends one contiguous stretch of primitives.
void emit_paragraph_lines(std::vector<Primitive>& primitives, const ParagraphFragmentIn& fragment,
                          const ParagraphBlockIn& block, const std::vector<LineIn>& lines,
                          const BuildContext& context, const ParagraphPlacement& placement);

}  // namespace docx_layout
