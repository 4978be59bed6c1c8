/*
 * Checks how table blocks, their rows and cells, and the blocks inside cells are read and written
 * back, or which error refuses them. The helpers splice members into a minimal table with id 1 and
 * no rows, in both input and written form, so each case lists only what it tests. block_outcome
 * gives the written text or the "error: " message. The last test nests tables inside cells right
 * up to the reader's recursion limit, and then one level past it.
 */
#include "docx_layout/input/table_block.hpp"

#include <gtest/gtest.h>

#include <string>

#include "envelope_outcome.hpp"

namespace docx_layout {
namespace {

using testing::block_outcome;
using testing::Case;
using testing::envelope_outcome;
using testing::null_elements;

// Input form of a minimal table, with the caller's members after a comma.
std::string table_with(std::string_view members) {
    return R"({"kind": "table", "id": 1, "rows": [], )" + std::string(members) + "}";
}
// The written counterpart: id comes back as 1.0, with no spaces.
std::string written_table_with(std::string_view members) {
    return R"({"kind":"table","id":1.0,"rows":[],)" + std::string(members) + "}";
}
// compatibilityMode is a u8. It refuses 15.0 and also 1e1, which is reported as 10.0, because both
// are floats, and it refuses 256 and -1 as out of range. styleCascade map keys are written sorted.
// preferredWidth [12] reads as {"value":12.0}. The floating array holds ten positional slots:
// tblpX is second, tblpXSpec third, vertAnchor fourth and bottomFromText ninth. The table's array
// form is accepted with seventeen trailing nulls, and all-null members are not written.
TEST(TableBlock, MembersAndRefusals) {
    const Case cases[] = {
        {R"({"kind": "table", "id": 1, "rows": []})", R"({"kind":"table","id":1.0,"rows":[]})"},
        {R"({"kind": "table"})", "error: missing field `id`"},
        {R"({"kind": "table", "id": 1})", "error: missing field `rows`"},
        {R"({"kind": "table", "id": null, "rows": []})",
         "error: data did not match any variant of untagged enum BlockId"},
        {R"({"kind": "table", "id": 1, "rows": null})",
         "error: invalid type: null, expected a sequence"},
        {table_with(R"("compatibilityMode": 15)"), written_table_with(R"("compatibilityMode":15)")},
        {table_with(R"("compatibilityMode": 15.0)"),
         "error: invalid type: floating point `15.0`, expected u8"},
        {table_with(R"("compatibilityMode": 1e1)"),
         "error: invalid type: floating point `10.0`, expected u8"},
        {table_with(R"("compatibilityMode": 256)"),
         "error: invalid value: integer `256`, expected u8"},
        {table_with(R"("compatibilityMode": -1)"),
         "error: invalid value: integer `-1`, expected u8"},
        {table_with(R"("bidi": 1)"), "error: invalid type: integer `1`, expected a boolean"},
        {table_with(R"("columnWidths": [100, 200.5], "styleCascade": ["a", {"z": 1, "b": 2}])"),
         written_table_with(R"("columnWidths":[100.0,200.5],"styleCascade":["a",{"b":2,"z":1}])")},
        {table_with(R"("styleCascade": null, "floating": null, "preferredWidth": [12])"),
         written_table_with(R"("preferredWidth":{"value":12.0})")},
        {table_with(R"("floating": {})"), written_table_with(R"("floating":{})")},
        {table_with(R"("floating": [null, 10, "right", "page", null, null, null, null, 5, null])"),
         written_table_with(
             R"("floating":{"tblpX":10.0,"tblpXSpec":"right","vertAnchor":"page","bottomFromText":5.0})")},
        {table_with(R"("floating": [null, 10])"),
         "error: invalid length 2, expected struct FloatingTablePosition with 10 elements"},
        {table_with(R"("floating": "page")"),
         "error: invalid type: string \"page\", expected struct FloatingTablePosition"},
        // Short array forms fail at the first member they may not leave off.
        {R"(["table", null, 1, [])" + null_elements(16) + "]",
         "error: invalid length 19, expected struct TableBlock with 20 elements"},
        {R"(["table", null, 1, [], null])",
         "error: invalid length 5, expected struct TableBlock with 20 elements"},
        {R"(["table", null, 1, [])" + null_elements(17) + "]",
         R"({"kind":"table","id":1.0,"rows":[]})"},
    };
    // Each case is read as a top-level block.
    for (const auto& c : cases) EXPECT_EQ(block_outcome(c.input), c.expected) << c.input;
}

// Places one row as the table's only row.
std::string table_with_row(std::string_view row) {
    return R"({"kind": "table", "id": 1, "rows": [)" + std::string(row) + "]}";
}

// A row needs id and cells, and gridAfter is a u64 that refuses 2.0. A cell needs id and blocks,
// and its id may be a number or a string. gridStart is a u64, while colSpan accepts 3.0. A padding
// object, if present, must name every side. Unknown keys such as lowercase "textdirection" are
// dropped. Blocks inside a cell may give their kind as a number: 0 paragraph, 1 table, 3 shape, 12
// unsupported.
TEST(TableBlock, RowsAndCells) {
    const std::string head = R"({"kind":"table","id":1.0,"rows":[)";
    const Case cases[] = {
        {R"({"id": 1, "cells": []})", R"({"id":1.0,"cells":[]})"},
        {R"({"height": 20})", "error: missing field `id`"},
        {R"({"id": 1})", "error: missing field `cells`"},
        {R"({"id": 1, "cells": null})", "error: invalid type: null, expected a sequence"},
        {R"({"id": 1, "cells": [], "gridBefore": 2, "trackedIns": {"author": "a", "revisionId": 3}, "isHeader": true})",
         R"({"id":1.0,"cells":[],"isHeader":true,"gridBefore":2,"trackedIns":{"author":"a","revisionId":3}})"},
        {R"({"id": 1, "cells": [], "gridAfter": 2.0})",
         "error: invalid type: floating point `2.0`, expected u64"},
        {R"([1, [], null, null, null, null])",
         "error: invalid length 10, expected struct TableRow with 12 elements"},
        {"5", "error: invalid type: integer `5`, expected struct TableRow"},
        {R"({"id": 1, "cells": [{"id": "c1", "blocks": []}]})",
         R"({"id":1.0,"cells":[{"id":"c1","blocks":[]}]})"},
        {R"({"id": 1, "cells": [{"id": "c1"}]})", "error: missing field `blocks`"},
        {R"({"id": 1, "cells": [{}]})", "error: missing field `id`"},
        {R"({"id": 1, "cells": [{"id": 1, "blocks": null}]})",
         "error: invalid type: null, expected a sequence"},
        {R"({"id": 1, "cells": [{"id": 1, "blocks": [], "gridStart": 3, "colSpan": 3.0}]})",
         R"({"id":1.0,"cells":[{"id":1.0,"blocks":[],"colSpan":3.0,"gridStart":3}]})"},
        {R"({"id": 1, "cells": [{"id": 1, "blocks": [], "gridStart": 3.0}]})",
         "error: invalid type: floating point `3.0`, expected u64"},
        {R"({"id": 1, "cells": [{"id": 1, "blocks": [], "gridStart": -1}]})",
         "error: invalid value: integer `-1`, expected u64"},
        {R"({"id": 1, "cells": [[]]})",
         "error: invalid length 1, expected struct TableCell with 18 elements"},
        {R"({"id": 1, "cells": [{"id": 1, "blocks": [], "padding": {"top": 4}}]})",
         "error: missing field `right`"},
        {R"({"id": 1, "cells": [{"id": 1, "blocks": [], "textdirection": "x", "borders": {"top": {"width": 2}}, "trackedMarker": "ins"}]})",
         R"({"id":1.0,"cells":[{"id":1.0,"blocks":[],"borders":{"top":{"width":2.0}},"trackedMarker":"ins"}]})"},
        // A cell's blocks may name their kind by position: 1 is a table here.
        {R"({"id": 1, "cells": [{"id": 1, "blocks": [{"kind": 1, "id": 7, "rows": []}, {"kind": 3, "id": 8, "shapeType": "rect", "geometryPath": [], "width": 1, "height": 1, "children": []}, {"kind": 12}]}]})",
         R"({"id":1.0,"cells":[{"id":1.0,"blocks":[{"kind":"table","id":7.0,"rows":[]},{"kind":"shape","id":8.0,"shapeType":"rect","geometryPath":[],"width":1.0,"height":1.0,"children":[]},{"kind":"unsupported"}]}]})"},
        {R"({"id": 1, "cells": [{"id": 1, "blocks": [{"kind": 0, "id": 2}]}]})",
         "error: missing field `runs`"},
    };
    for (const auto& c : cases) {
        // Errors are compared whole. Successes are wrapped in the table's written head and closing
        // "]}", so each case states only the row.
        const std::string expected =
            c.expected.starts_with("error: ") ? c.expected : head + c.expected + "]}";
        EXPECT_EQ(block_outcome(table_with_row(c.input)), expected) << c.input;
    }
    // At the top of the envelope a kind's position is no kind.
    EXPECT_EQ(block_outcome(R"({"kind": 1, "id": 7, "rows": []})"),
              "error: invalid type: integer `1`, expected variant identifier");
}

// Tables in cells, `depth` of them: a block, its rows, a row, its cells, a
// cell and its blocks are six levels a table; the innermost takes three, the
// envelope, its list and the measured element three.
std::string nested_tables(int depth) {
    // Builds depth-1 outer tables, each opening a row, a cell and that cell's block list.
    std::string text;
    for (int i = 1; i < depth; ++i)
        text += R"({"kind":"table","id":1,"rows":[{"id":1,"cells":[{"id":1,"blocks":[)";
    // The innermost table has one row with no cells, which is where the walk in the test below
    // stops.
    text += R"({"kind":"table","id":1,"rows":[{"id":1,"cells":[]}]})";
    // Closes each outer level in reverse order: blocks, cell, cells, row, rows, table.
    for (int i = 1; i < depth; ++i) text += "]}]}]}";
    // Wraps the outer table in an envelope whose single measured element uses the object form with
    // block and measure.
    return R"({"measured":[{"block":)" + text + R"(,"measure":["x"]}]})";
}

TEST(TableBlock, TablesNestToTheReadersBudget) {
    // 3 + 6 * 20 + 4 = 127 levels.
    Input input;
    // Twenty-one tables is twenty outer tables wrapped around the innermost one.
    ASSERT_EQ(envelope_outcome(nested_tables(21), &input), "ok");
    int depth = 0;
    const TableBlock* table = &std::get<TableBlock>(input.measured[0].block.kind);
    // Steps into the first cell's first block until it reaches the innermost table, whose row has
    // no cells.
    while (!table->rows[0].cells.empty()) {
        table = &std::get<TableBlock>(table->rows[0].cells[0].blocks[0].kind);
        ++depth;
    }
    // Twenty steps show that every one of the twenty-one tables was read, with none dropped or
    // flattened.
    EXPECT_EQ(depth, 20);
    // One more table pushes past the budget by six levels, and the whole envelope is refused.
    EXPECT_EQ(envelope_outcome(nested_tables(22)), "error: recursion limit exceeded");
}

}  // namespace
}  // namespace docx_layout
