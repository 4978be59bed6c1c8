/*
 * Checks how table measures and cell measures read on the buffered path, each outcome written back
 * as text or as an "error: " line. A table measure defaults every member: no rows, no column
 * widths, and totals of 0.0. Rows hold cell measures, and cells hold block measures read through
 * the tagged block-measure union again, so a table measure can nest inside a cell. The first loop
 * reads whole tables and the second reads single cells.
 */
#include "docx_layout/wire/table_extent_in.hpp"

#include <gtest/gtest.h>

#include <string>

#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

using wire_test::read_buffered;
using wire_test::WireCase;

// Table measures arrive beneath a measure's tag, so buffered.
TEST(TableExtentIn, RowsCellsAndNesting) {
    // The positional form is rows, columnWidths, totalWidth, totalHeight, so five elements are one
    // too many. A row's positional form is cells then height, so [[], 5] is a row of height 5.0.
    const WireCase tables[] = {
        {"{}", R"({"rows":[],"columnWidths":[],"totalWidth":0.0,"totalHeight":0.0})"},
        {"[[], [100]]", R"({"rows":[],"columnWidths":[100.0],"totalWidth":0.0,"totalHeight":0.0})"},
        {"[[], [], 1, 2, 3]", "error: invalid length 5, expected 4 elements in sequence"},
        // A column width that was not finite is written null, and refused.
        {R"({"columnWidths": [1, null]})", "error: invalid type: null, expected f64"},
        {R"({"rows": null})", "error: invalid type: null, expected a sequence"},
        {R"({"rows": [{}, [[], 5]], "totalHeight": 5})",
         R"({"rows":[{"cells":[],"height":0.0},{"cells":[],"height":5.0}],"columnWidths":[],"totalWidth":0.0,"totalHeight":5.0})"},
        {R"({"rows": [{"cells": 1}]})", "error: invalid type: integer `1`, expected a sequence"},
        {R"({"rows": [{"cells": [7]}]})",
         "error: invalid type: integer `7`, expected struct TableCellExtentIn"},
        {R"({"rows": [7]})", "error: invalid type: integer `7`, expected struct TableRowExtentIn"},
        {"7", "error: invalid type: integer `7`, expected struct TableExtentIn"},
    };
    // The loop streams the input so a failing case can be told apart.
    for (const auto& c : tables)
        EXPECT_EQ(read_buffered(c.input, TABLE_EXTENT_IN), c.expected) << c.input;

    // A cell's positional form is blocks, width, height. Tag numbers pick block kinds: 1 reads as
    // a table and 5 as a chart, while 9 and the pageBreak kind come back as "unsupported". A block
    // measure with no kind is refused. A null innerMeasures on a shape is dropped.
    const WireCase cells[] = {
        {"{}", R"({"blocks":[],"width":0.0,"height":0.0})"},
        // Spans are written with the cell's measure and dropped here.
        {R"({"width": 10, "colSpan": 2, "rowSpan": 3})", R"({"blocks":[],"width":10.0,"height":0.0})"},
        {R"({"blocks": null})", "error: invalid type: null, expected a sequence"},
        {R"({"height": null})", "error: invalid type: null, expected f64"},
        {"[[], 1, 2, 3]", "error: invalid length 4, expected 3 elements in sequence"},
        {R"({"blocks": [{"kind": "pageBreak"}, ["unsupported"]]})",
         R"({"blocks":[{"kind":"unsupported"},{"kind":"unsupported"}],"width":0.0,"height":0.0})"},
        {R"({"blocks": [{"width": 1}]})", "error: missing field `kind`"},
        // Measures of a cell's blocks are buffered: a kind may be given by
        // its position, and a nested table's measure is a table measure.
        {R"({"blocks": [{"kind": 1, "rows": [{"cells": [{"blocks": [{"kind": "paragraph", "totalHeight": 4}]}]}]}, {"kind": 5, "width": 2}]})",
         R"({"blocks":[{"kind":"table","rows":[{"cells":[{"blocks":[{"kind":"paragraph","lines":[],"totalHeight":4.0}],"width":0.0,"height":0.0}],"height":0.0}],"columnWidths":[],"totalWidth":0.0,"totalHeight":0.0},{"kind":"chart","width":2.0,"height":0.0}],"width":0.0,"height":0.0})"},
        {R"({"blocks": [{"kind": "shape", "width": 1, "height": 2, "innerMeasures": null}, {"kind": 9}]})",
         R"({"blocks":[{"kind":"shape","width":1.0,"height":2.0},{"kind":"unsupported"}],"width":0.0,"height":0.0})"},
    };
    // The loop streams the input so a failing case can be told apart.
    for (const auto& c : cells)
        EXPECT_EQ(read_buffered(c.input, TABLE_CELL_EXTENT_IN), c.expected) << c.input;
}

}  // namespace
}  // namespace docx_layout
