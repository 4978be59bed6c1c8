#pragma once
// A placed paragraph fragment turned into positioned content: the paragraph
// box, then line by line the list marker, the line's items in visual order
// (text slices shaped into runs, tabs, rules, inline pictures, field
// results) and an anchor for lines without text, then the mark of a revised
// paragraph mark; finally every primitive is stamped with the fragment.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "docx_layout/display_build/build_context.hpp"
#include "docx_layout/display_build/line_items.hpp"
#include "docx_layout/display_list/primitive.hpp"
#include "docx_layout/wire/fragment_in.hpp"
#include "docx_layout/wire/paragraph_block_in.hpp"

namespace docx_layout {

// A paragraph of which only some lines can show, drawn in part: the lines
// [first, last) and the fragment's last line, which carries the paragraph
// mark. Where each line starts and the walk along the runs' text before it
// come from an earlier drawing of the whole paragraph.
struct ParagraphLineWindow {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    const std::vector<double>* tops = nullptr;  // line j's top, from the paragraph's top
    const std::vector<RunTextCursor>* cursors = nullptr;
};

// What a drawing of every line writes down for later windows: the
// paragraph's direction and, per line, its top from the paragraph's top and
// the text walk before it. `line_drawn` is handed each line's primitives as
// soon as they are appended (from the index given on), and may drop some.
struct ParagraphLineLog {
    bool rtl = false;
    std::vector<double> tops;
    std::vector<RunTextCursor> cursors;
    std::function<void(std::vector<Primitive>&, std::size_t)> line_drawn;
};

struct ParagraphPlacement {
    double x = 0;  // the fragment's top-left corner on the page
    double y = 0;
    const ParaBordersIn* previous_borders = nullptr;
    const ParaBordersIn* next_borders = nullptr;
    // The next paragraph's top when it follows this one in the same column.
    std::optional<double> next_top;
    bool stamp_line_range = false;                // write the fragment's fromLine and toLine
    const ParagraphLineWindow* window = nullptr;  // all lines when none
    ParagraphLineLog* log = nullptr;
    // The paragraph's direction when the caller found it already: it takes
    // a walk over the runs.
    std::optional<bool> rtl;
};

// Right to left when the attributes say so; else, once a run is marked right
// to left, the first strong character from that run on decides, and a text
// without one stays right to left.
bool paragraph_is_rtl(const ParagraphBlockIn& block);

// Appends one contiguous stretch of primitives.
void emit_paragraph_lines(std::vector<Primitive>& primitives, const ParagraphFragmentIn& fragment,
                          const ParagraphBlockIn& block, const std::vector<LineIn>& lines,
                          const BuildContext& context, const ParagraphPlacement& placement);

}  // namespace docx_layout
