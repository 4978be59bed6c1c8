/*
 * Turns one line of a paragraph into the items the line painter draws, each with its run, text
 * slice, document range, advance and bidi level. layout_line_items prefers the typesetter's lists
 * for the line: bidi slices, else cluster advances, else run advances. It sorts their pieces into
 * visual order and maps each back into its run's text through cut_run_text. Only when no such list
 * is present and complete does it estimate instead, from line_segments. The estimate scales
 * guessed text widths to the measured line width, runs bidi analysis over the line's text, splits
 * each text or field by level and reorders everything with reorder_line_items. Both paths share
 * justification and a RunTextCursor, which remembers where the last cut of a run's text ended so
 * later cuts resume there.
 */
#include "docx_layout/display_build/line_items.hpp"

#include <algorithm>
#include <cmath>

#include "docx_layout/display_build/display_build_seams.hpp"
#include "docx_layout/display_build/inline_run_utils.hpp"
#include "docx_layout/display_build/run_metadata.hpp"
#include "ooxml_text/bidi/paragraph_bidi.hpp"
#include "platform/core/utf8.hpp"

namespace docx_layout {

namespace {

// The width in px of a tab without its own width, on an estimated line.
inline constexpr double LINE_ITEMS_DEFAULT_TAB = 48;

// One typeset entry: its run, its UTF-16 range within the run's text, its advance, the key that
// sorts it into visual order, its bidi level and its logical order.
struct LinePiece {
    std::uint64_t run_index = 0;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    double advance = 0;
    std::uint64_t key = 0;
    std::uint8_t level = 0;
    std::optional<std::uint64_t> logical_order;
};

template <class Entry>
bool line_items_complete(const Entry& e) {
    return e.run_index && e.start_char && e.end_char && e.advance;
}

template <class Entry, class Level, class Key>
std::optional<std::vector<LinePiece>> line_items_pieces_of(const std::vector<Entry>& entries,
                                                           Level level, Key key) {
    std::vector<LinePiece> pieces;
    pieces.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        // One incomplete entry discards the whole list, and the line is then estimated rather than
        // typeset from another list.
        if (!line_items_complete(e)) return std::nullopt;
        pieces.push_back({*e.run_index, *e.start_char, *e.end_char, *e.advance, key(e, i), level(e),
                          e.logical_order});
    }
    return pieces;
}

// The typeset pieces in visual order, or none when the line has no complete
// list and is estimated instead.
std::optional<std::vector<LinePiece>> line_items_typeset_pieces(const LineSetup& setup,
                                                                const LineIn& line) {
    const std::uint8_t base = setup.base_level;
    std::optional<std::vector<LinePiece>> pieces;
    bool sort = true;
    // Only the first non-empty list is read: bidi slices, else cluster advances, else run
    // advances. An incomplete first list is not replaced by a later one.
    if (!line.bidi_slices.empty()) {
        pieces = line_items_pieces_of(
            line.bidi_slices, [&](const auto& e) { return e.bidi_level.value_or(base); },
            [](const auto& e, std::size_t i) { return e.visual_order.value_or(i); });
    } else if (!line.cluster_advances.empty()) {
        pieces = line_items_pieces_of(
            line.cluster_advances, [&](const auto& e) { return e.bidi_level.value_or(base); },
            [](const auto& e, std::size_t i) -> std::uint64_t {
                // Cluster keys are the x offset in thousandths, with negatives as 0 and huge
                // values saturating, so 1.2345 gives 1235. A cluster without an offset uses its
                // index.
                if (!e.x_offset) return i;
                const double scaled = std::round(std::max(0.0, *e.x_offset) * 1000);
                return scaled >= 1.8e19 ? UINT64_MAX : static_cast<std::uint64_t>(scaled);
            });
    } else if (!line.run_advances.empty()) {
        const std::vector<RunIn>& runs = setup.block.runs;
        pieces = line_items_pieces_of(
            line.run_advances,
            [&](const auto& e) -> std::uint8_t {
                // A run index past the runs, or a run without its own level, takes the base level.
                if (*e.run_index >= runs.size()) return base;
                const RunAttrsIn* attrs = run_attrs_of(runs[*e.run_index]);
                return attrs && attrs->bidi_level ? *attrs->bidi_level : base;
            },
            [](const auto&, std::size_t i) { return static_cast<std::uint64_t>(i); });
        // Run advances keep their list order.
        sort = false;
    }
    // The sort is stable, so entries with equal keys keep their list order.
    if (pieces && sort)
        std::stable_sort(pieces->begin(), pieces->end(),
                         [](const LinePiece& a, const LinePiece& b) { return a.key < b.key; });
    return pieces;
}

std::size_t line_items_char_length(unsigned char lead) {
    // The sequence length comes from the lead byte; callers count only four-byte sequences as two
    // UTF-16 units.
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

}  // namespace

RunTextCut cut_run_text(RunTextCursor& cursor, const std::string& text, std::uint64_t start,
                        std::uint64_t end) {
    // The cursor keeps a byte and UTF-16 position within one text and restarts at 0 when handed
    // another, so successive cuts of one run resume from the last end.
    if (cursor.text != &text) cursor = {&text, 0, 0};
    // Pieces in visual order may go back within the run: step back over whole
    // characters while they still start at or after `start`.
    while (cursor.byte > 0 && cursor.unit > start) {
        std::size_t lead = cursor.byte - 1;
        while (lead > 0 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
        // A four-byte character is a surrogate pair, two units; stepping back stops rather than
        // cross below `start`.
        const std::uint64_t units = cursor.byte - lead == 4 ? 2 : 1;
        if (cursor.unit - units < start) break;
        cursor.byte = lead;
        cursor.unit -= units;
    }
    const auto step = [&text](std::size_t byte) {
        const std::size_t length = line_items_char_length(static_cast<unsigned char>(text[byte]));
        // The step never passes the text's end, even for a truncated last sequence.
        return std::pair<std::size_t, std::uint64_t>{std::min(length, text.size() - byte),
                                                     length == 4 ? 2 : 1};
    };
    // A character that begins before `start` is not part of the cut.
    while (cursor.byte < text.size() && cursor.unit < start) {
        const auto [bytes, units] = step(cursor.byte);
        cursor.byte += bytes;
        cursor.unit += units;
    }
    RunTextCut cut;
    // When the text ends before `start`, the cut starts where the text ends: "ab" with start 5
    // starts at 2.
    cut.start = cursor.byte >= text.size() && cursor.unit < start ? cursor.unit : start;
    const std::size_t from = cursor.byte;
    while (cursor.byte < text.size()) {
        const auto [bytes, units] = step(cursor.byte);
        // Only characters wholly before `end` are taken; a surrogate pair straddling it is left
        // out.
        if (cursor.unit + units > end) break;
        cursor.byte += bytes;
        cursor.unit += units;
    }
    cut.text = std::string_view(text).substr(from, cursor.byte - from);
    const bool at_text_end = cursor.byte >= text.size();
    // An end past the text is cut to the text's length, and the end is never before the start:
    // "ab" with end UINT64_MAX ends at 2.
    cut.end = std::max(cut.start, at_text_end && cursor.unit < end ? cursor.unit : end);
    return cut;
}

namespace {

double line_items_field_width(const LineSetup& setup, const FieldRunIn& field) {
    const FieldWidthEntry* entry = field_widths_for(setup.context, field.pm_start);
    // NaN means no width was measured for this field on this page: there is no entry, or the page
    // index is past its per-page list.
    if (!entry || setup.context.page_index >= entry->per_page.size()) return NAN;
    return entry->per_page[setup.context.page_index];
}

bool line_items_image_floats(const ImageRunIn& image) {
    // Pictures floated by their wrap or display mode take no item on either path.
    return is_floating_wrap(image.wrap_type ? &*image.wrap_type : nullptr) ||
           (image.display_mode && *image.display_mode == "float");
}

std::vector<LineItem> line_items_from_pieces(const LineSetup& setup,
                                             const std::vector<LinePiece>& pieces) {
    RunTextCursor& cursor = setup.cursor;
    const std::vector<RunIn>& runs = setup.block.runs;
    std::vector<LineItem> items;
    items.reserve(pieces.size());
    for (const LinePiece& piece : pieces) {
        // Pieces that name a run past the paragraph's runs are dropped.
        if (piece.run_index >= runs.size()) continue;
        const RunIn& run = runs[piece.run_index];
        LineItem item{.run = &run,
                      .logical_order = piece.logical_order,
                      .advance = piece.advance,
                      .bidi_level = piece.level,
                      .measured = true};
        if (const auto* text = std::get_if<TextRunIn>(&run.kind)) {
            // The text is cut at the piece's UTF-16 range. Its document range is pm_start plus the
            // cut's offsets; without pm_start, only the run's end is kept.
            const RunTextCut cut = cut_run_text(cursor, text->text, piece.start, piece.end);
            item.char_start = cut.start;
            item.char_end = cut.end;
            item.text = std::string(cut.text);
            if (text->pm_start) {
                item.doc_start = saturating_position(*text->pm_start, item.char_start);
                item.doc_end = saturating_position(*text->pm_start, item.char_end);
            } else {
                item.doc_end = text->pm_end;
            }
            // A logical order from the piece wins over the run's.
            if (!item.logical_order) item.logical_order = text->attrs.logical_order;
        } else if (const auto* tab = std::get_if<TabRunIn>(&run.kind)) {
            item.kind = LineItemKind::Tab;
            item.doc_start = tab->pm_start;
            item.doc_end = tab->pm_end;
        } else if (const auto* image = std::get_if<ImageRunIn>(&run.kind)) {
            if (line_items_image_floats(*image)) continue;
            item.kind = LineItemKind::Image;
            item.doc_start = image->pm_start;
            item.doc_end = image->pm_end;
            // A picture's measured advance is replaced by its layout width, which is the rotated
            // bounds where given. only_piece is set when the typeset list has a single piece.
            item.advance = image_layout_width(*image);
            item.only_piece = pieces.size() == 1;
        } else if (const auto* field = std::get_if<FieldRunIn>(&run.kind)) {
            item.kind = LineItemKind::Field;
            item.text = field_display_text(*field, setup.context);
            item.doc_start = field->pm_start;
            item.doc_end = field->pm_end;
            // The per-page field width replaces the measured advance only when it is known.
            if (const double width = line_items_field_width(setup, *field); !std::isnan(width))
                item.advance = width;
            if (!item.logical_order) item.logical_order = field->attrs.logical_order;
        } else if (const auto* line_break = std::get_if<LineBreakRunIn>(&run.kind)) {
            item.kind = LineItemKind::LineBreak;
            item.doc_start = line_break->pm_start;
            item.doc_end = line_break->pm_end;
            item.advance = 0;
        } else {
            continue;
        }
        items.push_back(std::move(item));
    }
    return items;
}

// Every U+0020 of a text: the characters the painter widens by a line's word spacing.
std::uint64_t line_items_spaces(std::string_view text) {
    return static_cast<std::uint64_t>(std::count(text.begin(), text.end(), ' '));
}

// A justified line's slack, shared equally among every space of its text
// (text items and field results alike), and each entry grown by the shares
// of the spaces it holds. The painter widens every space of a primitive by
// the word spacing, so a caller's slice holding a stretch of spaces with
// the word beside it is then painted to the end of its advance, no further.
// The word spacing, or none for a line not justified, without spaces or
// with no room to fill.
template <class Entry>
std::optional<double> line_items_justify(const LineSetup& setup, std::vector<Entry>& entries,
                                         double Entry::*width, double& content_width) {
    if (!setup.justify_to) return std::nullopt;
    std::uint64_t spaces = 0;
    for (const Entry& entry : entries) spaces += line_items_spaces(entry.text);
    // With target 500, content 440 and six spaces, the spacing is 10: an entry with two spaces
    // grows by 20 and the content width becomes 500. A line already at or past its target gets no
    // spacing.
    const double slack = std::max(0.0, *setup.justify_to - content_width);
    if (spaces == 0 || slack <= 0) return std::nullopt;
    const double spacing = slack / static_cast<double>(spaces);
    for (Entry& entry : entries)
        entry.*width += static_cast<double>(line_items_spaces(entry.text)) * spacing;
    content_width += slack;
    return spacing;
}

// An estimated line: one entry per segment, before the split by level.
struct FallbackEntry {
    // Points into the segments handed to the estimate, which must outlive the entries.
    const LineSegment* segment = nullptr;
    LineItemKind kind = LineItemKind::Text;
    std::string text;  // a text's slice or a field's result
    double width = 0;
    bool estimated = false;  // scaled to fill the measured width
};

LineLayout line_items_fallback(const LineSetup& setup, const LineIn& line,
                               const std::vector<LineSegment>& segments) {
    std::vector<FallbackEntry> entries;
    entries.reserve(segments.size());
    // Estimated entries are scaled to fill the measured width less each field's fallback width,
    // whether or not a per-page width is found.
    double measured_width = line.width;
    double fixed = 0;
    double estimated = 0;
    for (const LineSegment& segment : segments) {
        FallbackEntry entry{.segment = &segment};
        const RunIn& run = *segment.run;
        if (const auto* text = std::get_if<TextRunIn>(&run.kind)) {
            entry.text = std::string(segment.text);
            const bool hidden = text->attrs.hidden == true;
            const std::optional<double> rule =
                segment.doc_start ? horizontal_rule_fallback_width(setup.block, *segment.doc_start,
                                                                   hidden, setup.rule_content_width)
                                  : std::nullopt;
            // A text segment starting at a horizontal rule takes the rule's fallback width as a
            // fixed width and is not estimated.
            if (rule) {
                entry.width = *rule;
            } else {
                entry.width = estimate_text_width(segment.text, text->attrs, setup.default_size_pt);
                entry.estimated = true;
            }
        } else if (const auto* tab = std::get_if<TabRunIn>(&run.kind)) {
            entry.kind = LineItemKind::Tab;
            entry.width = tab->width.value_or(LINE_ITEMS_DEFAULT_TAB);
        } else if (const auto* image = std::get_if<ImageRunIn>(&run.kind)) {
            if (line_items_image_floats(*image)) continue;
            entry.kind = LineItemKind::Image;
            entry.width = image_layout_width(*image);
        } else if (const auto* field = std::get_if<FieldRunIn>(&run.kind)) {
            entry.kind = LineItemKind::Field;
            entry.text = field_display_text(*field, setup.context);
            const FieldWidthEntry* widths = field_widths_for(setup.context, field->pm_start);
            const double page_width = line_items_field_width(setup, *field);
            if (widths) measured_width -= widths->fallback_width;
            if (!std::isnan(page_width)) {
                entry.width = page_width;
            } else {
                entry.width = estimate_text_width(entry.text, field->attrs, setup.default_size_pt);
                entry.estimated = true;
            }
        } else if (std::holds_alternative<LineBreakRunIn>(run.kind)) {
            entry.kind = LineItemKind::LineBreak;
        } else {
            continue;
        }
        (entry.estimated ? estimated : fixed) += entry.width;
        entries.push_back(std::move(entry));
    }
    if (estimated > 0 && measured_width > 0) {
        // Estimated widths are scaled so that, together with the fixed ones, they fill the
        // measured width: measured 300, fixed 100 and estimated 250 give a scale of 0.8. Fixed
        // widths past the measured width make the scale 0.
        const double scale = std::max(0.0, measured_width - fixed) / estimated;
        for (FallbackEntry& entry : entries)
            if (entry.estimated) entry.width *= scale;
    }
    LineLayout layout;
    for (const FallbackEntry& entry : entries) layout.content_width += entry.width;

    // A line of fixed widths only (rules, tabs, pictures, fields measured
    // for the page) stays as measured.
    if (estimated > 0)
        layout.word_spacing =
            line_items_justify(setup, entries, &FallbackEntry::width, layout.content_width);
    const double word_spacing = layout.word_spacing.value_or(0);

    // Levels for every character of the line's text, from the paragraph's
    // base direction.
    std::string line_text;
    for (const FallbackEntry& entry : entries)
        if (entry.kind == LineItemKind::Text || entry.kind == LineItemKind::Field)
            line_text += entry.text;
    std::vector<std::uint8_t> levels;
    levels.reserve(line_text.size());
    {
        const auto paragraphs = ooxml_text::analyze_paragraph_bidi(
            line_text, setup.base_level % 2 == 1 ? ooxml_text::TextDirection::RightToLeft
                                                 : ooxml_text::TextDirection::LeftToRight);
        std::vector<const ooxml_text::LevelRun*> runs;
        for (const auto& paragraph : paragraphs)
            for (const auto& run : paragraph.level_runs) runs.push_back(&run);
        std::size_t next_run = 0;
        for (std::size_t pos = 0; pos < line_text.size();) {
            const std::size_t at = pos;
            platform::next_scalar(line_text, pos);
            while (next_run < runs.size() && runs[next_run]->end <= at) ++next_run;
            levels.push_back(next_run < runs.size() && runs[next_run]->start <= at
                                 ? runs[next_run]->level
                                 : setup.base_level);
        }
    }

    std::size_t char_index = 0;
    std::vector<LevelPiece> pieces;
    for (const FallbackEntry& entry : entries) {
        const LineSegment& segment = *entry.segment;
        const RunAttrsIn* attrs = run_attrs_of(*segment.run);
        // Tabs, pictures and breaks become one item each at the base level, with a logical order
        // only where the run has attributes, which here means a tab.
        if (entry.kind != LineItemKind::Text && entry.kind != LineItemKind::Field) {
            layout.items.push_back({.kind = entry.kind,
                                    .run = segment.run,
                                    .doc_start = segment.doc_start,
                                    .doc_end = segment.doc_end,
                                    .logical_order = attrs ? attrs->logical_order : std::nullopt,
                                    .advance = entry.width,
                                    .bidi_level = setup.base_level,
                                    .only_piece = entries.size() == 1});
            continue;
        }
        pieces.clear();
        // Text and field runs always have attributes, so `attrs` is set here. Each level piece
        // becomes its own item, sharing out the entry's width.
        split_level_runs(pieces, entry.text, *attrs, segment.doc_start, segment.doc_end,
                         entry.width, word_spacing, levels, char_index, setup.base_level);
        for (const LevelPiece& piece : pieces) {
            layout.items.push_back({.kind = entry.kind,
                                    .run = segment.run,
                                    .text = std::string(piece.text),
                                    .doc_start = piece.doc_start,
                                    .doc_end = piece.doc_end,
                                    .logical_order = attrs->logical_order,
                                    .advance = piece.width,
                                    .char_start = piece.utf16_start,
                                    .char_end = piece.utf16_end,
                                    .bidi_level = piece.level});
        }
    }
    // Estimated items are put into visual order here; typeset pieces arrive already sorted.
    reorder_line_items(layout.items);
    return layout;
}

}  // namespace

const RunAttrsIn* run_attrs_of(const RunIn& run) {
    // Only text, tab and field runs carry attributes; pictures, line breaks and any other kind
    // give null.
    if (const auto* text = std::get_if<TextRunIn>(&run.kind)) return &text->attrs;
    if (const auto* tab = std::get_if<TabRunIn>(&run.kind)) return &tab->attrs;
    if (const auto* field = std::get_if<FieldRunIn>(&run.kind)) return &field->attrs;
    return nullptr;
}

std::vector<LineSegment> line_segments(const ParagraphBlockIn& block, const LineIn& line,
                                       RunTextCursor& cursor) {
    std::vector<LineSegment> out;
    const std::vector<RunIn>& runs = block.runs;
    // Runs from head to tail are taken, with the tail clamped to the last run; no runs, or a head
    // past them, give nothing.
    if (runs.empty() || line.head_run >= runs.size()) return out;
    const std::uint64_t tail = std::min<std::uint64_t>(line.tail_run, runs.size() - 1);
    for (std::uint64_t i = line.head_run; i <= tail; ++i) {
        const RunIn& run = runs[i];
        LineSegment segment{.run = &run};
        if (const auto* text = std::get_if<TextRunIn>(&run.kind)) {
            const bool head = i == line.head_run;
            // `last` compares with the unclamped tail, so when tail_run lies past the runs, the
            // final run is taken whole.
            const bool last = i == line.tail_run;
            // A middle run is cut with no limits; cut_run_text clips UINT64_MAX to the text's
            // length.
            const RunTextCut cut = cut_run_text(cursor, text->text, head ? line.head_char : 0,
                                                last ? line.tail_char : UINT64_MAX);
            // A whole run's cut ends at its length.
            const bool whole = cut.start == 0 && cut.text.size() == text->text.size();
            segment.text = cut.text;
            if (text->pm_start) {
                segment.doc_start = saturating_position(*text->pm_start, cut.start);
                // A whole run ends at its own pm_end when given, rather than at pm_start plus its
                // length; a run without pm_start has no document range.
                segment.doc_end = whole && text->pm_end
                                      ? *text->pm_end
                                      : saturating_position(*text->pm_start, cut.end);
            }
        } else if (const auto* tab = std::get_if<TabRunIn>(&run.kind)) {
            segment.doc_start = tab->pm_start;
            segment.doc_end = tab->pm_end;
        } else if (const auto* image = std::get_if<ImageRunIn>(&run.kind)) {
            segment.doc_start = image->pm_start;
            segment.doc_end = image->pm_end;
        } else if (const auto* line_break = std::get_if<LineBreakRunIn>(&run.kind)) {
            segment.doc_start = line_break->pm_start;
            segment.doc_end = line_break->pm_end;
        } else if (const auto* field = std::get_if<FieldRunIn>(&run.kind)) {
            segment.doc_start = field->pm_start;
            segment.doc_end = field->pm_end;
        } else {
            // Other run kinds give no segment.
            continue;
        }
        out.push_back(segment);
    }
    return out;
}

void reorder_line_items(std::vector<LineItem>& items) {
    if (items.empty()) return;
    const auto level = [](const LineItem& item) -> std::uint8_t {
        // Levels above 126 are read as 0.
        return item.bidi_level > 126 ? 0 : item.bidi_level;
    };
    std::uint8_t highest = 0;
    std::uint8_t lowest = UINT8_MAX;
    for (const LineItem& item : items) {
        highest = std::max(highest, level(item));
        lowest = std::min(lowest, level(item));
    }
    // Reversal stops at the lowest odd level: a lowest level of 0 gives 1, and 2 gives 3.
    const int lowest_odd = lowest | 1;
    // From the highest level down, each maximal stretch at or above the current level is reversed.
    // For items A, B, C, D at levels 0, 1, 1, 2: at level 2 only D is reversed, and at level 1 B C
    // D become D C B, giving A D C B.
    for (int current = highest; current >= lowest_odd; --current) {
        for (std::size_t i = 0; i < items.size();) {
            if (level(items[i]) < current) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < items.size() && level(items[j]) >= current) ++j;
            std::reverse(items.begin() + static_cast<std::ptrdiff_t>(i),
                         items.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
}

LineLayout layout_line_items(const LineSetup& setup, const LineIn& line,
                             LazyLineSegments& segments) {
    // The content width of typeset pieces is the sum of their advances, and justification grows
    // each piece by the spaces it holds.
    if (std::optional<std::vector<LinePiece>> pieces = line_items_typeset_pieces(setup, line)) {
        LineLayout layout;
        layout.typeset = true;
        layout.items = line_items_from_pieces(setup, *pieces);
        for (const LineItem& item : layout.items) layout.content_width += item.advance;
        layout.word_spacing =
            line_items_justify(setup, layout.items, &LineItem::advance, layout.content_width);
        return layout;
    }
    // Segments are asked for only when no typeset list is used.
    return line_items_fallback(setup, line, segments.get());
}

}  // namespace docx_layout
