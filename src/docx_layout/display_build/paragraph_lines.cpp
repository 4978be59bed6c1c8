/*
 * Turns one paragraph fragment's laid-out lines into display primitives: the paragraph box first,
 * then for each line its list marker, text runs, tab leaders, inline images and horizontal rules,
 * then the "¶" of a revised mark, and last the paragraph-wide metadata stamped on everything
 * added. The direction is settled once, by the placement or by scanning the runs.
 * paragraph_indents then turns the page-side indents into start and end values that the box, each
 * line's room and its alignment shift all read. A ParagraphRun carries the shared state, chiefly
 * the pen that moves across each line's items, and a placement may limit drawing to a window of
 * lines, restarted from tops and cursors an earlier pass logged.
 */
#include "docx_layout/display_build/paragraph_lines.hpp"

#include <algorithm>
#include <cmath>

#include "docx_layout/display_build/block_index.hpp"
#include "docx_layout/display_build/display_build_seams.hpp"
#include "docx_layout/display_build/line_items.hpp"
#include "docx_layout/display_build/run_text_style.hpp"
#include "docx_layout/display_build/text_run_emit.hpp"
#include "platform/core/utf8.hpp"

namespace docx_layout {

namespace {

// Used when the paragraph gives no default font size, or one that is not finite or not positive.
inline constexpr double PARAGRAPH_DEFAULT_SIZE_PT = 11;

// A code point in any of these ranges decides a right-to-left paragraph in paragraph_is_rtl.
bool paragraph_strong_rtl(char32_t c) {
    return (c >= 0x0590 && c <= 0x085F) || (c >= 0x08A0 && c <= 0x08FF) ||
           (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// A code point in any of these ranges decides a left-to-right paragraph; characters in neither
// range are skipped.
bool paragraph_strong_ltr(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x00C0 && c <= 0x02B8) ||
           (c >= 0x0370 && c <= 0x0589) || (c >= 0x10A0 && c <= 0x10FF) ||
           (c >= 0x1E00 && c <= 0x1FFF);
}

// Indents by the side a line starts and ends on. Lines are placed from the
// start side: a left-to-right line from the fragment's left edge, a
// right-to-left one from its right edge.
struct ParagraphIndents {
    double start = 0;  // the start side: the right one in a right-to-left paragraph
    double end = 0;
    // Where the first line begins, measured from the start side; every other line begins at
    // `line_start`.
    double first_line_start = 0;
    double line_start = 0;
    // Kept so the box start and the list marker can use the hanging amount after it has been
    // clamped to the span.
    double hanging = 0;
    double box_floor = 0;  // how far out on the start side the box may begin
    double left_side(bool rtl) const { return rtl ? end : start; }
};

// How far past the fragment's left and right edges a negative indent may
// move a line: to the page's edges, and no further out than the fragment
// itself stands. Without the page's width the right edge is the fragment's.
struct LineReach {
    double left = 0;
    double right = 0;
};

// For example, with x = 72, width 468 and a 612 page, a line may reach 72 past either edge;
// without a page width the right reach stays 0.
LineReach paragraph_line_reach(double x, double width, const std::optional<double>& page_width) {
    LineReach reach{.left = std::max(0.0, x)};
    if (page_width) reach.right = std::max(0.0, *page_width - (x + width));
    return reach;
}

// `low` first: a NaN bound leaves the value to the other.
double paragraph_bounded(double value, double low, double high) {
    return std::max(low, std::min(value, high));
}

// A side indent may be negative, down to the page's edge; one wider than the
// room leaves the line at the far edge. NaN counts as none.
double paragraph_side_indent(const std::optional<double>& value, double low, double high) {
    // A missing value or NaN gives 0, so one bad indent leaves the line at the fragment's edge.
    if (!value || std::isnan(*value)) return 0;
    return paragraph_bounded(*value, low, high);
}

// First-line and hanging indents count only when positive.
double paragraph_indent_value(const std::optional<double>& value, double high) {
    // Zero, negative and missing values all give 0; a positive one is capped at the whole span a
    // line can cover.
    return value && *value > 0 ? std::min(*value, high) : 0;
}

// The input's `left` and `right` are the indents at the fragment's left and
// right edges in either direction; `firstLine` and `hanging` move the first
// line at the start side, the left in a left-to-right paragraph and the
// right in a right-to-left one. This is the one place the page's sides
// become the start and end of the lines. Every line starts between the
// page's edges, however large the indents.
ParagraphIndents paragraph_indents(const ParaAttrsIn* attrs, bool rtl, bool visible_marker,
                                   double width, LineReach reach) {
    ParagraphIndents out;
    // Without indent attributes every field stays 0: lines run from the fragment's edge with no
    // hanging.
    if (!attrs || !attrs->indent) return out;
    const IndentIn& indent = *attrs->indent;
    // The whole width a line may cover, fragment plus both reaches; it caps first-line and hanging
    // indents.
    const double span = std::max(0.0, width) + reach.left + reach.right;
    // Each side is clamped on its own: it may move out by its side's reach and in as far as the
    // far edge plus the other reach.
    double left = paragraph_side_indent(indent.left, -reach.left, width + reach.right);
    double right = paragraph_side_indent(indent.right, -reach.right, width + reach.left);
    const double first_line = paragraph_indent_value(indent.first_line, span);
    const double hanging = paragraph_indent_value(indent.hanging, span);
    // Both the indents and the reaches are swapped, so every bound below stays on the right side
    // in a right-to-left paragraph.
    if (rtl) {
        std::swap(left, right);
        std::swap(reach.left, reach.right);
    }
    // From here `left` and `reach.left` are the start side's.
    out.start = left;
    out.end = right;
    out.hanging = hanging;
    // With no start indent a hanging indent sets where the later lines begin, e.g. hanging 18
    // gives line_start 18 while the first line may stay at 0.
    out.line_start = hanging > 0 && left == 0 ? hanging : left;
    // Worked case: left 36, hanging 18 puts the first line at 18 without a marker and at 36 with
    // one, since the marker fills the hanging room ahead of the text.
    if (left > 0 && hanging > 0)
        out.first_line_start =
            visible_marker ? left + std::max(0.0, hanging - left) : left - hanging;
    else if (left < 0 && hanging > 0)
        // A marker hangs into the margin as far as the page allows.
        out.first_line_start =
            visible_marker ? std::max(left, hanging - reach.left) : left - hanging;
    else if (left != 0)
        out.first_line_start = left + first_line;
    else if (first_line > 0)
        out.first_line_start = first_line;
    else
        out.first_line_start = hanging > 0 && visible_marker ? hanging : 0;
    // Clamped last, so no combination of indents puts a line's start beyond the page's edges.
    const double furthest = width + reach.right;
    out.first_line_start = paragraph_bounded(out.first_line_start, -reach.left, furthest);
    out.line_start = paragraph_bounded(out.line_start, -reach.left, furthest);
    // The box may start out in the margin only when the start indent itself is negative.
    out.box_floor = left < 0 ? -reach.left : 0;
    return out;
}

// Where the box around the fragment's lines begins on the start side: at
// the first line when the fragment holds it and it starts further out than
// the other lines, its list marker (`marker_width` before the line's start,
// 0 without one) taken in, never beyond the fragment's edge, or the page's
// for a paragraph set out into the margin.
double paragraph_box_start(const ParagraphIndents& indents, const ParagraphFragmentIn& fragment,
                           std::size_t line_count, double marker_width) {
    const bool holds_first = fragment.from_line == 0 && fragment.to_line > 0 && line_count > 0 &&
                             fragment.carried_from_prev != true;
    if (!holds_first) return indents.start;
    return std::max(indents.box_floor,
                    std::min(indents.start, indents.first_line_start - marker_width));
}

double paragraph_line_shift(const ParaAttrsIn* attrs, bool rtl, double available, double content) {
    // Any alignment other than right or center, and a missing one in a left-to-right paragraph,
    // gives no shift.
    const std::optional<std::string>& alignment = attrs ? attrs->alignment : std::nullopt;
    // Right alignment, or none in a right-to-left paragraph, pushes the line to the far side: with
    // 400 of room and 300 of content the shift is 100.
    if (alignment == "right" || (!alignment && rtl)) return std::max(0.0, available - content);
    // Centering splits the spare room, 50 in the same example; content wider than the room never
    // shifts left.
    if (alignment == "center") return std::max(0.0, (available - content) * 0.5);
    return 0;
}

PrimitiveMetadata& paragraph_metadata_of(Primitive& primitive) {
    // Every primitive kind carries a `metadata` member; this reads it whichever kind is held.
    return std::visit([](auto& kind) -> PrimitiveMetadata& { return kind.metadata; },
                      primitive.kind);
}

// Line primitives are left out of the per-line and per-paragraph stamping below.
bool paragraph_is_line(const Primitive& primitive) {
    return std::holds_alternative<LinePrimitive>(primitive.kind);
}

// A rule stands alone when everything else on its line is hidden or empty text.
bool paragraph_rule_alone(const std::vector<LineSegment>& segments,
                          std::optional<std::int64_t> doc_start) {
    return std::all_of(segments.begin(), segments.end(), [&](const LineSegment& segment) {
        // Segments at the rule's own position pass; every other one must be hidden or empty text,
        // and an empty segment list counts as alone.
        if (segment.doc_start && segment.doc_start == doc_start) return true;
        const auto* text = std::get_if<TextRunIn>(&segment.run->kind);
        return text && (text->attrs.hidden == true || segment.text.empty());
    });
}

std::optional<std::int64_t> paragraph_line_break_position(
    const std::vector<LineSegment>& segments) {
    // The first line break that has a document position wins; breaks without one are passed over.
    for (const LineSegment& segment : segments)
        if (std::holds_alternative<LineBreakRunIn>(segment.run->kind) && segment.doc_start)
            return segment.doc_start;
    return std::nullopt;
}

// The state shared by the line loop and its helpers for one fragment; only `pen` changes, holding
// the x where the next item is drawn.
struct ParagraphRun {
    std::vector<Primitive>& primitives;
    const ParagraphFragmentIn& fragment;
    const ParagraphBlockIn& block;
    const BuildContext& context;
    const ParagraphPlacement& placement;
    const ParaAttrsIn* attrs;
    const BlockIdentity identity;
    const bool rtl;
    const ParagraphIndents indents;
    const bool visible_marker;
    double pen = 0;
};

void paragraph_emit_items(ParagraphRun& p, const LineIn& line, const LineLayout& layout,
                          LazyLineSegments& segments, double line_top, double baseline,
                          bool& text_positioned) {
    // One rounded word spacing for the whole line, handed to every text run on it.
    const std::optional<DisplayNumber> word_spacing =
        layout.word_spacing ? std::optional<DisplayNumber>(round3_number(*layout.word_spacing))
                            : std::nullopt;
    const double rule_width = std::max(0.0, p.fragment.width - p.indents.start - p.indents.end);
    // Both auto-spacing switches are on unless the paragraph sets them to false explicitly.
    const bool auto_space_de = !p.attrs || p.attrs->auto_space_de != false;
    const bool auto_space_dn = !p.attrs || p.attrs->auto_space_dn != false;
    for (const LineItem& item : layout.items) {
        switch (item.kind) {
            case LineItemKind::Text:
            case LineItemKind::Field: {
                const RunAttrsIn& run = *run_attrs_of(*item.run);
                // Only plain text items are checked against the paragraph's horizontal rules;
                // field items always draw as text.
                if (item.kind == LineItemKind::Text && p.attrs &&
                    !p.attrs->horizontal_rules.empty()) {
                    const HorizontalRuleOutcome rule = paint_horizontal_rule(
                        p.primitives,
                        {.block = p.block,
                         .identity = p.identity,
                         .doc_start = item.doc_start,
                         .doc_end = item.doc_end,
                         .run_hidden = run.hidden == true,
                         .alone_on_line = paragraph_rule_alone(segments.get(), item.doc_start),
                         .line_start_x = p.placement.x + p.indents.left_side(p.rtl),
                         .content_width = rule_width,
                         .baseline = baseline,
                         .pen_x = p.pen});
                    // A matched rule either replaces the item, skipping its text and leaving the
                    // pen alone, or draws and moves the pen before the text is drawn.
                    if (rule.matched) {
                        if (rule.skip_item) continue;
                        p.pen = rule.pen_x;
                    }
                }
                emit_text_run(p.primitives, {.text = item.text,
                                             .run = run,
                                             .identity = p.identity,
                                             .doc_start = item.doc_start,
                                             .doc_end = item.doc_end,
                                             .x = p.pen,
                                             .baseline = baseline,
                                             .width = item.advance,
                                             .line_top = line_top,
                                             .line_bottom = line_top + line.line_height,
                                             .word_spacing = word_spacing,
                                             .bidi_level = item.bidi_level,
                                             .measured = item.measured,
                                             .source_start = item.char_start,
                                             .source_end = item.char_end,
                                             .logical_order = item.logical_order,
                                             .clip = line.synthetic_fallback,
                                             .fonts = p.context.fonts,
                                             .auto_space_de = auto_space_de,
                                             .auto_space_dn = auto_space_dn,
                                             .field = std::get_if<FieldRunIn>(&item.run->kind)});
                // Only text with a document position counts as a caret anchor for the line.
                if (item.doc_start) text_positioned = true;
                p.pen += item.advance;
                break;
            }
            case LineItemKind::Tab:
                paint_tab_leader(p.primitives, {.run = std::get<TabRunIn>(item.run->kind),
                                                .block = p.block,
                                                .identity = p.identity,
                                                .fragment_x = p.placement.x,
                                                .pen_x = p.pen,
                                                .advance = item.advance,
                                                .baseline = baseline,
                                                .logical_order = item.logical_order});
                p.pen += item.advance;
                break;
            case LineItemKind::Image:
                // An inline image moves the pen by whatever width its painter returns, not by the
                // item's advance.
                p.pen +=
                    paint_inline_image(p.primitives, {.run = std::get<ImageRunIn>(item.run->kind),
                                                      .identity = p.identity,
                                                      .context = p.context,
                                                      .doc_start = item.doc_start,
                                                      .doc_end = item.doc_end,
                                                      .logical_order = item.logical_order,
                                                      .bidi_level = item.bidi_level,
                                                      .only_piece = item.only_piece,
                                                      .pen_x = p.pen,
                                                      .line_top = line_top,
                                                      .line_height = line.line_height,
                                                      .baseline = baseline});
                break;
            case LineItemKind::LineBreak:
                break;
        }
    }
}

// The anchor of a line that placed no text with a position, so a caret can
// still land on it.
void paragraph_empty_line_anchor(ParagraphRun& p, LazyLineSegments& segments, double x,
                                 double baseline) {
    std::optional<std::int64_t> position = paragraph_line_break_position(segments.get());
    // Without a line break, the position just inside the fragment start is used; a start already
    // at INT64_MAX is kept rather than overflowed by adding 1.
    if (!position && p.fragment.pm_start)
        position = p.fragment.pm_start == INT64_MAX ? INT64_MAX : *p.fragment.pm_start + 1;
    if (!position) return;
    TextRunPrimitive anchor;
    anchor.x = round3_number(x);
    anchor.baseline_y = round3_number(baseline);
    anchor.width = round3_number(0);
    anchor.font = css_font_text(RunAttrsIn{});
    anchor.color = "#000000";
    anchor.metadata.doc_start = position;
    anchor.metadata.doc_end = position;
    p.primitives.push_back({std::move(anchor)});
}

void paragraph_stamp(ParagraphRun& p, std::size_t first) {
    const ParagraphFragmentIn& fragment = p.fragment;
    const bool groups = !p.block.sdt_groups.empty();
    // Nothing to stamp: no positions, paragraph id, line range or content-control groups.
    if (!fragment.pm_start && !fragment.pm_end && !p.block.para_id &&
        !p.placement.stamp_line_range && !groups)
        return;
    // The innermost group's attributes and the full path are built once and copied onto each
    // primitive.
    std::optional<SdtAttrs> sdt;
    std::vector<SdtAttrs> sdt_path;
    if (groups) {
        sdt = sdt_attrs_from_group(p.block.sdt_groups.back(), p.block.sdt_groups.size());
        sdt_path = sdt_path_from_groups(p.block.sdt_groups);
    }
    // Starts at `first`, so only what this fragment added, box and mark included, is stamped.
    for (std::size_t i = first; i < p.primitives.size(); ++i) {
        if (paragraph_is_line(p.primitives[i])) continue;
        PrimitiveMetadata& meta = paragraph_metadata_of(p.primitives[i]);
        // Each field is written only when present, so values a primitive already holds are not
        // cleared.
        if (fragment.pm_start) meta.fragment_doc_start = fragment.pm_start;
        if (fragment.pm_end) meta.fragment_doc_end = fragment.pm_end;
        if (p.block.para_id) meta.para_id = p.block.para_id;
        if (p.placement.stamp_line_range) {
            meta.from_line = fragment.from_line;
            meta.to_line = fragment.to_line;
        }
        if (groups) {
            meta.sdt = *sdt;
            meta.sdt_path = sdt_path;
        }
    }
}

}  // namespace

bool paragraph_is_rtl(const ParagraphBlockIn& block) {
    // An explicit bidi setting wins; otherwise the paragraph is right-to-left only if some text
    // run is marked so.
    if (block.attrs && block.attrs->bidi == true) return true;
    const auto marked = std::find_if(block.runs.begin(), block.runs.end(), [](const RunIn& run) {
        const auto* text = std::get_if<TextRunIn>(&run.kind);
        return text && text->attrs.rtl == true;
    });
    if (marked == block.runs.end()) return false;
    // Scanning starts at the first marked run: runs before it are ignored, and the first strong
    // character from there decides.
    for (auto it = marked; it != block.runs.end(); ++it) {
        const auto* text = std::get_if<TextRunIn>(&it->kind);
        if (!text) continue;
        // next_scalar advances `pos` past each decoded code point.
        for (std::size_t pos = 0; pos < text->text.size();) {
            const char32_t c = platform::next_scalar(text->text, pos);
            if (paragraph_strong_rtl(c)) return true;
            if (paragraph_strong_ltr(c)) return false;
        }
    }
    // A marked run with no strong character anywhere after it still makes the paragraph
    // right-to-left.
    return true;
}

void emit_paragraph_lines(std::vector<Primitive>& primitives, const ParagraphFragmentIn& fragment,
                          const ParagraphBlockIn& block, const std::vector<LineIn>& lines,
                          const BuildContext& context, const ParagraphPlacement& placement) {
    // Everything from this index on belongs to this fragment and is stamped at the end.
    const std::size_t first = primitives.size();
    const ParaAttrsIn* attrs = block.attrs ? &*block.attrs : nullptr;
    // A direction given by the placement wins over scanning the runs, and the choice is logged for
    // later passes.
    const bool rtl = placement.rtl ? *placement.rtl : paragraph_is_rtl(block);
    if (placement.log) placement.log->rtl = rtl;
    // A marker counts only when its text is non-empty and it is not hidden; this decides both the
    // hanging layout and whether the marker is painted.
    const bool visible_marker = attrs && attrs->list_marker && !attrs->list_marker->empty() &&
                                attrs->list_marker_hidden != true;
    ParagraphRun p{.primitives = primitives,
                   .fragment = fragment,
                   .block = block,
                   .context = context,
                   .placement = placement,
                   .attrs = attrs,
                   .identity = block_identity(fragment.block_id),
                   .rtl = rtl,
                   .indents = paragraph_indents(
                       attrs, rtl, visible_marker, fragment.width,
                       paragraph_line_reach(placement.x, fragment.width, context.page_width)),
                   .visible_marker = visible_marker,
                   .pen = placement.x};
    // The box is pushed before any line so its shading lies under the text; its start side takes
    // in a visible list marker on the first line.
    paint_paragraph_box(primitives,
                        {.fragment = fragment,
                         .block = block,
                         .identity = p.identity,
                         .x = placement.x,
                         .y = placement.y,
                         .start_indent = paragraph_box_start(
                             p.indents, fragment, lines.size(),
                             visible_marker ? list_marker_width(*attrs, p.indents.hanging) : 0),
                         .end_indent = p.indents.end,
                         .rtl = rtl,
                         .previous_borders = placement.previous_borders,
                         .next_borders = placement.next_borders,
                         .next_top = placement.next_top});

    const double default_size = attrs && attrs->default_font_size &&
                                        std::isfinite(*attrs->default_font_size) &&
                                        *attrs->default_font_size > 0
                                    ? *attrs->default_font_size
                                    : PARAGRAPH_DEFAULT_SIZE_PT;
    const bool justify = attrs && attrs->alignment == "justify";
    // A paragraph ending in a line break stretches its last line too when justified.
    const bool ends_with_break =
        !block.runs.empty() && std::holds_alternative<LineBreakRunIn>(block.runs.back().kind);
    // Lines past the end of `lines` are never read, whatever to_line says.
    const std::uint64_t to = std::min<std::uint64_t>(fragment.to_line, lines.size());
    double line_top = placement.y;
    double last_baseline = placement.y;
    RunTextCursor cursor;
    std::uint64_t shown = 0;
    // A window draws its lines and the last one, stepping over the rest:
    // the first line of each stretch starts where the whole drawing found.
    const ParagraphLineWindow* window = placement.window;
    const auto drawn_from = [&](std::uint64_t index) {
        if (!window || index >= to) return index;
        const std::uint64_t last = std::min(window->last, to);
        if (index < window->first && window->first < last) return window->first;
        if (index >= window->first && index < last) return index;
        return to - 1 >= index ? to - 1 : to;
    };
    // `next` is the index that follows the previous drawn line; a gap means lines were skipped.
    std::uint64_t next = fragment.from_line;
    for (std::uint64_t index = drawn_from(fragment.from_line); index < to;
         index = drawn_from(index + 1), ++shown) {
        const LineIn& line = lines[index];
        // After a skip the running top and cursor cannot be carried on, so both come from the
        // window's recorded values for this line.
        if (window && index != next) {
            line_top = placement.y + (*window->tops)[index];
            cursor = (*window->cursors)[index];
        }
        next = index + 1;
        // Logs the top, relative to the fragment, and the cursor each line starts from, before
        // float skipping, so that a window can restart at any line.
        if (placement.log) {
            placement.log->tops.push_back(line_top - placement.y);
            placement.log->cursors.push_back(cursor);
        }
        // Room cleared for floats above the line pushes it down before its baseline is set.
        line_top += line.float_skip_before.value_or(0);
        const double baseline = line_top + line.ascent;
        const std::size_t line_first = primitives.size();
        // The first-line indent applies only to the paragraph's real first line, not to a
        // continuation fragment's first line.
        const bool first_line = index == 0 && fragment.carried_from_prev != true;
        const double start = first_line ? p.indents.first_line_start : p.indents.line_start;
        const double left_offset = line.left_offset.value_or(0);
        // E.g. width 468, start 36, end 0 and no offsets leave 432 for the line's content.
        const double available = std::max(0.0, fragment.width - start - p.indents.end -
                                                   left_offset - line.right_offset.value_or(0));
        // The paragraph's last line is not stretched, unless the paragraph ends with a break; the
        // check uses all of its lines, not the fragment's end.
        const bool stretch = justify && (index + 1 < lines.size() || ends_with_break);
        LazyLineSegments segments(block, line, cursor);
        const LineLayout layout = layout_line_items(
            {.block = block,
             .context = context,
             .base_level = static_cast<std::uint8_t>(rtl ? 1 : 0),
             .default_size_pt = default_size,
             .rule_content_width = std::max(0.0, fragment.width - p.indents.start - p.indents.end),
             .justify_to = stretch ? std::optional<double>(available) : std::nullopt,
             .cursor = cursor},
            line, segments);
        // A justified line fills its room; one left unstretched (the last, or
        // one without spaces) stays at the start side, the right of a
        // right-to-left paragraph.
        const double shift =
            justify ? (rtl ? std::max(0.0, available - layout.content_width) : 0)
                    : paragraph_line_shift(attrs, rtl, available, layout.content_width);
        // The left end of the room the line may fill; alignment shifts it
        // within that room.
        const double line_x = placement.x + left_offset + (rtl ? p.indents.end : start);
        // In a right-to-left paragraph the room's left end is the end indent, since the start side
        // is on the right.
        p.pen = line_x + shift;
        // The marker is painted at the shifted line start before the text, and only on the real
        // first line.
        if (first_line && visible_marker)
            paint_list_marker(primitives, {.attrs = *attrs,
                                           .identity = p.identity,
                                           .line_start_x = p.pen,
                                           .content_width = layout.content_width,
                                           .baseline = baseline,
                                           .hanging = p.indents.hanging,
                                           .rtl = rtl});
        bool text_positioned = false;
        paragraph_emit_items(p, line, layout, segments, line_top, baseline, text_positioned);
        // A line with no positioned text gets a zero-width anchor at the room's left end,
        // unshifted, so a caret can still land on it.
        if (!text_positioned) paragraph_empty_line_anchor(p, segments, line_x, baseline);
        // Each non-line primitive this line added is tagged with its line index.
        for (std::size_t i = line_first; i < primitives.size(); ++i)
            if (!paragraph_is_line(primitives[i]))
                paragraph_metadata_of(primitives[i]).line_index = index;
        if (placement.log && placement.log->line_drawn)
            placement.log->line_drawn(primitives, line_first);
        // The last drawn line's baseline places the paragraph's "¶" mark.
        last_baseline = baseline;
        line_top += line.line_height;
    }
    // With a window, the mark counts all of the fragment's lines as shown, not just those drawn.
    if (window) shown = to > fragment.from_line ? to - fragment.from_line : 0;
    // The mark follows the pen where the last drawn line ended; it is skipped when no line was
    // shown or the paragraph carries on.
    paint_paragraph_mark(primitives, {.fragment = fragment,
                                      .block = block,
                                      .identity = p.identity,
                                      .lines_shown = shown,
                                      .last_baseline = last_baseline,
                                      .pen_x = p.pen});
    // Stamped last so the box, every line's primitives and the mark all get the paragraph's
    // metadata.
    paragraph_stamp(p, first);
}

}  // namespace docx_layout
