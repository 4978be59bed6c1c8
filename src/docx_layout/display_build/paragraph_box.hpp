#pragma once
// A paragraph's box: the change bar of a revised paragraph mark, the
// shading, and the border edges merged with neighbours of equal borders;
// after its last line the "¶" of the revised mark. The painters are
// declared with the seams; these are the rules they share.

#include <optional>

#include "docx_layout/display_build/display_build_seams.hpp"

namespace docx_layout {

// The paragraph mark's tracked change; an insertion wins over a deletion.
std::optional<StructuralRevision> revision_mark_from_wire(const ParaAttrsIn& attrs);

// Style, width and colour equal (space is not compared); both absent is equal.
bool border_edge_equal(const std::optional<BorderEdgeIn>& a, const std::optional<BorderEdgeIn>& b);

// Both given, and top, bottom, left, right and between equal (bar is not
// compared): the two paragraphs draw one box.
bool paragraph_borders_equal(const ParaBordersIn* a, const ParaBordersIn* b);

}  // namespace docx_layout
