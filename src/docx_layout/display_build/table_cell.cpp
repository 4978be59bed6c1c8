// One cell slot of a table fragment: background, the cell's own change
// mark, its content laid out inside padding and border insets, aligned,
// turned for vertical text, and clipped to the part of the cell the
// fragment shows, then its border edges.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <variant>

#include "docx_layout/display_build/cell_content.hpp"
#include "docx_layout/display_build/display_build_seams.hpp"
#include "docx_layout/display_build/fragment_memory.hpp"
#include "docx_layout/display_build/image_run_metadata.hpp"
#include "docx_layout/display_build/page_fragments.hpp"
#include "docx_layout/display_build/paragraph_lines.hpp"
#include "docx_layout/display_build/table_fragment.hpp"

namespace docx_layout {

namespace json = platform::json;

namespace {

// Indices of the MeasureInKind alternatives that std::get_if reads below. Each must name the
// alternative that measures the matching block kind.
constexpr std::size_t CELL_PARAGRAPH_MEASURE = 0;
constexpr std::size_t CELL_TABLE_MEASURE = 1;
constexpr std::size_t CELL_IMAGE_MEASURE = 2;
constexpr std::size_t CELL_TEXT_BOX_MEASURE = 3;
constexpr std::size_t CELL_SHAPE_MEASURE = 4;
constexpr std::size_t CELL_CHART_MEASURE = 5;
// Clip bounds used while a turned cell's content is laid out. Nothing is dropped before the
// content is turned, and the band clip is applied afterwards by cell_clip.
constexpr double CELL_FAR = 1e9;
// 0.2 times 11 pt in px, for text whose font names no size.
constexpr double CELL_DEFAULT_BASELINE_LIFT = 2.9333333333333336;

// An edge takes part only when present and not styled "nil" or "none". A counted edge with no
// width is 1 wide.
bool cell_edge_counts(const std::optional<BorderEdgeIn>& edge) {
    return edge && edge->style != "nil" && edge->style != "none";
}

double cell_edge_width(const std::optional<BorderEdgeIn>& edge) {
    return cell_edge_counts(edge) ? edge->width.value_or(1) : 0;
}

// Content height of a paragraph in a cell: each line's height plus any float skip before it.
double cell_paragraph_height(const ParagraphExtentIn& measure) {
    double height = 0;
    for (const LineIn& line : measure.lines)
        height += line.float_skip_before.value_or(0) + line.line_height;
    return height;
}

// Returns nullopt when the paragraph has no attrs or no spacing, so callers treat missing spacing
// as 0.
std::optional<double> cell_spacing(const ParagraphBlockIn& block, bool before) {
    if (!block.attrs || !block.attrs->spacing) return std::nullopt;
    return before ? block.attrs->spacing->before : block.attrs->spacing->after;
}

// A shape with no position flows with the text. A positioned shape takes vertical space only for
// the wrap types "tight", "square", "through" and "topAndBottom"; with no wrap type it takes none.
bool cell_shape_flows(const ShapeBlockIn& shape) {
    if (!shape.position) return true;
    if (!shape.wrap_type) return false;
    const std::string& wrap = *shape.wrap_type;
    return wrap == "tight" || wrap == "square" || wrap == "through" || wrap == "topAndBottom";
}

// Horizontal offset of a nested table within the cell content. For a floating table anchored to
// text, margin or nothing, a tblp_x_spec of left, right or center decides, otherwise a finite
// tblp_x is used as is. Both of these can be negative. Any other spec falls through to
// justification, which is clamped at 0.
double cell_nested_table_offset(const TableBlockIn& table, double content_width, double width) {
    if (const auto& floating = table.floating) {
        const auto& anchor = floating->horz_anchor;
        if (!anchor || *anchor == "text" || *anchor == "margin") {
            if (const auto& spec = floating->tblp_x_spec) {
                if (*spec == "left") return 0;
                if (*spec == "right") return content_width - width;
                if (*spec == "center") return (content_width - width) * 0.5;
            } else if (floating->tblp_x && std::isfinite(*floating->tblp_x)) {
                return *floating->tblp_x;
            }
        }
    }
    if (table.justification == "right") return std::max(0.0, content_width - width);
    if (table.justification == "center") return std::max(0.0, (content_width - width) * 0.5);
    // The left cell margin is subtracted only when it is finite and non-negative and
    // compatibility_mode is absent or below 15.
    double margin = 0;
    if (table.cell_margin_left && std::isfinite(*table.cell_margin_left) &&
        *table.cell_margin_left >= 0 &&
        !(table.compatibility_mode && *table.compatibility_mode >= 15))
        margin = *table.cell_margin_left;
    // Negative indents count as 0 but the margin is still subtracted. For example, indent 20 with
    // margin 5 gives 15, and no indent with margin 5 gives -5.
    return std::max(0.0, table.indent.value_or(0)) - margin;
}

// The px size a CSS font text names: its first token ending in "px" whose
// rest is a number.
std::optional<double> cell_font_size(std::string_view font) {
    // Tokens are split on single spaces. For "bold 14.5px Arial", "14.5px" yields 14.5. A bare
    // "px" is too short to count, and "12pt" does not end in "px".
    std::size_t at = 0;
    while (at < font.size()) {
        const std::size_t end = std::min(font.find(' ', at), font.size());
        const std::string_view token = font.substr(at, end - at);
        if (token.size() > 2 && token.ends_with("px")) {
            double size = 0;
            const char* first = token.data();
            const char* last = token.data() + token.size() - 2;
            const auto [ptr, ec] = std::from_chars(first, last, size);
            // from_chars must consume everything before "px", so "12a" followed by "px" is
            // rejected.
            if (ec == std::errc() && ptr == last) return size;
        }
        // When no space remains, `end` equals the size, so `end + 1` passes it and ends the loop.
        at = end + 1;
    }
    return std::nullopt;
}

// `u` runs along the unturned layout's width, which is the cell's height, and `v` along its
// height, which is the cell's width. For box (10, 20, 30, 100), the layout origin maps to (10,
// 120), the bottom-left, when the angle is -90, and to (40, 20), the top-right, otherwise.
struct CellTurn {
    double angle = 0;
    CellBox box;
    // A point of the unturned layout on the page.
    std::pair<double, double> map(double u, double v) const {
        if (angle < 0) return {box.x + v, box.y + box.height - u};
        return {box.x + box.width - v, box.y + u};
    }
};

DisplayNumber cell_turned(double value) {
    return round3_number(value);
}

// Turns a whole box through rotate_cell_box and writes it back, rounded.
void cell_turn_box(DisplayNumber& x, DisplayNumber& y, DisplayNumber& w, DisplayNumber& h,
                   const CellTurn& turn) {
    const CellBox out = rotate_cell_box(
        {x.to_double(), y.to_double(), w.to_double(), h.to_double()}, turn.angle, turn.box);
    x = cell_turned(out.x);
    y = cell_turned(out.y);
    w = cell_turned(out.width);
    h = cell_turned(out.height);
}

void cell_turn_point(DisplayNumber& x, DisplayNumber& y, const CellTurn& turn) {
    const auto [px, py] = turn.map(x.to_double(), y.to_double());
    x = cell_turned(px);
    y = cell_turned(py);
}

// Moves each primitive kind from the unturned layout onto the cell. Kinds not listed here are left
// as they are.
void cell_turn_primitive(Primitive& primitive, const CellTurn& turn) {
    std::visit(
        [&](auto& p) {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, LinePrimitive>) {
                cell_turn_point(p.x1, p.y1, turn);
                cell_turn_point(p.x2, p.y2, turn);
            } else if constexpr (std::is_same_v<P, RectPrimitive> ||
                                 std::is_same_v<P, DecorationPrimitive>) {
                cell_turn_box(p.x, p.y, p.w, p.h, turn);
            } else if constexpr (std::is_same_v<P, ShapePrimitive>) {
                // Every path point is mapped, including curve control points. PathClose has no
                // point to move. The shape's box is then turned like a rectangle.
                for (ShapePathCommand& command : p.geometry_path)
                    std::visit(
                        [&](auto& c) {
                            using C = std::decay_t<decltype(c)>;
                            if constexpr (std::is_same_v<C, PathQuad>) {
                                cell_turn_point(c.cpx, c.cpy, turn);
                            } else if constexpr (std::is_same_v<C, PathCubic>) {
                                cell_turn_point(c.cp1x, c.cp1y, turn);
                                cell_turn_point(c.cp2x, c.cp2y, turn);
                            }
                            if constexpr (!std::is_same_v<C, PathClose>)
                                cell_turn_point(c.x, c.y, turn);
                        },
                        command.command);
                cell_turn_box(p.x, p.y, p.w, p.h, turn);
            } else if constexpr (std::is_same_v<P, ImagePrimitive>) {
                // Images keep their size. Their center is mapped, and the turn angle is added to
                // any rotation they already had.
                const double w = p.w.to_double();
                const double h = p.h.to_double();
                const auto [cx, cy] = turn.map(p.x.to_double() + w / 2, p.y.to_double() + h / 2);
                p.x = cell_turned(cx - w / 2);
                p.y = cell_turned(cy - h / 2);
                p.rotation_deg =
                    cell_turned((p.rotation_deg ? p.rotation_deg->to_double() : 0) + turn.angle);
            } else if constexpr (std::is_same_v<P, TextRunPrimitive>) {
                // The pivot sits at the run's horizontal middle, lifted 0.2 times the font size
                // above the baseline; with "16px Arial" the lift is 3.2. After the pivot is
                // mapped, x and the baseline are recovered from it. paint_clip is cleared because
                // the run has moved.
                const std::optional<double> size = cell_font_size(p.font);
                const double lift = size ? 0.2 * *size : CELL_DEFAULT_BASELINE_LIFT;
                const double width = p.width.to_double();
                const auto [ax, ay] =
                    turn.map(p.x.to_double() + width / 2, p.baseline_y.to_double() - lift);
                p.x = cell_turned(ax - width / 2);
                p.baseline_y = cell_turned(ay + lift);
                p.rotation_deg = cell_turned(turn.angle);
                p.paint_clip.reset();
            } else if constexpr (std::is_same_v<P, GlyphRunPrimitive>) {
                // The whole run pivots on the middle of its glyphs' horizontal extent, 0.2 times
                // the size above the first glyph's y. Every glyph is shifted by the same amount,
                // so spacing is kept.
                if (p.glyphs.empty()) return;
                double left = p.glyphs.front().x;
                double right = p.glyphs.front().x + p.glyphs.front().advance;
                for (const PlacedGlyph& glyph : p.glyphs) {
                    left = std::min(left, glyph.x);
                    right = std::max(right, glyph.x + glyph.advance);
                }
                const double ax = (left + right) / 2;
                const double ay = p.glyphs.front().y - 0.2 * p.size;
                const auto [mx, my] = turn.map(ax, ay);
                for (PlacedGlyph& glyph : p.glyphs) {
                    glyph.x += mx - ax;
                    glyph.y += my - ay;
                }
                p.rotation_deg = cell_turned(turn.angle);
                p.paint_clip.reset();
            }
        },
        primitive.kind);
}

// lower_bound requires `cells` to be sorted by row. The cell found is the one in `row` whose span
// covers `column`. Column 3 matches a cell at column 2 with span 2, because 3 - 2 = 1 < 2. The
// `<=` check keeps the unsigned subtraction from wrapping.
const CellGeometry* cell_header_geometry(std::span<const CellGeometry> cells, std::uint64_t row,
                                         std::uint64_t column) {
    const auto first = std::ranges::lower_bound(cells, row, {}, &CellGeometry::row);
    for (auto it = first; it != cells.end() && it->row == row; ++it)
        if (it->column <= column && column - it->column < it->col_span) return &*it;
    return nullptr;
}

// For example, "t-r2-c0" for table id "t", row 2, column 0.
std::string cell_id(std::string_view table_id, std::uint64_t row, std::uint64_t column) {
    return std::string(table_id) + "-r" + std::to_string(row) + "-c" + std::to_string(column);
}

ClipRect cell_clip_rect(double x, double y, double w, double h) {
    return {round3_number(x), round3_number(y), round3_number(w), round3_number(h)};
}

// A primitive that already has a clip keeps the intersection of that clip with the cell rectangle,
// under the cell's id. Missing clip fields count as 0, and an empty overlap gets size 0. For
// example, an existing clip (0, 0, 50, 50) and a cell rect (10, 20, 100, 100) give (10, 20, 40,
// 30).
void cell_apply_clip(PrimitiveMetadata& metadata, const std::string& id, double x, double y,
                     double w, double h) {
    if (metadata.clip_group && metadata.clip_group->clip) {
        const ClipRect& inner = *metadata.clip_group->clip;
        const auto value = [](const std::optional<DisplayNumber>& n) {
            return n ? n->to_double() : 0.0;
        };
        const double ix = value(inner.x), iy = value(inner.y);
        const double right = std::min(ix + value(inner.w), x + w);
        const double bottom = std::min(iy + value(inner.h), y + h);
        const double nx = std::max(ix, x), ny = std::max(iy, y);
        metadata.clip_group = ClipGroupMetadata{
            .id = id,
            .clip = cell_clip_rect(nx, ny, std::max(0.0, right - nx), std::max(0.0, bottom - ny))};
        return;
    }
    metadata.clip_group = ClipGroupMetadata{.id = id, .clip = cell_clip_rect(x, y, w, h)};
}

// The clip group that keeps what the cell painted from `from` on, lines
// apart, inside the part of the cell the fragment shows.
void cell_clip(std::vector<Primitive>& primitives, std::size_t from, const TableCellPaint& cell) {
    // The visible part runs from the later of the cell top and band top to the earlier of their
    // bottoms. For example, a cell at y 90 with height 40 and a band from 100 to 120 gives top 100
    // and height 20.
    const std::string id = "clip-" + cell.ref.cell_id.value_or("");
    const double top = std::max(cell.y, cell.band_top);
    const double height = std::max(0.0, std::min(cell.y + cell.height, cell.band_bottom) - top);
    for (std::size_t i = from; i < primitives.size(); ++i) {
        if (std::holds_alternative<LinePrimitive>(primitives[i].kind)) continue;
        cell_apply_clip(primitives[i].metadata(), id, cell.x, top, cell.width, height);
    }
}

// Where a cell's content starts, how wide it is, and the vertical bounds outside which drawn
// content is dropped.
struct CellContentFrame {
    double x = 0, y = 0, width = 0;
    double clip_top = 0, clip_bottom = 0;
};

// A paragraph whose lines hold no page field is drawn the same on every
// page.
bool cell_paragraph_steady(const ParagraphBlockIn& paragraph) {
    // Any field run makes a paragraph unsteady; a paragraph with no runs counts as steady.
    return std::ranges::none_of(paragraph.runs, [](const RunIn& run) {
        return std::holds_alternative<FieldRunIn>(run.kind);
    });
}

// How the cell's memory takes part in one drawing of its content: read to
// leave out what misses the band, or written by a drawing of everything.
struct CellMemoryUse {
    const RememberedCell* read = nullptr;
    RememberedCell* write = nullptr;
};

// The lines' reaches kept from the paragraph's top at `origin`.
void cell_remember_lines(RememberedCell& memory, std::size_t block, ParagraphLineLog& log,
                         std::vector<VerticalReach> reaches, double origin, double height) {
    // If any recorded line top is not finite, nothing is kept for the block, so later drawings lay
    // it out in full. Reaches are stored relative to the paragraph top so they can be met again at
    // another y.
    if (!std::ranges::all_of(log.tops, [](double top) { return std::isfinite(top); })) return;
    for (VerticalReach& reach : reaches) {
        reach.top -= origin;
        reach.bottom -= origin;
    }
    memory.lines[block] = RememberedLines{.tops = std::move(log.tops),
                                          .cursors = std::move(log.cursors),
                                          .reach = ReachIndex(reaches),
                                          .height = height,
                                          .rtl = log.rtl};
}

// With no memory every block is drawn. With `write`, every block is drawn and its reach recorded.
// With `read`, only blocks whose remembered reach meets the band are drawn, together with every
// block never recorded as steady.
void cell_paint_blocks(std::vector<Primitive>& primitives, const TableFragmentShared& shared,
                       const TableCellIn& cell, const TableCellExtentIn& extent,
                       const std::vector<double>& block_ys, const CellContentFrame& frame,
                       const TableCellRef& ref, bool keep, CellMemoryUse memory) {
    // Continuation slots, where keep is false, drop the pm and doc positions of what they draw.
    const auto keep_position = [&](std::optional<std::int64_t> value) {
        return keep ? value : std::nullopt;
    };
    const std::size_t count = std::min(cell.blocks.size(), extent.blocks.size());
    std::vector<VerticalReach> block_reaches;
    if (memory.write) {
        memory.write->steady.assign(count, false);
        memory.write->lines.assign(count, std::nullopt);
        block_reaches.resize(count);
    }
    std::size_t first = 0, last = count;
    // The window [first, last) holds the blocks whose remembered reach, placed at frame.y, meets
    // the band.
    if (memory.read)
        std::tie(first, last) =
            memory.read->blocks.meeting(frame.y, frame.clip_top, frame.clip_bottom);
    // The blocks drawn: those that may reach the band and those never left
    // out, stepped to directly so a cell of many blocks costs what it shows.
    std::size_t unsteady_at = 0;
    // Returns the smallest index at or after i that is unsteady or inside the window. With 10
    // blocks, window [4, 6) and unsteady {1, 8}, the blocks drawn are 1, 4, 5 and 8. unsteady_at
    // only moves forward, which is correct because i only grows.
    const auto drawn_from = [&](std::size_t i) {
        if (!memory.read) return i;
        const std::vector<std::size_t>& unsteady = memory.read->unsteady;
        while (unsteady_at < unsteady.size() && unsteady[unsteady_at] < i) ++unsteady_at;
        const std::size_t next_unsteady =
            unsteady_at < unsteady.size() ? unsteady[unsteady_at] : count;
        const std::size_t next_window = i < first ? first : (i < last ? i : count);
        // An empty window leaves only unsteady blocks to draw.
        return std::min(next_unsteady, first < last ? next_window : count);
    };
    for (std::size_t i = drawn_from(0); i < count; i = drawn_from(i + 1)) {
        const BlockInKind& block = cell.blocks[i].kind;
        const MeasureInKind& measure = extent.blocks[i].kind;
        const double x = frame.x;
        const double y = frame.y + block_ys[i];
        const std::size_t before = primitives.size();
        // Passed to cell_content_post_pass as this cell's stamp. Nested tables clear it below.
        const TableCellRef* stamp = &ref;
        if (const auto* paragraph = std::get_if<ParagraphBlockIn>(&block)) {
            const auto* m = std::get_if<CELL_PARAGRAPH_MEASURE>(&measure);
            // A measure of the wrong kind skips the block entirely, with no reach recorded and no
            // post pass.
            if (!m) continue;
            // A remembered paragraph is drawn only over the lines whose reach meets the band,
            // using the stored tops and cursors, and keeps its recorded direction.
            const RememberedLines* remembered =
                memory.read && memory.read->lines[i] ? &*memory.read->lines[i] : nullptr;
            ParagraphLineWindow window;
            if (remembered) {
                const auto [a, b] = remembered->reach.meeting(y, frame.clip_top, frame.clip_bottom);
                window = {.first = a,
                          .last = b,
                          .tops = &remembered->tops,
                          .cursors = &remembered->cursors};
            }
            ParagraphFragmentIn fragment{
                .block_id = paragraph->id,
                .x = x,
                .y = y,
                .width = frame.width,
                .height = remembered ? remembered->height : cell_paragraph_height(*m),
                .to_line = m->lines.size(),
                .pm_start = keep_position(paragraph->pm_start),
                .pm_end = keep_position(paragraph->pm_end)};
            // Only steady paragraphs, and only on a drawing that writes memory, get a log and
            // per-line reaches.
            const bool steady = memory.write && cell_paragraph_steady(*paragraph);
            ParagraphLineLog log;
            std::vector<VerticalReach> line_reaches;
            if (steady)
                log.line_drawn = [&](std::vector<Primitive>& drawn, std::size_t from) {
                    line_reaches.emplace_back().add(std::span(drawn).subspan(from));
                    // What misses the band goes at once: the cell's first drawing
                    // would otherwise hold every line of the cell together.
                    drop_cell_content_outside(drawn, from, frame.clip_top, frame.clip_bottom);
                };
            emit_paragraph_lines(
                primitives, fragment, *paragraph, m->lines, shared.context,
                {.x = x,
                 .y = y,
                 .window = remembered ? &window : nullptr,
                 .log = steady ? &log : nullptr,
                 .rtl = remembered ? std::optional(remembered->rtl) : std::nullopt});
            // The block's reach gathers its lines' reaches. The lines are then stored relative to
            // the paragraph's top, y.
            if (steady) {
                memory.write->steady[i] = true;
                for (const VerticalReach& reach : line_reaches) block_reaches[i].add(reach);
                cell_remember_lines(*memory.write, i, log, std::move(line_reaches), y,
                                    fragment.height);
            }
        } else if (const auto* table = std::get_if<TableBlockIn>(&block)) {
            const auto* m = std::get_if<CELL_TABLE_MEASURE>(&measure);
            if (!m) continue;
            double width = m->total_width;
            // A width that is not positive, including NaN, falls back to the sum of the column
            // widths.
            if (!(width > 0)) {
                width = 0;
                for (double column : m->column_widths) width += column;
            }
            TableFragmentIn fragment{.block_id = table->id,
                                     .x = x + cell_nested_table_offset(*table, frame.width, width),
                                     .y = y,
                                     .width = width,
                                     .height = m->total_height,
                                     .row_end = table->rows.size()};
            paint_table_fragment(primitives, fragment, *table, *m, shared.context);
            stamp = nullptr;
        } else if (const auto* image = std::get_if<ImageBlockIn>(&block)) {
            const auto* m = std::get_if<CELL_IMAGE_MEASURE>(&measure);
            if (!m) continue;
            ImageFragmentIn fragment{.block_id = image->id,
                                     .x = x,
                                     .y = y,
                                     .width = m->width,
                                     .height = m->height,
                                     .pm_start = keep_position(image->pm_start),
                                     .pm_end = keep_position(image->pm_end)};
            // Pictures hold no fields, so on a writing drawing they always count as steady.
            if (memory.write) memory.write->steady[i] = true;
            ImagePrimitive picture = image_fragment_primitive(fragment, image);
            // A picture in a cell carries the table's controls, not its own.
            picture.metadata.sdt = std::nullopt;
            picture.metadata.sdt_path.clear();
            // Continuation slots also drop the picture's doc positions, which the fragment's kept
            // pm positions do not cover.
            if (!keep) {
                picture.metadata.doc_start.reset();
                picture.metadata.doc_end.reset();
            }
            primitives.push_back({std::move(picture)});
        } else if (const auto* box = std::get_if<TextBoxBlockIn>(&block)) {
            const auto* m = std::get_if<CELL_TEXT_BOX_MEASURE>(&measure);
            if (!m) continue;
            TextBoxFragmentIn fragment{.block_id = box->id,
                                       .x = x,
                                       .y = y,
                                       .width = m->width > 0 ? m->width : 0,
                                       .height = m->height,
                                       .pm_start = keep_position(box->pm_start),
                                       .pm_end = keep_position(box->pm_end),
                                       .is_floating = box->display_mode == "float"};
            paint_text_box_fragment(primitives, fragment, *box, m->inner_measures, shared.context);
        } else if (const auto* shape = std::get_if<ShapeBlockIn>(&block)) {
            const auto* m = std::get_if<CELL_SHAPE_MEASURE>(&measure);
            if (!m) continue;
            ShapeFragmentIn fragment{.block_id = shape->id,
                                     .x = x,
                                     .y = y,
                                     .width = m->width > 0 ? m->width : shape->width,
                                     .height = m->height > 0 ? m->height : shape->height,
                                     .doc_start = keep_position(shape->doc_start),
                                     .doc_end = keep_position(shape->doc_end),
                                     .pm_start = keep_position(shape->pm_start),
                                     .pm_end = keep_position(shape->pm_end)};
            paint_shape(primitives, fragment, *shape, shared.context);
        } else if (const auto* chart = std::get_if<ChartBlockIn>(&block)) {
            const auto* m = std::get_if<CELL_CHART_MEASURE>(&measure);
            if (!m) continue;
            ChartFragmentIn fragment{.block_id = chart->id,
                                     .x = x,
                                     .y = y,
                                     .width = m->width > 0 ? m->width : chart->width,
                                     .height = m->height > 0 ? m->height : chart->height,
                                     .doc_start = keep_position(chart->doc_start),
                                     .doc_end = keep_position(chart->doc_end),
                                     .pm_start = keep_position(chart->pm_start),
                                     .pm_end = keep_position(chart->pm_end)};
            push_chart_fragment(primitives, fragment, *chart);
        } else {
            continue;
        }
        // A steady block's reach covers everything it just added, stored relative to the content
        // top so it holds wherever the cell is later placed.
        if (memory.write && memory.write->steady[i]) {
            VerticalReach& reach = block_reaches[i];
            reach.add(std::span(primitives).subspan(before));
            reach.top -= frame.y;
            reach.bottom -= frame.y;
        }
        cell_content_post_pass(primitives, before, keep, stamp, frame.clip_top, frame.clip_bottom);
    }
    // The unsteady list is built in ascending order, which drawn_from's forward scan relies on.
    // Blocks skipped for a missing measure land in it too. `recorded` is what later allows the
    // memory to be read.
    if (memory.write) {
        memory.write->blocks = ReachIndex(block_reaches);
        for (std::size_t i = 0; i < count; ++i)
            if (!memory.write->steady[i]) memory.write->unsteady.push_back(i);
        memory.write->recorded = true;
    }
}

// Each block's top within the content, and the content's height.
double cell_block_positions(const TableCellIn& cell, const TableCellExtentIn& extent,
                            std::vector<double>& block_ys) {
    // `pending` holds the previous paragraph's spacing after. The gap before a paragraph is the
    // larger of that and its own spacing before, so 10 after followed by 6 before gives 10. Other
    // flowing blocks add pending in full and reset it.
    double y = 0, pending = 0, floating_bottom = 0;
    block_ys.assign(cell.blocks.size(), 0);
    for (std::size_t i = 0; i < cell.blocks.size(); ++i) {
        block_ys[i] = y;
        // A block with no measure stays at the current y and takes no space.
        if (i >= extent.blocks.size()) continue;
        const BlockInKind& block = cell.blocks[i].kind;
        const MeasureInKind& measure = extent.blocks[i].kind;
        if (const auto* paragraph = std::get_if<ParagraphBlockIn>(&block)) {
            const auto* m = std::get_if<CELL_PARAGRAPH_MEASURE>(&measure);
            if (!m) continue;
            const double gap = std::max(pending, cell_spacing(*paragraph, true).value_or(0));
            block_ys[i] = y + gap;
            y = block_ys[i] + cell_paragraph_height(*m);
            pending = cell_spacing(*paragraph, false).value_or(0);
        } else if (const auto* table = std::get_if<TableBlockIn>(&block)) {
            const auto* m = std::get_if<CELL_TABLE_MEASURE>(&measure);
            if (!m) continue;
            y += pending;
            pending = 0;
            // A floating table sits at its text offset without moving the cursor, and only its
            // bottom is kept in floating_bottom.
            if (const auto offset =
                    floating_table_text_offset(table->floating ? &*table->floating : nullptr)) {
                block_ys[i] = y + *offset;
                floating_bottom = std::max(floating_bottom, block_ys[i] + m->total_height);
            } else {
                block_ys[i] = y;
                y += m->total_height;
            }
        } else {
            double height = 0;
            bool flows = true;
            if (std::holds_alternative<ImageBlockIn>(block)) {
                const auto* m = std::get_if<CELL_IMAGE_MEASURE>(&measure);
                if (!m) continue;
                height = m->height;
            } else if (std::holds_alternative<TextBoxBlockIn>(block)) {
                const auto* m = std::get_if<CELL_TEXT_BOX_MEASURE>(&measure);
                if (!m) continue;
                height = m->height;
            } else if (std::holds_alternative<ChartBlockIn>(block)) {
                const auto* m = std::get_if<CELL_CHART_MEASURE>(&measure);
                if (!m) continue;
                height = m->height;
            } else if (const auto* shape = std::get_if<ShapeBlockIn>(&block)) {
                const auto* m = std::get_if<CELL_SHAPE_MEASURE>(&measure);
                if (!m) continue;
                height = m->height;
                flows = cell_shape_flows(*shape);
            } else {
                continue;
            }
            // Non-flowing shapes keep the current y and take no space.
            if (!flows) continue;
            block_ys[i] = y + pending;
            y = block_ys[i] + height;
            pending = 0;
        }
    }
    // The content ends at the cursor plus any trailing spacing after, or at the lowest floating
    // table bottom, whichever is larger.
    return std::max(y + pending, floating_bottom);
}

}  // namespace

// A missing author becomes an empty string, and a revision id becomes its decimal text, or empty
// when absent.
StructuralRevision table_revision_mark(const RevisionInfoIn& info, StructuralRevisionScope scope,
                                       StructuralRevisionKind kind) {
    return {.scope = scope,
            .author = info.author.value_or(""),
            .date = info.date,
            .revision_id = info.revision_id ? std::to_string(*info.revision_id) : std::string(),
            .kind = kind};
}

// Throws logic_error when the slot names no grid cell or a cell the table lacks, so the pointers
// stored in the result are always valid.
TableCellPaint table_cell_paint(const TableFragmentShared& shared, const TableCellSlot& slot) {
    const TableBlockIn& block = shared.block;
    if (slot.geometry >= shared.cells.size())
        throw std::logic_error("table cell slot names no cell of the grid");
    const CellGeometry& geometry = shared.cells[slot.geometry];
    if (geometry.row >= block.rows.size() ||
        geometry.cell_index >= block.rows[geometry.row].cells.size())
        throw std::logic_error("table cell slot names a cell the table does not hold");
    const TableRowIn& row = block.rows[geometry.row];
    const TableCellIn& cell = row.cells[geometry.cell_index];
    const TableFragmentIn& fragment = shared.fragment;
    const std::size_t columns = shared.measure.column_widths.size();

    TableCellPaint out{
        .slot = slot,
        .geometry = &geometry,
        .row = &row,
        .cell = &cell,
        .x = fragment.x + geometry.x,
        .y = fragment.y + slot.y,
        .width = geometry.width,
        .height = slot.height,
        .band_top =
            fragment.y + (geometry.row >= shared.repeated_headers ? shared.header_height : 0),
        .band_bottom = fragment.y + shared.visible_height,
        .touches_left =
            block.bidi == true
                ? geometry.column + std::min<std::uint64_t>(geometry.col_span, columns) >= columns
                : geometry.column == 0,
    };
    TableCellRef& ref = out.ref;
    ref = {.row = geometry.row,
           .col = geometry.column,
           .row_span = geometry.row_span,
           .col_span = geometry.col_span,
           .cell_id = cell_id(shared.table_id, geometry.row, geometry.column)};
    if (!slot.keep_positions) ref.continuation = true;
    // A cell is a header when its row is within header_marking or the row is flagged as a header.
    const bool header = geometry.row < shared.header_marking || row.is_header == true;
    if (header) ref.is_header = true;
    // A body cell lists, for each marked header row that the table has, the id of the header cell
    // covering its column, named by that header cell's starting column.
    if (!header && shared.header_marking > 0) {
        const std::uint64_t rows =
            std::min<std::uint64_t>(shared.header_marking, block.rows.size());
        for (std::uint64_t h = 0; h < rows; ++h)
            if (const CellGeometry* head = cell_header_geometry(shared.cells, h, geometry.column))
                ref.header_ids.push_back(cell_id(shared.table_id, h, head->column));
    }
    if (geometry.row < shared.repeated_headers && fragment.carried_from_prev == true)
        ref.repeated_header = true;
    if (cell.no_wrap == true) ref.no_wrap = true;
    // The top border is owned only by the first segment and the left border only by a cell
    // touching the left edge. Right and bottom borders are owned whenever present.
    if (cell.borders) {
        if (slot.first_segment && cell.borders->top) ref.owns_top_border = true;
        if (cell.borders->right) ref.owns_right_border = true;
        if (cell.borders->bottom) ref.owns_bottom_border = true;
        if (out.touches_left && cell.borders->left) ref.owns_left_border = true;
    }
    return out;
}

void paint_table_cell_fills(std::vector<Primitive>& primitives, const TableFragmentShared& shared,
                            const TableCellPaint& c) {
    const TableCellIn& cell = *c.cell;
    const TableRowIn& row = *c.row;
    const std::size_t start = primitives.size();
    // The strip is cut to the band. A strip with no visible height, including NaN, is not pushed
    // and yields null.
    const auto push_strip = [&](double bottom_edge, std::string fill) -> PrimitiveMetadata* {
        const double top = std::max(c.y, c.band_top);
        const double bottom = std::min(bottom_edge, c.band_bottom);
        if (!(bottom - top > 0)) return nullptr;
        RectPrimitive rect{.x = round3_number(c.x),
                           .y = round3_number(top),
                           .w = round3_number(c.width),
                           .h = round3_number(bottom - top),
                           .fill = std::move(fill)};
        rect.metadata.block_id = shared.identity.block_id;
        rect.metadata.block_key = shared.identity.block_key;
        rect.metadata.cell = c.ref;
        primitives.push_back({std::move(rect)});
        return &primitives.back().metadata();
    };
    if (cell.background) push_strip(c.y + c.height, *cell.background);
    // A cell gets its own change strip only when its revision id differs from its row's, taken
    // from the insertion if that has an id, else from the deletion, so a cell changed together
    // with its row shows no separate mark. The strip is 3 high at the cell top, in a fixed color
    // per kind.
    if (const auto& marker = cell.tracked_marker) {
        const std::optional<std::int64_t> row_id =
            row.tracked_ins && row.tracked_ins->revision_id
                ? row.tracked_ins->revision_id
                : (row.tracked_del ? row.tracked_del->revision_id : std::nullopt);
        if (row_id != marker->info.revision_id) {
            const char* fill = marker->kind == StructuralRevisionKind::Ins   ? "#2e7d32"
                               : marker->kind == StructuralRevisionKind::Del ? "#c62828"
                                                                             : "#5f6368";
            // A strip that falls outside the band carries no revision metadata, because there is
            // nothing to attach it to.
            if (PrimitiveMetadata* metadata = push_strip(c.y + 3, fill)) {
                StructuralRevision revision =
                    table_revision_mark(marker->info, StructuralRevisionScope::Cell, marker->kind);
                revision.row_index = c.geometry->row;
                revision.col_index = c.geometry->column;
                metadata->structural_revision = std::move(revision);
            }
        }
    }
    // Fills and marks are clipped to the visible part of the cell like the content.
    cell_clip(primitives, start, c);
}

// Draws the edges the ref claims as owned: the top only on the first segment and the left only
// when the cell touches the left. push_cell_border_edge gets the band bounds.
void paint_table_cell_edges(std::vector<Primitive>& primitives, const TableCellPaint& c) {
    const auto& borders = c.cell->borders;
    if (!borders) return;
    const double right = c.x + c.width, bottom = c.y + c.height;
    const auto edge = [&](const std::optional<BorderEdgeIn>& side, double x1, double y1, double x2,
                          double y2) {
        if (side)
            push_cell_border_edge(*side, x1, y1, x2, y2, c.band_top, c.band_bottom, c.ref,
                                  primitives);
    };
    if (c.slot.first_segment) edge(borders->top, c.x, c.y, right, c.y);
    edge(borders->right, right, c.y, right, bottom);
    edge(borders->bottom, c.x, bottom, right, bottom);
    if (c.touches_left) edge(borders->left, c.x, c.y, c.x, bottom);
}

void paint_table_cell_content(std::vector<Primitive>& primitives, const TableFragmentShared& shared,
                              const TableCellPaint& c) {
    const TableCellIn& cell = *c.cell;
    const CellGeometry& geometry = *c.geometry;
    const TableCellSlot& slot = c.slot;
    const TableCellRef& ref = c.ref;
    const double cell_x = c.x, cell_y = c.y, cell_w = c.width, cell_h = c.height;
    const double band_top = c.band_top, band_bottom = c.band_bottom;

    const std::size_t content_start = primitives.size();
    // "btLr" turns the content -90 degrees and "tbRl" turns it 90. A turned cell is laid out at
    // origin (0, 0) with width and height swapped and no band dropping, then turned onto the cell.
    const double angle =
        cell.text_direction == "btLr" ? -90.0 : (cell.text_direction == "tbRl" ? 90.0 : 0.0);
    const bool turned = angle != 0;
    const double origin_x = turned ? 0 : cell_x;
    const double origin_y = turned ? 0 : cell_y;
    const double layout_w = turned ? cell_h : cell_w;
    const double layout_h = turned ? cell_w : cell_h;
    const double clip_top = turned ? -CELL_FAR : band_top;
    const double clip_bottom = turned ? CELL_FAR : band_bottom;

    const CellPaddingIn padding = cell.padding.value_or(CellPaddingIn{});
    const double pad_top = padding.top.value_or(0), pad_bottom = padding.bottom.value_or(0);
    // Missing padding is 0 top and bottom and 7 left and right.
    const double pad_left = padding.left.value_or(7), pad_right = padding.right.value_or(7);
    double inset_left = pad_left, inset_top = pad_top, inset_right = pad_right,
           inset_bottom = pad_bottom;
    // The insets follow the turn. At -90 the layout's left side is the cell's bottom, so it takes
    // the bottom padding; at 90 it is the cell's top.
    if (angle < 0) {
        inset_left = pad_bottom, inset_top = pad_left, inset_right = pad_top,
        inset_bottom = pad_right;
    } else if (angle > 0) {
        inset_left = pad_top, inset_top = pad_right, inset_right = pad_bottom,
        inset_bottom = pad_left;
    }
    const CellBordersIn no_borders;
    const CellBordersIn& borders = cell.borders ? *cell.borders : no_borders;
    // The left border counts only for a cell touching the left edge and the top border only in row
    // 0. No right border is subtracted from the content width.
    const double border_left = c.touches_left ? cell_edge_width(borders.left) : 0;
    const double border_top = geometry.row == 0 ? cell_edge_width(borders.top) : 0;
    const double border_bottom = cell_edge_width(borders.bottom);

    const std::vector<TableRowExtentIn>& measured_rows = shared.measure.rows;
    const TableCellExtentIn* extent =
        geometry.row < measured_rows.size() &&
                geometry.cell_index < measured_rows[geometry.row].cells.size()
            ? &measured_rows[geometry.row].cells[geometry.cell_index]
            : nullptr;
    // A cell with no measured extent draws no content, though the clip still runs.
    if (extent) {
        // Only a cell cut by the fragment's band can show elsewhere too.
        const bool cut = !turned && (cell_y < band_top || cell_y + cell_h > band_bottom);
        // Memory is used only for cut, unturned cells, and only when the context provides it.
        FragmentMemory* const memory_of_cells = cut ? shared.context.fragment_memory : nullptr;
        bool made = false;
        // `made` reports whether the entry was just created, in which case this drawing fills it.
        RememberedCell* remembered = memory_of_cells ? &memory_of_cells->cell(cell, made) : nullptr;
        std::vector<double> own_block_ys;
        const std::vector<double>* block_ys_of = &own_block_ys;
        double content_h = 0;
        // An existing entry supplies its recorded block positions and content height instead of a
        // new layout.
        if (remembered && !made) {
            block_ys_of = &remembered->block_ys;
            content_h = remembered->content_height;
        } else {
            content_h = cell_block_positions(cell, *extent, own_block_ys);
        }
        const std::vector<double>& block_ys = *block_ys_of;
        double offset = 0;
        // Content already within 0.5 of the layout height gets no vertical alignment. Turned cells
        // measure their content plus insets; unturned cells use the measured extent height.
        const bool fills = turned ? content_h + inset_top + inset_bottom >= layout_h - 0.5
                                  : extent->height >= layout_h - 0.5;
        if (!fills && (cell.vertical_align == "center" || cell.vertical_align == "bottom")) {
            // Example: layout height 100, no padding, top and bottom borders of 1 and content of
            // 40 leave 58 free. "center" then offsets by 29 and "bottom" by 58.
            const double free = std::max(0.0, layout_h - (inset_top + border_top) -
                                                  (inset_bottom + border_bottom) - content_h);
            offset = cell.vertical_align == "center" ? free * 0.5 : free;
        }
        const CellContentFrame frame{
            .x = origin_x + inset_left + border_left,
            .y = origin_y + offset + border_top + inset_top,
            .width = std::max(0.0, layout_w - inset_left - inset_right),
            .clip_top = clip_top,
            .clip_bottom = clip_bottom,
        };
        const CellFloatingPictures pictures{
            .blocks = cell.blocks,
            .measures = extent->blocks,
            .identity = shared.identity,
            .x = frame.x,
            .y = frame.y,
            .width = frame.width,
            .clip_top = clip_top,
            .clip_bottom = clip_bottom,
            .cell = ref,
            .keep_positions = slot.keep_positions,
        };
        CellMemoryUse memory;
        // A new entry is filled by this drawing. An existing entry is read only once recorded and
        // when the content width still matches. Otherwise this drawing uses no memory at all and
        // draws everything.
        if (remembered && made) {
            remembered->content_width = frame.width;
            remembered->block_ys = own_block_ys;
            remembered->content_height = content_h;
            remembered->floating_pictures = cell_has_floating_pictures(cell.blocks);
            memory.write = remembered;
        } else if (remembered && remembered->recorded && remembered->content_width == frame.width) {
            memory.read = remembered;
        }
        // Floating pictures are painted both behind and in front of the blocks unless the memory
        // records that the cell has none.
        const bool floating = !memory.read || memory.read->floating_pictures;
        if (floating) paint_cell_floating_pictures(primitives, pictures, CellPicturePass::Behind);
        cell_paint_blocks(primitives, shared, cell, *extent, block_ys, frame, ref,
                          slot.keep_positions, memory);
        if (floating) paint_cell_floating_pictures(primitives, pictures, CellPicturePass::Front);
        // The turn covers everything the content added, floating pictures included, before the
        // band clip.
        if (turned) {
            const CellTurn turn{angle, {cell_x, cell_y, cell_w, cell_h}};
            for (std::size_t i = content_start; i < primitives.size(); ++i)
                cell_turn_primitive(primitives[i], turn);
        }
    }

    // Runs even when no content was drawn; lines are left unclipped.
    cell_clip(primitives, content_start, c);
}

}  // namespace docx_layout
