#pragma once
// Footnote and endnote areas: the separator above the notes, the notes
// spread over the area's columns and painted block by block, and the ids,
// labels and anchors a viewer links the notes by. build_note_region is
// declared with the seams.

#include <string_view>
#include <vector>

#include "docx_layout/display_build/build_context.hpp"
#include "docx_layout/display_list/display_list.hpp"
#include "docx_layout/wire/note_area_in.hpp"

namespace docx_layout {

// A note's blocks stacked from (x, y) in `width`; returns the height it takes.
double paint_note(std::vector<Primitive>& primitives, const NoteItemIn& note,
                  std::string_view kind, const BuildContext& context, double x, double y,
                  double width);

}  // namespace docx_layout
