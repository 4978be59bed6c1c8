/*
 * Lays out a page's note area: a separator at the top, then each note painted below it in one or
 * more columns, plus the region's note ids and anchors. The separator is painted from the area's
 * own separator note when it has one, else drawn as a plain rule a third of the content width.
 * paint_note paints one note's blocks top to bottom by pairing each block with the measure at the
 * same index and handing it to the paragraph, table, image, text box, shape or chart painter. It
 * returns the height used, which build_note_region adds to that column's running y so the next
 * note in the column starts below it.
 */
#include "docx_layout/display_build/note_areas.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "docx_layout/display_build/display_build_seams.hpp"
#include "docx_layout/display_build/image_blocks.hpp"
#include "docx_layout/display_build/paragraph_lines.hpp"
#include "docx_layout/display_build/shapes.hpp"
#include "platform/core/utf8.hpp"

namespace docx_layout {

namespace {

// The gap between note columns; it is taken out of the width before the columns share it, and
// added back into the pitch between column origins.
constexpr double NOTE_COLUMN_GAP = 24;
// The space between the separator's top and the first note in each column.
constexpr double NOTE_SEPARATOR_SPACE = 12;
// Display labels longer than this many scalars are cut before they are listed.
constexpr std::size_t NOTE_MAX_LABEL_CHARS = 64;

}  // namespace

// Blocks and measures are paired by index, so extras on either side are ignored; a block whose
// measure is of another kind is skipped and adds no height. c is the running offset from y.
double paint_note(std::vector<Primitive>& primitives, const NoteItemIn& note,
                  std::string_view kind, const BuildContext& context, double x, double y,
                  double width) {
    const std::size_t start = primitives.size();
    double c = 0;
    for (std::size_t i = 0; i < note.blocks.size() && i < note.measures.size(); ++i) {
        const BlockInKind& block = note.blocks[i].kind;
        const MeasureInKind& measure = note.measures[i].kind;
        if (const auto* paragraph = std::get_if<ParagraphBlockIn>(&block)) {
            const auto* m = std::get_if<ParagraphExtentIn>(&measure);
            if (!m) continue;
            // Only the space before a paragraph is added; the space after is not.
            if (paragraph->attrs && paragraph->attrs->spacing)
                c += paragraph->attrs->spacing->before.value_or(0);
            // to_line is the measure's line count, so the fragment paints every line of the
            // paragraph.
            const ParagraphFragmentIn fragment{.block_id = paragraph->id,
                                               .x = x,
                                               .y = y + c,
                                               .width = width,
                                               .height = m->total_height,
                                               .to_line = m->lines.size(),
                                               .pm_start = paragraph->pm_start,
                                               .pm_end = paragraph->pm_end};
            emit_paragraph_lines(primitives, fragment, *paragraph, m->lines, context,
                                 {.x = x, .y = fragment.y, .stamp_line_range = true});
            c += m->total_height;
        } else if (const auto* table = std::get_if<TableBlockIn>(&block)) {
            const auto* m = std::get_if<TableExtentIn>(&measure);
            if (!m) continue;
            const TableFragmentIn fragment{.block_id = table->id,
                                           .x = x,
                                           .y = y + c,
                                           .width = m->total_width,
                                           .height = m->total_height,
                                           .row_end = table->rows.size()};
            paint_table_fragment(primitives, fragment, *table, *m, context);
            c += m->total_height;
        } else if (const auto* image = std::get_if<ImageBlockIn>(&block)) {
            const auto* m = std::get_if<ImageExtentIn>(&measure);
            if (!m) continue;
            primitives.push_back({story_image_primitive(*image, x, y + c, m->width, m->height)});
            c += m->height;
        } else if (const auto* box = std::get_if<TextBoxBlockIn>(&block)) {
            const auto* m = std::get_if<TextBoxExtentIn>(&measure);
            if (!m) continue;
            const TextBoxFragmentIn fragment{
                .block_id = box->id, .x = x, .y = y + c, .width = width, .height = m->height};
            paint_text_box_fragment(primitives, fragment, *box, m->inner_measures, context);
            c += m->height;
        } else if (const auto* shape = std::get_if<ShapeBlockIn>(&block)) {
            const auto* m = std::get_if<4>(&measure);
            if (!m) continue;
            paint_shape(primitives,
                        ShapePlacement{.doc_start = shape->doc_start,
                                       .doc_end = shape->doc_end,
                                       .pm_start = shape->pm_start,
                                       .pm_end = shape->pm_end,
                                       .id = &shape->id,
                                       .x = x,
                                       .y = y + c,
                                       .width = m->width,
                                       .height = m->height},
                        *shape, context);
            c += m->height;
        } else if (const auto* chart = std::get_if<ChartBlockIn>(&block)) {
            const auto* m = std::get_if<5>(&measure);
            if (!m) continue;
            const ChartFragmentIn fragment{.block_id = chart->id,
                                           .x = x,
                                           .y = y + c,
                                           .width = m->width,
                                           .height = m->height,
                                           .doc_start = chart->doc_start,
                                           .doc_end = chart->doc_end,
                                           .pm_start = chart->pm_start,
                                           .pm_end = chart->pm_end};
            push_chart_fragment(primitives, fragment, *chart);
            c += m->height;
        }
    }
    // Everything this note painted, from start onward, is tagged with one group id: kind
    // "footnote" and id 3 give "footnote-3". Line primitives keep no group.
    if (note.id) {
        const std::string group = std::string(kind) + "-" + std::to_string(*note.id);
        for (std::size_t i = start; i < primitives.size(); ++i)
            if (!std::holds_alternative<LinePrimitive>(primitives[i].kind))
                primitives[i].metadata().group_id = group;
    }
    // With a stated height the note takes the larger of it and its content: height 20 with content
    // 26 takes 26. fmax drops a NaN operand; only when both are NaN is the stated height returned.
    if (!note.height) return c;
    const double taken = std::fmax(*note.height, c);
    return std::isnan(taken) ? *note.height : taken;
}

NoteRegion build_note_region(const NoteAreaIn& area, const PageIn& page,
                             const BuildContext& context) {
    NoteRegion region;
    if (area.kind) region.kind = NoteRegionKindName(*area.kind);
    region.section_id = area.section_id;
    if (area.y) region.y = round3_number(*area.y);
    if (area.height) region.height = round3_number(*area.height);
    region.columns = area.columns;
    // Notes are grouped under "footnote" when the area names no kind.
    const std::string_view kind = area.kind ? std::string_view(*area.kind) : "footnote";
    const double left = page.margins.left;
    // The content width never falls below 1, even when the margins meet or cross.
    const double width = std::max(page.size.w - left - page.margins.right, 1.0);
    // Without a y the area sits on the bottom margin, raised by its height.
    const double top =
        area.y ? *area.y : page.size.h - page.margins.bottom - area.height.value_or(0);
    // A column count of zero or none is taken as one.
    const std::uint64_t columns = std::max<std::uint64_t>(area.columns.value_or(1), 1);
    // For a width of 468 and two columns: (468 - 24) / 2 = 222 per column, so the pitch is 246.
    const double column_width = std::max(
        1.0, (width - static_cast<double>(columns - 1) * NOTE_COLUMN_GAP) /
                 static_cast<double>(columns));
    const double pitch = column_width + NOTE_COLUMN_GAP;

    // The separator note spans the full width from the area's top; its returned height is not
    // used, and the notes still start 12 below top.
    if (area.separator) {
        paint_note(region.separator_primitives, *area.separator, kind, context, left, top, width);
    } else {
        region.separator_primitives.push_back({LinePrimitive{.x1 = round3_number(left),
                                                             .y1 = round3_number(top),
                                                             .x2 = round3_number(left + width / 3),
                                                             .y2 = round3_number(top),
                                                             .stroke_width = round3_number(1),
                                                             .color = "#000000",
                                                             .role = LineRole::Separator}});
    }

    // Each note's column, filled in order up to an even share of the height.
    std::vector<std::uint64_t> column_of(area.notes.size(), 0);
    // With heights 10, 10, 10, 30 in two columns the target is 30. The first three fill column 0
    // to 30, since each adds only half its height to the test (15, 25). The last gives 30 + 15 >
    // 30, so column 1 opens. filled > 0 keeps at least one note per column, and open + 1 < columns
    // sends all remaining notes to the last column. Notes without a height count as zero.
    if (columns >= 2 && area.notes.size() >= 2) {
        double total = 0;
        for (const NoteItemIn& note : area.notes) total += note.height.value_or(0);
        const double target = total / static_cast<double>(columns);
        std::uint64_t open = 0;
        double filled = 0;
        for (std::size_t i = 0; i < area.notes.size(); ++i) {
            const double h = area.notes[i].height.value_or(0);
            if (open + 1 < columns && filled > 0 && filled + h * 0.5 > target) {
                ++open;
                filled = 0;
            }
            column_of[i] = open;
            filled += h;
        }
    }
    std::vector<double> column_y;
    for (std::size_t i = 0; i < area.notes.size(); ++i) {
        const std::uint64_t column = column_of[i];
        // Column indexes never fall from one note to the next, so each resize adds only the newly
        // opened column, which starts 12 below the top.
        if (column >= column_y.size()) column_y.resize(column + 1, top + NOTE_SEPARATOR_SPACE);
        const double x = left + static_cast<double>(column) * pitch;
        column_y[column] +=
            paint_note(region.primitives, area.notes[i], kind, context, x, column_y[column],
                       column_width);
    }
    // Every note with an id is listed in note_ids; only notes with an anchor or a label get an
    // entry in notes.
    for (const NoteItemIn& note : area.notes) {
        if (note.id) region.note_ids.push_back(*note.id);
        if (note.anchor_doc_start || note.anchor_doc_end || note.display_label) {
            NoteRegionNote listed{.id = note.id,
                                  .anchor_doc_start = note.anchor_doc_start,
                                  .anchor_doc_end = note.anchor_doc_end};
            // The label keeps at most its first 64 scalars.
            if (note.display_label)
                listed.label =
                    std::string(platform::first_scalars(*note.display_label, NOTE_MAX_LABEL_CHARS));
            region.notes.push_back(std::move(listed));
        }
    }
    return region;
}

}  // namespace docx_layout
