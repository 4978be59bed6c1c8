#pragma once
// The content of one paragraph line as items in visual order, each with its
// advance: from the line's typeset lists when it carries them, else
// estimated from its runs, split by bidi level and reordered. Justification
// is applied here, where the spaces are counted.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docx_layout/display_build/build_context.hpp"
#include "docx_layout/wire/line_in.hpp"
#include "docx_layout/wire/paragraph_block_in.hpp"

namespace docx_layout {

enum class LineItemKind : std::uint8_t { Text, Tab, Image, LineBreak, Field };

struct LineItem {
    LineItemKind kind = LineItemKind::Text;
    const RunIn* run = nullptr;
    std::string text;  // the slice of a text item, the result of a field
    std::optional<std::int64_t> doc_start;
    std::optional<std::int64_t> doc_end;
    std::optional<std::uint64_t> logical_order;
    double advance = 0;
    std::uint64_t char_start = 0;  // UTF-16 range within the run
    std::uint64_t char_end = 0;
    std::uint8_t bidi_level = 0;
    bool measured = false;    // from the line's typeset lists
    bool only_piece = false;  // an image alone on its line
};

// One run's share of a line.
struct LineSegment {
    const RunIn* run = nullptr;
    std::string_view text;  // a text run's slice for the line
    std::optional<std::int64_t> doc_start;
    std::optional<std::int64_t> doc_end;
};

// A walk along one run's text in UTF-16 units. A paragraph's lines and
// pieces lie close together in its runs, so each cut moves on from where
// the last ended instead of counting the run again from its start.
struct RunTextCursor {
    const std::string* text = nullptr;
    std::uint64_t unit = 0;
    std::size_t byte = 0;
};

struct RunTextCut {
    std::string_view text;    // the characters wholly inside the range
    std::uint64_t start = 0;  // the range held to the text's length
    std::uint64_t end = 0;
};

RunTextCut cut_run_text(RunTextCursor& cursor, const std::string& text, std::uint64_t start,
                        std::uint64_t end);

struct LineSetup {
    const ParagraphBlockIn& block;
    const BuildContext& context;
    std::uint8_t base_level = 0;
    double default_size_pt = 11;
    double rule_content_width = 0;     // the width horizontal rules span
    std::optional<double> justify_to;  // the available width of a line to justify
    RunTextCursor& cursor;             // the paragraph's
};

struct LineLayout {
    std::vector<LineItem> items;  // in visual order
    double content_width = 0;
    std::optional<double> word_spacing;  // the justification, when a line was stretched
    bool typeset = false;
};

std::vector<LineSegment> line_segments(const ParagraphBlockIn& block, const LineIn& line,
                                       RunTextCursor& cursor);

// A line's segments, cut only when something asks for them: lines with
// typeset pieces mostly never do.
class LazyLineSegments {
  public:
    LazyLineSegments(const ParagraphBlockIn& block, const LineIn& line, RunTextCursor& cursor)
        : block_(block), line_(line), cursor_(cursor) {}
    const std::vector<LineSegment>& get() {
        if (!segments_) segments_ = line_segments(block_, line_, cursor_);
        return *segments_;
    }

  private:
    const ParagraphBlockIn& block_;
    const LineIn& line_;
    RunTextCursor& cursor_;
    std::optional<std::vector<LineSegment>> segments_;
};

LineLayout layout_line_items(const LineSetup& setup, const LineIn& line,
                             LazyLineSegments& segments);

// Rule L2 of the bidi algorithm over items: every maximal stretch at or
// above each level, from the highest down to the lowest odd one, reversed.
void reorder_line_items(std::vector<LineItem>& items);

// The run attributes of a text, tab or field run; null for others.
const RunAttrsIn* run_attrs_of(const RunIn& run);

}  // namespace docx_layout
