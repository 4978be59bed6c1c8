// Tables: the span grid, the rows a fragment shows, change bars, cells with
// their insets, alignment, marks and clip groups, turned cells, nested
// tables, and the post-pass that fits nested content to its cell.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "docx_layout/display_build/cell_content.hpp"
#include "docx_layout/display_build/display_build_seams.hpp"
#include "docx_layout/display_build/fragment_memory.hpp"
#include "docx_layout/display_build/table_fragment.hpp"
#include "docx_layout/wire/table_block_in.hpp"
#include "docx_layout/wire/table_extent_in.hpp"
#include "furniture_support.hpp"

namespace {

using namespace docx_layout;
using docx_layout::furniture_test::primitive_json;
using docx_layout::furniture_test::read_wire;

TableBlockIn table_block(std::string_view json) {
    return read_wire<TableBlockIn>(json, TABLE_BLOCK_IN);
}
TableExtentIn table_extent(std::string_view json) {
    return read_wire<TableExtentIn>(json, TABLE_EXTENT_IN);
}

// A measure of `rows` rows of the given heights, one empty cell extent per
// cell, over the given columns.
std::string extent_json(const std::vector<double>& heights, std::size_t cells,
                        std::string_view columns, std::string_view cell_extent = "{}") {
    std::string rows;
    for (double height : heights) {
        std::string row_cells;
        for (std::size_t c = 0; c < cells; ++c)
            row_cells += (c ? "," : "") + std::string(cell_extent);
        rows += fmt::format(R"({}{{"height": {}, "cells": [{}]}})", rows.empty() ? "" : ",", height,
                            row_cells);
    }
    return fmt::format(R"({{"rows": [{}], "columnWidths": [{}]}})", rows, columns);
}

std::vector<Primitive> paint(const TableFragmentIn& fragment, const TableBlockIn& block,
                             const TableExtentIn& measure) {
    std::vector<Primitive> out;
    paint_table_fragment(out, fragment, block, measure, BuildContext{});
    return out;
}

std::vector<const RectPrimitive*> rects(const std::vector<Primitive>& primitives) {
    std::vector<const RectPrimitive*> out;
    for (const Primitive& p : primitives)
        if (const auto* rect = std::get_if<RectPrimitive>(&p.kind)) out.push_back(rect);
    return out;
}

double num(const DisplayNumber& n) {
    return n.to_double();
}

TEST(TableGrid, SpansPlaceCellsOnTheGrid) {
    // Row 0: a cell spanning two rows in column 0, then one cell.
    // Row 1: its first cell moves past the occupied column 0.
    const TableBlockIn block = table_block(R"({"id": "t", "rows": [
        {"cells": [{"rowSpan": 2}, {"colSpan": 0}]},
        {"cells": [{}, {}, {}]}]})");
    const std::vector<CellGeometry> cells = table_cell_geometry(block, {10, 20, 30});
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[1].column, 1u);
    EXPECT_EQ(cells[1].col_span, 1u);  // 0 counts as 1
    EXPECT_EQ(cells[2].column, 1u);
    EXPECT_EQ(cells[2].x, 10);
    EXPECT_EQ(cells[3].column, 2u);
    // Past the measured columns: no width, x at the grid's end.
    EXPECT_EQ(cells[4].column, 3u);
    EXPECT_EQ(cells[4].x, 60);
    EXPECT_EQ(cells[4].width, 0);

    const TableBlockIn rtl = table_block(R"({"id": "t", "bidi": true, "rows": [
        {"cells": [{}, {}, {}]}]})");
    const std::vector<CellGeometry> mirrored = table_cell_geometry(rtl, {100, 50, 50});
    EXPECT_EQ(mirrored[0].x, 100);
    EXPECT_EQ(mirrored[0].width, 100);
    EXPECT_EQ(mirrored[2].x, 0);
}

// The cells a cut line of a row looks at: every cell whose rows include it,
// in grid order, as a filter over the whole grid finds them.
TEST(TableGrid, CellsCoveringARow) {
    const TableBlockIn block = table_block(R"({"id": "t", "rows": [
        {"cells": [{"rowSpan": 3}, {}, {"rowSpan": 2}]},
        {"cells": [{}]},
        {"cells": [{}, {"rowSpan": 4294967295}]},
        {"cells": [{}, {}]}]})");
    const TableExtentIn measure = table_extent(extent_json({10, 10, 10, 10}, 3, "10, 20, 30"));
    const TableGrid grid = table_grid(block, measure);
    EXPECT_EQ(grid.spanning, (std::vector<std::size_t>{0, 2, 5}));
    for (std::size_t row = 0; row < 5; ++row) {
        std::vector<std::pair<std::size_t, std::size_t>> expected, got;
        for (const CellGeometry& cell : grid.cells)
            if (cell.row <= row && row - cell.row < cell.row_span)
                expected.emplace_back(cell.row, cell.cell_index);
        for (const CellGeometry& cell : table_cells_covering(grid, row))
            got.emplace_back(cell.row, cell.cell_index);
        EXPECT_EQ(got, expected) << row;
    }
}

TEST(TableGrid, HugeSpansCostWhatTheTableDoes) {
    const TableBlockIn block = table_block(R"({"id": "t", "rows": [
        {"cells": [{"rowSpan": 4294967295, "colSpan": 4294967295}, {}]},
        {"cells": [{}]}, {"cells": [{"colSpan": 4294967295}]}]})");
    const auto start = std::chrono::steady_clock::now();
    const std::vector<CellGeometry> cells = table_cell_geometry(block, {10, 20});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0].width, 30);
    EXPECT_EQ(cells[1].column, 4294967295u);
    // Rows below are held whole by the first cell's span.
    EXPECT_EQ(cells[2].column, 4294967295u);
    EXPECT_EQ(cells[3].width, 0);

    // Painting a fragment of it is as prompt, and the spanning cell is cut to the rows there are.
    const TableExtentIn measure = table_extent(extent_json({10, 10, 10}, 2, "10, 20"));
    TableFragmentIn fragment{.block_id = platform::json::Value("t"), .row_start = 1, .row_end = 3};
    const std::vector<Primitive> out = paint(fragment, block, measure);
    EXPECT_TRUE(out.empty());  // cells without background or borders draw nothing
}

TEST(TableFragment, RowsSitBelowTheFragmentTopAndClipRoundsTheHeight) {
    const TableBlockIn block = table_block(R"({"id": "t", "rows": [
        {"cells": [{"background": "#r0"}]}, {"cells": [{"background": "#r1"}]},
        {"cells": [{"background": "#r2"}]}, {"cells": [{"background": "#r3"}]},
        {"cells": [{"background": "#r4"}]}, {"cells": [{"background": "#r5"}]}]})");
    const TableExtentIn measure = table_extent(extent_json({10, 20, 100, 100, 100, 60}, 1, "100"));
    TableFragmentIn fragment{.block_id = platform::json::Value("t"),
                             .x = 5,
                             .y = 100,
                             .height = 500,
                             .row_start = 2,
                             .row_end = 5};
    std::vector<Primitive> out = paint(fragment, block, measure);
    auto bars = rects(out);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[0]->fill, "#r2");
    EXPECT_EQ(num(bars[0]->y), 100);
    EXPECT_EQ(num(bars[1]->y), 200);
    EXPECT_EQ(num(bars[2]->y), 300);
    EXPECT_EQ(num(bars[2]->h), 100);
    const TableMetadata& table = *out[0].metadata().table;
    EXPECT_EQ(table.table_id, "t");
    EXPECT_EQ(table.row_start, 2u);
    EXPECT_EQ(table.row_end, 5u);
    EXPECT_EQ(table.row_count, 6u);
    EXPECT_EQ(table.column_count, 1u);
    EXPECT_FALSE(table.header_row_count);

    // With clipBottom the visible height is the fragment's, rounded: the
    // last row's background stops there.
    for (const auto& [height, visible] : {std::pair{123.5, 124.0}, {123.4, 123.0}}) {
        fragment.height = height;
        fragment.clip_bottom = 0;
        out = paint(fragment, block, measure);
        bars = rects(out);
        ASSERT_EQ(bars.size(), 2u);
        EXPECT_EQ(num(bars[1]->y) + num(bars[1]->h), 100 + visible) << height;
    }
}

TEST(TableFragment, ChangeBarsForTheWholeTableOrEachRow) {
    const std::string same = R"({"author": "ann", "date": "d1", "revisionId": 1})";
    const std::string rows = fmt::format(
        R"({{"id": 9, "rows": [{{"cells": [{{}}], "trackedIns": {0}}},
            {{"cells": [{{}}], "trackedIns": {0}}}]}})",
        same);
    const TableExtentIn measure = table_extent(extent_json({10, 15}, 1, "100"));
    TableFragmentIn fragment{
        .block_id = platform::json::Value(std::uint64_t{9}), .x = 50, .y = 20, .row_end = 2};
    std::vector<Primitive> out = paint(fragment, table_block(rows), measure);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(
        primitive_json(out[0]),
        R"({"kind":"rect","x":40,"y":20,"w":2,"h":25,"fill":"#2e7d32","blockId":9,)"
        R"("structuralRevision":{"scope":"table","author":"ann","date":"d1","revisionId":"1","kind":"ins"},)"
        R"("table":{"tableId":"9","rowStart":0,"rowEnd":2,"rowCount":2,"columnCount":1}})");

    // One row by another author: a bar per row instead; both changes mark a row red.
    const TableBlockIn differing = table_block(R"({"id": 9, "rows": [
        {"cells": [{}], "trackedIns": {"author": "ann"}},
        {"cells": [{}], "trackedIns": {"author": "bob"}, "trackedDel": {"author": "bob"}}]})");
    out = paint(fragment, differing, measure);
    ASSERT_EQ(out.size(), 2u);
    const auto bars = rects(out);
    EXPECT_EQ(bars[0]->fill, "#2e7d32");
    EXPECT_EQ(num(bars[0]->h), 10);
    EXPECT_EQ(bars[1]->fill, "#c62828");
    EXPECT_EQ(num(bars[1]->y), 30);
    EXPECT_EQ(bars[1]->metadata.structural_revision->row_index, 1u);
}

TEST(TableFragment, ContinuationRepeatsHeadersAndPaintsSpanningCellsFirst) {
    // Row 0 a header; a cell of row 1 spans rows 1 to 3; the fragment resumes at row 3.
    const TableBlockIn block = table_block(R"({"id": "t", "rows": [
        {"isHeader": true, "cells": [{"background": "#h"}, {"background": "#h2"}]},
        {"cells": [{"background": "#span", "rowSpan": 3}, {"background": "#b1"}]},
        {"cells": [{"background": "#b2"}]},
        {"cells": [{"background": "#b3"}]}]})");
    const TableExtentIn measure = table_extent(extent_json({10, 20, 20, 20}, 2, "50, 50"));
    TableFragmentIn fragment{.block_id = platform::json::Value("t"),
                             .y = 100,
                             .row_start = 3,
                             .row_end = 4,
                             .header_row_count = 1,
                             .carried_from_prev = true};
    const std::vector<Primitive> out = paint(fragment, block, measure);
    const auto bars = rects(out);
    ASSERT_EQ(bars.size(), 4u);
    // The spanning cell first: it began 40 px above the body rows and is clipped below the header.
    EXPECT_EQ(bars[0]->fill, "#span");
    EXPECT_EQ(num(bars[0]->y), 110);
    EXPECT_EQ(num(bars[0]->h), 20);
    EXPECT_EQ(bars[0]->metadata.cell->continuation, true);
    EXPECT_EQ(bars[0]->metadata.clip_group->id, "clip-t-r1-c0");
    EXPECT_EQ(bars[1]->fill, "#h");
    EXPECT_EQ(num(bars[1]->y), 100);
    EXPECT_EQ(bars[1]->metadata.cell->repeated_header, true);
    EXPECT_EQ(bars[1]->metadata.cell->is_header, true);
    EXPECT_EQ(bars[3]->fill, "#b3");
    EXPECT_EQ(num(bars[3]->y), 110);
    EXPECT_EQ(bars[3]->metadata.cell->header_ids, std::vector<std::string>{"t-r0-c1"});
    EXPECT_EQ(bars[3]->metadata.table->header_row_count, 1u);
}

TEST(TableFragment, CutLinesAtABreakAndTopBorderOnlyOnAFirstSegment) {
    const TableBlockIn block = table_block(R"({"id": "t", "rows": [
        {"cells": [{"borders": {"top": {"width": 2}, "bottom": {"width": 2}}}]},
        {"cells": [{"borders": {"top": {"width": 2}, "bottom": {"width": 2}}}]}]})");
    const TableExtentIn measure = table_extent(extent_json({10, 10}, 1, "40"));
    // Resumed in the middle of row 1: top cut line at the fragment top, bottom edge drawn.
    TableFragmentIn fragment{.block_id = platform::json::Value("t"),
                             .y = 200,
                             .height = 5,
                             .row_start = 1,
                             .row_end = 2,
                             .clip_top = 5,
                             .carried_from_prev = true};
    const std::vector<Primitive> out = paint(fragment, block, measure);
    std::vector<std::string> roles;
    for (const Primitive& p : out)
        if (const auto* line = std::get_if<LinePrimitive>(&p.kind))
            roles.push_back(fmt::format(
                "{}@{}", line->role == LineRole::TableCut ? "cut" : "border", num(line->y1)));
    // No top border (not a first segment): the bottom edge at 205, then the cut at the top.
    EXPECT_EQ(roles, (std::vector<std::string>{"border@205", "cut@200"}));
    EXPECT_FALSE(out[0].metadata().cell->owns_top_border);
}

// The index of the first primitive painted after a rule that it overlaps,
// or none: a fill over a rule hides half of it.
std::optional<std::size_t> fill_over_rule(const std::vector<Primitive>& out) {
    for (std::size_t j = 0; j < out.size(); ++j) {
        const auto* line = std::get_if<LinePrimitive>(&out[j].kind);
        if (!line) continue;
        const double half = num(line->stroke_width) / 2;
        const double left = std::min(num(line->x1), num(line->x2)) - half;
        const double right = std::max(num(line->x1), num(line->x2)) + half;
        const double top = std::min(num(line->y1), num(line->y2)) - half;
        const double bottom = std::max(num(line->y1), num(line->y2)) + half;
        for (std::size_t i = j + 1; i < out.size(); ++i) {
            const auto* rect = std::get_if<RectPrimitive>(&out[i].kind);
            if (rect && num(rect->x) < right && num(rect->x) + num(rect->w) > left &&
                num(rect->y) < bottom && num(rect->y) + num(rect->h) > top)
                return i;
        }
    }
    return std::nullopt;
}

TEST(TableFragment, FillsGoBeneathEveryRule) {
    // 3 x 3 cells with 1 pt rules on every side, the first and last rows
    // shaded; in the middle cell, the same kind of table nested.
    constexpr const char* CELL =
        R"({"background": "#ccc", "borders": {"top": {"width": 1.333}, "right": {"width": 1.333},
            "bottom": {"width": 1.333}, "left": {"width": 1.333}}})";
    constexpr const char* PLAIN = R"({"borders": {"top": {"width": 1.333},
        "right": {"width": 1.333}, "bottom": {"width": 1.333}, "left": {"width": 1.333}}})";
    const auto row = [](const std::string& a, const std::string& b, const std::string& c) {
        return fmt::format(R"({{"cells": [{}, {}, {}]}})", a, b, c);
    };
    const std::string inner = fmt::format(R"({{"kind": "table", "id": "in", "rows": [{}, {}]}})",
                                          row(CELL, CELL, CELL), row(PLAIN, PLAIN, PLAIN));
    std::string nested = PLAIN;
    nested.insert(1, fmt::format(R"("blocks": [{}], "padding": {{"top": 5}}, )", inner));
    const TableBlockIn block =
        table_block(fmt::format(R"({{"id": "t", "rows": [{}, {}, {}]}})", row(CELL, CELL, CELL),
                                row(PLAIN, nested, PLAIN), row(CELL, CELL, CELL)));
    const std::string inner_extent =
        R"({"height": 40, "blocks": [{"kind": "table", "columnWidths": [20, 20, 20],
            "totalWidth": 60, "totalHeight": 40, "rows": [
            {"height": 20, "cells": [{}, {}, {}]}, {"height": 20, "cells": [{}, {}, {}]}]}]})";
    const TableExtentIn measure = table_extent(fmt::format(
        R"({{"columnWidths": [80, 80, 80], "rows": [{0}, {{"height": 60, "cells": [{{}}, {1}, {{}}]}}, {0}]}})",
        R"({"height": 20, "cells": [{}, {}, {}]})", inner_extent));
    const TableFragmentIn fragment{.block_id = platform::json::Value("t"), .row_end = 3};
    const std::vector<Primitive> out = paint(fragment, block, measure);

    EXPECT_EQ(fill_over_rule(out), std::nullopt);
    // The outer table's 6 fills, then its content, the nested table in the
    // same order (3 fills and 17 rules), then the outer table's 24 rules.
    std::string kinds;
    for (const Primitive& p : out)
        kinds += std::holds_alternative<RectPrimitive>(p.kind) ? 'f' : 'r';
    EXPECT_EQ(kinds, std::string(6, 'f') + std::string(3, 'f') + std::string(17, 'r') +
                         std::string(24, 'r'));
    // Each fill still carries its cell's clip group.
    EXPECT_EQ(out[0].metadata().clip_group->id, "clip-t-r0-c0");
    EXPECT_EQ(out[6].metadata().clip_group->id, "clip-t-r1-c1");
}

TEST(TableFragment, ShadedParagraphsInCellsWithoutMarginsGoBeneathTheRules) {
    // Two cells without margins, ruled all round, each holding a paragraph
    // whose shading spans the cell from rule to rule.
    const auto cell = [](int id) {
        return fmt::format(
            R"({{"padding": {{"left": 0, "right": 0}}, "borders": {{"top": {{}}, "right": {{}},
                "bottom": {{}}, "left": {{}}}}, "blocks": [{{"kind": "paragraph", "id": {},
                "attrs": {{"shading": "#FFFFFF"}}, "runs": [{{"kind": "text", "text": "x"}}]}}]}})",
            id);
    };
    const TableBlockIn block = table_block(
        fmt::format(R"({{"id": "t", "rows": [{{"cells": [{}, {}]}}]}})", cell(1), cell(2)));
    const TableExtentIn measure = table_extent(
        extent_json({20}, 2, "80, 80",
                    R"({"height": 20, "blocks": [{"kind": "paragraph", "totalHeight": 20}]})"));
    const TableFragmentIn fragment{.block_id = platform::json::Value("t"), .row_end = 1};
    const std::vector<Primitive> out = paint(fragment, block, measure);

    ASSERT_EQ(rects(out).size(), 2u);
    EXPECT_EQ(fill_over_rule(out), std::nullopt);
}

// One cell 100 x 100 with the given JSON fields and an image block 20 x 40.
std::vector<Primitive> one_cell(std::string_view fields, double extent_height = 40) {
    const TableBlockIn block = table_block(fmt::format(
        R"({{"id": "t", "rows": [{{"cells": [{{"blocks": [{{"kind": "image", "id": 3, "src": "pic",
            "pmStart": 4}}] {}}}]}}]}})",
        fields));
    const TableExtentIn measure = table_extent(extent_json(
        {100}, 1, "100",
        fmt::format(
            R"({{"height": {}, "blocks": [{{"kind": "image", "width": 20, "height": 40}}]}})",
            extent_height)));
    TableFragmentIn fragment{
        .block_id = platform::json::Value("t"), .x = 10, .y = 10, .row_end = 1};
    return paint(fragment, block, measure);
}

const ImagePrimitive& only_image(const std::vector<Primitive>& out) {
    for (const Primitive& p : out)
        if (const auto* image = std::get_if<ImagePrimitive>(&p.kind)) return *image;
    static const ImagePrimitive none;
    ADD_FAILURE() << "no image";
    return none;
}

TEST(TableCell, ContentSitsInsidePaddingAndBorders) {
    struct Case {
        const char* fields;
        double x, y;
    };
    const Case cases[] = {
        {"", 17, 10},                                                        // 7 padding
        {R"(, "borders": {"left": {"width": 2}})", 19, 10},                  // + the border
        {R"(, "borders": {"left": {"style": "nil", "width": 2}})", 17, 10},  // nil: none
        {R"(, "borders": {"left": {}, "top": {}})", 18, 11},                 // no width: 1
        {R"(, "padding": {"left": 1, "top": 3})", 11, 13},
        {R"(, "verticalAlign": "center")", 17, 40},  // (100-40)/2
        {R"(, "verticalAlign": "bottom")", 17, 70},
        {R"(, "verticalAlign": "both")", 17, 10},
    };
    for (const Case& c : cases) {
        const std::vector<Primitive> out = one_cell(c.fields);
        const ImagePrimitive& image = only_image(out);
        EXPECT_EQ(num(image.x), c.x) << c.fields;
        EXPECT_EQ(num(image.y), c.y) << c.fields;
        EXPECT_EQ(image.metadata.block_id, DisplayNumber(3));
        EXPECT_EQ(image.metadata.doc_start, 4);
        EXPECT_EQ(image.metadata.cell->cell_id, "t-r0-c0");
        EXPECT_EQ(image.metadata.clip_group->id, "clip-t-r0-c0");
    }
    // A cell whose measure fills the row is not aligned.
    const std::vector<Primitive> full = one_cell(R"(, "verticalAlign": "center")", 99.5);
    EXPECT_EQ(num(only_image(full).y), 10);
}

TEST(TableCell, MarkerStripUnlessTheRowsOwnChange) {
    std::vector<Primitive> out =
        one_cell(R"(, "trackedMarker": {"kind": "merge", "info": {"revisionId": 5}})");
    const auto strips = rects(out);
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0]->fill, "#5f6368");
    EXPECT_EQ(num(strips[0]->h), 3);
    EXPECT_EQ(strips[0]->metadata.structural_revision->scope, StructuralRevisionScope::Cell);
    EXPECT_EQ(strips[0]->metadata.structural_revision->col_index, 0u);

    // Both without a revision id: the row's own change, no strip.
    out = one_cell(R"(, "trackedMarker": {"kind": "ins", "info": {}})");
    EXPECT_TRUE(rects(out).empty());
}

TEST(TableCell, TurnedCellsMapContentIntoTheCellBox) {
    // btLr: laid out 100 wide and 100 high (a square cell), then turned.
    const std::vector<Primitive> out = one_cell(R"(, "textDirection": "btLr")");
    const ImagePrimitive& image = only_image(out);
    // The left padding becomes the top inset: unturned at (0, 7), 20 x 40,
    // centre (10, 27) -> (10 + 27, 10 + 100 - 10).
    EXPECT_EQ(num(image.x), 37 - 10);
    EXPECT_EQ(num(image.y), 100 - 20);
    EXPECT_EQ(num(*image.rotation_deg), -90);
}

TEST(TableCell, NestedTablesKeepTheirCellsAndGainTheirParent) {
    const TableBlockIn block = table_block(R"({"id": "outer", "rows": [{"cells": [{"blocks": [
        {"kind": "table", "id": "inner", "justification": "center",
         "rows": [{"cells": [{"background": "#in", "borders": {"left": {"width": 1}}}]}]}]}]}]})");
    const TableExtentIn measure = table_extent(R"({"columnWidths": [314], "rows": [{"height": 50,
        "cells": [{"height": 50, "blocks": [{"kind": "table", "columnWidths": [200], "totalWidth": 200,
        "totalHeight": 20, "rows": [{"height": 20, "cells": [{}]}]}]}]}]})");
    TableFragmentIn fragment{.block_id = platform::json::Value("outer"), .row_end = 1};
    const std::vector<Primitive> out = paint(fragment, block, measure);
    ASSERT_EQ(out.size(), 2u);
    const auto& background = std::get<RectPrimitive>(out[0].kind);
    EXPECT_EQ(num(background.x), 57);  // 7 padding + (300 - 200) / 2
    EXPECT_EQ(background.metadata.cell->cell_id, "inner-r0-c0");
    EXPECT_EQ(background.metadata.table->table_id, "inner");
    EXPECT_EQ(background.metadata.table->parent_table_id, "outer");
    EXPECT_EQ(background.metadata.clip_group->id, "clip-outer-r0-c0");
    const auto& line = std::get<LinePrimitive>(out[1].kind);
    EXPECT_EQ(line.metadata.cell->cell_id, "inner-r0-c0");
}

TEST(TableCell, ANestedTableKeepsItsTopSideOnTheCellsTopEdge) {
    // A boxed one-cell table at the top of a cell without sides or top
    // padding: its top side lies on the band's top edge. Written to three
    // decimals, a table top below a whole thousandth (space after a
    // paragraph above: 200 twips) reads above that edge; the side stays.
    const TableBlockIn block = table_block(R"({"id": "outer", "rows": [{"cells": [{
        "borders": {"top": {"style": "nil"}, "right": {"style": "nil"},
                    "bottom": {"style": "nil"}, "left": {"style": "nil"}},
        "blocks": [{"kind": "table", "id": "box", "rows": [{"cells": [{"borders": {
            "top": {"width": 1}, "right": {"width": 1}, "bottom": {"width": 1},
            "left": {"width": 1}}}]}]}]}]}]})");
    const TableExtentIn measure = table_extent(R"({"columnWidths": [200], "rows": [{"height": 30,
        "cells": [{"height": 30, "blocks": [{"kind": "table", "columnWidths": [20],
        "totalWidth": 20, "totalHeight": 18, "rows": [{"height": 18, "cells": [{}]}]}]}]}]})");
    for (const double y : {100.0, 111.5208, 124.854333, 124.8546}) {
        TableFragmentIn fragment{.block_id = platform::json::Value("outer"),
                                 .y = y,
                                 .height = 30,
                                 .row_end = 1};
        std::vector<double> across;  // the ys of the horizontal sides
        std::size_t upright = 0;
        for (const Primitive& p : paint(fragment, block, measure))
            if (const auto* line = std::get_if<LinePrimitive>(&p.kind)) {
                if (line->y1 == line->y2)
                    across.push_back(num(line->y1));
                else
                    ++upright;
            }
        std::ranges::sort(across);
        const double top = num(round3_number(y));
        EXPECT_EQ(across, (std::vector<double>{top, num(round3_number(y + 18))})) << y;
        EXPECT_EQ(upright, 2u) << y;
    }
}

TEST(TableCell, SlotOutsideTheGridIsAnInternalError) {
    const TableBlockIn block = table_block(R"({"id": "t", "rows": [{"cells": [{}]}]})");
    const TableExtentIn measure = table_extent(extent_json({10}, 1, "10"));
    const TableFragmentIn fragment{.block_id = platform::json::Value("t"), .row_end = 1};
    const std::vector<CellGeometry> cells = table_cell_geometry(block, measure.column_widths);
    const TableFragmentShared shared{.fragment = fragment,
                                     .block = block,
                                     .measure = measure,
                                     .context = BuildContext{},
                                     .cells = cells};
    EXPECT_THROW(table_cell_paint(shared, {.geometry = 1}), std::logic_error);
}

TEST(CellContent, PostPassDropsWhatLiesOutsideTheBand) {
    const auto rect_at = [](double y, double h) {
        RectPrimitive rect{.y = round3_number(y), .h = round3_number(h)};
        rect.metadata.doc_start = 1;
        rect.metadata.para_id = "p";
        return Primitive{std::move(rect)};
    };
    const auto text_at = [](double baseline) {
        return Primitive{TextRunPrimitive{.baseline_y = round3_number(baseline)}};
    };
    std::vector<Primitive> list{rect_at(0, 5), rect_at(90, 10), rect_at(89.999, 0),
                                text_at(210),  text_at(217),    rect_at(200, 1)};
    list.push_back({LinePrimitive{.y1 = round3_number(95), .y2 = round3_number(96)}});
    const TableCellRef cell{.cell_id = "c"};
    cell_content_post_pass(list, 1, false, &cell, 100, 200);
    // Kept: the untouched first, the rect ending on the band top, the text 10
    // below the band bottom, the rect at the bottom edge; the line is outside.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(num(std::get<RectPrimitive>(list[1].kind).y), 90);
    EXPECT_FALSE(list[1].metadata().doc_start);
    EXPECT_FALSE(list[1].metadata().para_id);
    EXPECT_EQ(list[1].metadata().cell->cell_id, "c");
    EXPECT_TRUE(std::holds_alternative<TextRunPrimitive>(list[2].kind));
    EXPECT_EQ(list[0].metadata().doc_start, 1);  // before the start index
}

TEST(CellContent, FloatingPicturesByPassAndAlignment) {
    const TableBlockIn block = table_block(R"({"id": "t", "rows": [{"cells": [{"blocks": [
        {"kind": "image", "id": 1, "src": "blockpic"},
        {"kind": "paragraph", "id": 2, "runs": [
            {"kind": "image", "src": "behind", "width": 10, "height": 10, "wrapType": "behind"},
            {"kind": "image", "src": "center", "width": 100, "height": 10, "wrapType": "square",
             "position": {"horizontal": {"align": "center"}}},
            {"kind": "image", "src": "offset", "width": 10, "height": 10, "displayMode": "float",
             "position": {"horizontal": {"posOffset": 914400}, "vertical": {"posOffset": 9525}}},
            {"kind": "image", "src": "inline", "width": 10, "height": 10}]}]}]}]})");
    const TableExtentIn measure = table_extent(R"({"columnWidths": [314], "rows": [{"height": 100,
        "cells": [{"height": 100, "blocks": [{"kind": "image", "width": 5, "height": 30},
                                            {"kind": "paragraph", "totalHeight": 20}]}]}]})");
    TableFragmentIn fragment{.block_id = platform::json::Value("t"), .row_end = 1};
    const std::vector<Primitive> out = paint(fragment, block, measure);
    std::vector<std::string> placed;
    for (const Primitive& p : out)
        if (const auto* image = std::get_if<ImagePrimitive>(&p.kind))
            placed.push_back(fmt::format("{} {},{}", image->rel_id, num(image->x), num(image->y)));
    // The image block takes no room for the pictures' offsets.
    EXPECT_EQ(placed, (std::vector<std::string>{"behind 7,0", "blockpic 7,0", "center 107,0",
                                                "offset 103,1"}));
}

}  // namespace
