/*
 * Checks how a block's measure is read inside an envelope and how it is written back. A measure
 * can be an object keyed by "kind" or an array whose first element names the kind. Cases go
 * through measure_outcome, which pairs each measure with a page-break block. table_with_cell wraps
 * cell text in a one-row table so that cells can be tested. nested_table_measures builds tables
 * inside cells to find the depth at which the reader stops.
 */
#include "docx_layout/input/block_extent.hpp"

#include <gtest/gtest.h>

#include <string>

#include "envelope_outcome.hpp"

namespace docx_layout {
namespace {

using testing::Case;
using testing::measure_outcome;

// Break kinds take no members. Extra object keys are ignored, but an array with anything after the
// kind is a length error. An unknown name, even one that differs only in case like "Image", reads
// as unsupported. Numbers come back as doubles, so 0 becomes 0.0. A shape's array needs its
// trailing innerMeasures slot even when it is null. A shape also allows a null innerMeasures,
// while a textBox requires a sequence there.
TEST(BlockExtent, KindsAndTheirRecords) {
    const Case cases[] = {
        {R"({"kind": "pageBreak"})", R"({"kind":"pageBreak"})"},
        {R"({"kind": "pageBreak", "width": "x"})", R"({"kind":"pageBreak"})"},
        {R"(["sectionBreak"])", R"({"kind":"sectionBreak"})"},
        {R"(["pageBreak", 1])", "error: invalid length 1, expected 0 elements in sequence"},
        {R"({"kind": "Image", "width": 10, "height": 5})", R"({"kind":"unsupported"})"},
        {R"({"kind": "pageBreak", "kind": "pageBreak"})", "error: duplicate field `kind`"},
        {R"({"kind": "paragraph", "lines": [], "totalHeight": 0})",
         R"({"kind":"paragraph","lines":[],"totalHeight":0.0})"},
        {R"({"kind": "paragraph", "lines": []})", "error: missing field `totalHeight`"},
        {R"({"kind": "paragraph", "lines": null, "totalHeight": 1})",
         "error: invalid type: null, expected a sequence"},
        {R"({"kind": "paragraph", "lines": [], "totalHeight": "12"})",
         "error: invalid type: string \"12\", expected f64"},
        {R"(["paragraph", []])",
         "error: invalid length 1, expected struct ParagraphExtent with 2 elements"},
        {R"(["paragraph", [], 1, 2])", "error: invalid length 3, expected 2 elements in sequence"},
        {R"(["image", 10, 5])", R"({"kind":"image","width":10.0,"height":5.0})"},
        {R"({"kind": "chart", "height": 5})", "error: missing field `width`"},
        {R"({"kind": "shape", "width": 10, "height": 20})",
         R"({"kind":"shape","width":10.0,"height":20.0})"},
        {R"({"kind": "shape", "width": 10, "height": 20, "innerMeasures": null})",
         R"({"kind":"shape","width":10.0,"height":20.0})"},
        {R"(["shape", 10, 20])",
         "error: invalid length 2, expected struct ShapeExtent with 3 elements"},
        {R"(["shape", 10, 20, null])", R"({"kind":"shape","width":10.0,"height":20.0})"},
        {R"(["shape", 10, 20, [[[], 4]]])",
         R"({"kind":"shape","width":10.0,"height":20.0,"innerMeasures":[{"lines":[],"totalHeight":4.0}]})"},
        {R"({"kind": "textBox", "width": 10, "height": 20})",
         "error: missing field `innerMeasures`"},
        {R"({"kind": "textBox", "width": 10, "height": 20, "innerMeasures": null})",
         "error: invalid type: null, expected a sequence"},
        {R"({"kind": "textBox", "width": 10, "height": 20, "innerMeasures": []})",
         R"({"kind":"textBox","width":10.0,"height":20.0,"innerMeasures":[]})"},
        {R"({"kind": "table", "rows": [], "columnWidths": [100, 50.5], "totalWidth": 150.5, "totalHeight": 0})",
         R"({"kind":"table","rows":[],"columnWidths":[100.0,50.5],"totalWidth":150.5,"totalHeight":0.0})"},
        {R"({"kind": "table", "rows": [], "columnWidths": null, "totalWidth": 1, "totalHeight": 0})",
         "error: invalid type: null, expected a sequence"},
        {R"(["table", [], [], 1])",
         "error: invalid length 3, expected struct TableExtent with 4 elements"},
    };
    for (const auto& c : cases) EXPECT_EQ(measure_outcome(c.input), c.expected) << c.input;
}

// Puts the given cell text in as the only cell of a one-row table. Heights and widths are fixed at
// 10, so the written table around the cell is known in advance.
std::string table_with_cell(std::string_view cell) {
    return R"({"kind": "table", "rows": [{"cells": [)" + std::string(cell) +
           R"(], "height": 10}], "columnWidths": [10], "totalWidth": 10, "totalHeight": 10})";
}

TEST(BlockExtent, CellsNestFurtherMeasures) {
    // The written form of the table_with_cell wrapper: spaces are gone and every number comes back
    // as a double, so 10 becomes 10.0.
    const std::string table_prefix = R"({"kind":"table","rows":[{"cells":[)";
    const std::string table_suffix =
        R"(],"height":10.0}],"columnWidths":[10.0],"totalWidth":10.0,"totalHeight":10.0})";
    // colSpan is read as a number and written as a double, so 2 becomes 2.0 and 1.5 is kept. Null
    // spans are dropped. A cell's array form has five positions. In the expected output,
    // positional kind 1 reads as image, 8 as columnBreak and 12 as unsupported. Negative or
    // fractional kinds are refused as variant identifiers. The last case puts a table inside a
    // cell inside a cell.
    const Case cases[] = {
        {R"({"blocks": [], "width": 10, "height": 10, "colSpan": 2})",
         R"({"blocks":[],"width":10.0,"height":10.0,"colSpan":2.0})"},
        {R"({"blocks": [], "width": 10, "height": 10, "colSpan": 1.5, "rowSpan": null})",
         R"({"blocks":[],"width":10.0,"height":10.0,"colSpan":1.5})"},
        {R"([[], 10, 10])",
         "error: invalid length 3, expected struct TableCellExtent with 5 elements"},
        {R"([[], 10, 10, null, null])", R"({"blocks":[],"width":10.0,"height":10.0})"},
        {R"([[], 10, 10, null, null, 1])",
         "error: invalid length 6, expected 5 elements in sequence"},
        {R"({"width": 10, "height": 10})", "error: missing field `blocks`"},
        // Inside a cell a kind may also be given by its position.
        {R"({"blocks": [{"kind": 1, "width": 2, "height": 3}, [8], {"kind": 12}], "width": 10, "height": 10})",
         R"({"blocks":[{"kind":"image","width":2.0,"height":3.0},{"kind":"columnBreak"},{"kind":"unsupported"}],"width":10.0,"height":10.0})"},
        {R"({"blocks": [{"kind": -1}], "width": 10, "height": 10})",
         "error: invalid type: integer `-1`, expected variant identifier"},
        {R"({"blocks": [{"kind": 1.0}], "width": 10, "height": 10})",
         "error: invalid type: floating point `1.0`, expected variant identifier"},
        {R"({"blocks": [)" +
             table_with_cell(R"({"blocks": [["pageBreak"]], "width": 1, "height": 1})") +
             R"(], "width": 10, "height": 10})",
         R"({"blocks":[)" + table_prefix +
             R"({"blocks":[{"kind":"pageBreak"}],"width":1.0,"height":1.0})" + table_suffix +
             R"(],"width":10.0,"height":10.0})"},
    };
    for (const auto& c : cases) {
        // Error expectations are compared as they stand, because a failed read has no surrounding
        // table text to add.
        const std::string expected = c.expected.starts_with("error: ")
                                         ? c.expected
                                         : table_prefix + c.expected + table_suffix;
        EXPECT_EQ(measure_outcome(table_with_cell(c.input)), expected) << c.input;
    }
}

// Tables inside cells, `depth` of them: each adds six levels (table, rows,
// row, cells, cell, blocks), the innermost four, the envelope three.
std::string nested_table_measures(int depth) {
    std::string text;
    // Opens depth - 1 outer tables, each one left open inside its only cell's blocks array.
    for (int i = 1; i < depth; ++i) text += R"({"kind":"table","rows":[{"cells":[{"blocks":[)";
    // The innermost table has no cells, so the nesting ends here. With a depth of 1 the result is
    // just this table.
    text +=
        R"({"kind":"table","rows":[{"cells":[],"height":1}],"columnWidths":[],"totalWidth":1,"totalHeight":1})";
    // Closes the outer levels one per table, in the same count as they were opened, so the
    // brackets balance.
    for (int i = 1; i < depth; ++i)
        text +=
            R"(],"width":1,"height":1}],"height":1}],"columnWidths":[1],"totalWidth":1,"totalHeight":1})";
    return text;
}

// One more table adds six levels, which passes the budget, so 22 tables fail. Only the first 15
// characters of the success text are compared, because the full output is long.
TEST(BlockExtent, TableMeasuresNestToTheReadersBudget) {
    // 6 * 21 + 1 = 127 levels.
    EXPECT_EQ(measure_outcome(nested_table_measures(21)).substr(0, 15), R"({"kind":"table")");
    EXPECT_EQ(measure_outcome(nested_table_measures(22)), "error: recursion limit exceeded");
}

}  // namespace
}  // namespace docx_layout
