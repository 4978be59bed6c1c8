#pragma once
// One paragraph's content as inlines: its chunks read in story order under
// the export's revision view, each text cut into text and tab inlines with
// its marks, link, tracked changes and range anchor, the run-level items
// kept outside the text placed at their positions, every embed handed to
// the inline-object projection, and the text of field results gathered for
// their fields. The running byte estimate stops the walk inside a
// paragraph too large for what is left of maxBytes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "docx_edit/editing_doc/paragraph_index.hpp"
#include "docx_edit/export_walk/story_context.hpp"

namespace docx_edit::walk {

struct WalkState;

// What an inline object inherits from its place in the paragraph.
struct InlineShell {
    std::vector<Revision> revisions;
    FormattingMarks marks;
    std::optional<Link> link;
    Anchor anchor;
};

// The paragraph at `index` of the context's lists; `chunks` from its
// content start up to its mark. Ids are left empty.
std::vector<Inline> project_inlines(WalkState& state, StoryWalkContext& context, std::size_t index,
                                    std::span<const StorySpan> chunks, std::uint64_t depth);

// A range anchor over story offsets [start, end) mapped into the view, or
// a copy of the fallback without a range view; overrides win.
Anchor inline_anchor(const StoryWalkContext& context, const ParagraphView& view,
                     std::optional<RangeView> range_view, std::uint32_t start, std::uint32_t end,
                     const Anchor& fallback);

// A positioned item as an inline; none for a break the view leaves out.
std::optional<Inline> make_inline(WalkState& state, const Anchor& anchor,
                                  const PositionedRunItem& item);

// The inline with the shell's facts and the given kind.
Inline assemble_inline(const InlineShell& shell, InlineKind kind);

}  // namespace docx_edit::walk
