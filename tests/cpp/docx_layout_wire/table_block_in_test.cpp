/*
 * Checks how the table block wire record reads on the buffered path, where each case pairs JSON
 * text with the record written back as compact text or with "error: " and the reader's message.
 * Rows, cells and cell markers are tested by wrapping each case in a table of id 1 with one row
 * and one cell. The written table is then cut back to the inner record, so every table compares
 * only the part under test. Refusals are never cut, so an error raised deep inside comes back word
 * for word. The cases cover defaults, positional arrays, nulls, integer ranges, duplicate and
 * skipped keys, and tables nested in cells.
 */
#include "docx_layout/wire/table_block_in.hpp"

#include <gtest/gtest.h>

#include <string>

#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

using wire_test::read_buffered;
using wire_test::WireCase;

// Tables arrive beneath a block's tag, so every record here is buffered.
std::string table_outcome(std::string_view text) {
    // A text that is not JSON at all comes back as "bad fixture: …" rather than "error: …", so a
    // broken fixture can never match an expected refusal.
    return read_buffered(text, TABLE_BLOCK_IN);
}

// Only id is required, and it may be null or a string. sdtGroups and rows always come back as
// empty arrays, while optional members that are absent or null are left out. In the positional
// form, sdtGroups comes first and id second. compatibilityMode is a u8: 15 reads, 256 is past its
// top of 255, and 15.0 is refused because the buffered path keeps a whole float a float. Numbers
// such as indent 10 are written back as 10.0.
TEST(TableBlockIn, BlockMembers) {
    const WireCase cases[] = {
        {R"({"id": 3})", R"({"sdtGroups":[],"id":3,"rows":[]})"},
        {R"({"id": null})", R"({"sdtGroups":[],"id":null,"rows":[]})"},
        {"{}", "error: missing field `id`"},
        {"[[], 5]", R"({"sdtGroups":[],"id":5,"rows":[]})"},
        {"[]", "error: invalid length 1, expected struct TableBlockIn with 11 elements"},
        {"[[]]", "error: invalid length 1, expected struct TableBlockIn with 11 elements"},
        {"[[], 1, [], null, null, null, null, null, null, null, null, null]",
         "error: invalid length 12, expected 11 elements in sequence"},
        {R"({"id": 1, "rows": null})", "error: invalid type: null, expected a sequence"},
        {R"({"id": 1, "sdtGroups": null})", "error: invalid type: null, expected a sequence"},
        {R"({"id": 1, "bidi": null, "indent": null, "floating": null, "caption": null})",
         R"({"sdtGroups":[],"id":1,"rows":[]})"},
        {R"({"id": "t", "indent": 10, "bidi": true, "justification": "center", "cellMarginLeft": 7.5, "caption": "c", "description": "d", "floating": {"tblpX": 3}})",
         R"({"sdtGroups":[],"id":"t","rows":[],"bidi":true,"justification":"center","indent":10.0,"cellMarginLeft":7.5,"caption":"c","description":"d","floating":{"tblpX":3.0}})"},
        {R"({"id": 1, "compatibilityMode": 15})",
         R"({"sdtGroups":[],"id":1,"rows":[],"compatibilityMode":15})"},
        {R"({"id": 1, "compatibilityMode": 15.0})",
         "error: invalid type: floating point `15.0`, expected u8"},
        {R"({"id": 1, "compatibilityMode": 256})",
         "error: invalid value: integer `256`, expected u8"},
        {R"({"id": 1, "rows": [], "rows": []})", "error: duplicate field `rows`"},
        // The writer's other keys are skipped whatever they hold.
        {R"({"id": 1, "columnWidths": "x", "pmStart": 1.5, "styleCascade": [null]})",
         R"({"sdtGroups":[],"id":1,"rows":[]})"},
        {R"({"id": 1, "floating": ["page", 120]})",
         "error: invalid length 2, expected struct FloatingTablePosition with 10 elements"},
        {R"({"id": 1, "justification": 5})", "error: invalid type: integer `5`, expected a string"},
        {R"("table")", R"(error: invalid type: string "table", expected struct TableBlockIn)"},
    };
    // Streaming the input after the check names the failing case, since every case runs in one
    // loop.
    for (const auto& c : cases) EXPECT_EQ(table_outcome(c.input), c.expected) << c.input;
}

// One row of a table with id 1, written back without the table around it.
std::string row_outcome(std::string_view row) {
    // The row is spliced into a table of id 1. For example, {} becomes {"id": 1, "rows": [{}]}.
    const std::string outcome =
        table_outcome(R"({"id": 1, "rows": [)" + std::string(row) + "]}");
    // Every table that reads back with one row begins with exactly this text, because members are
    // written in record order and not in input order.
    const std::string head = R"({"sdtGroups":[],"id":1,"rows":[)";
    // A refusal does not start with the head, so it is returned whole.
    if (!outcome.starts_with(head)) return outcome;
    // This drops the head and the two trailing characters "]}". For example,
    // {"sdtGroups":[],"id":1,"rows":[{"cells":[]}]} leaves {"cells":[]}.
    return outcome.substr(head.size(), outcome.size() - head.size() - 2);
}

// One cell of such a table's one row.
std::string cell_outcome(std::string_view cell) {
    // This builds on row_outcome, so the cell sits in row 0 of table 1 and is cut out of the row
    // text the same way.
    const std::string outcome = row_outcome(R"({"cells": [)" + std::string(cell) + "]}");
    const std::string head = R"({"cells":[)";
    if (!outcome.starts_with(head)) return outcome;
    return outcome.substr(head.size(), outcome.size() - head.size() - 2);
}

// cells defaults to empty, but an explicit null is refused. The positional form is cells then
// isHeader, at most four elements. Keys outside the record, such as height or gridBefore, are
// skipped whatever type they hold. A tracked change is written with revisionId before author
// whatever the input order, and its revisionId must be an integer (i64).
TEST(TableBlockIn, Rows) {
    const WireCase cases[] = {
        {"{}", R"({"cells":[]})"},
        {R"({"cells": null})", "error: invalid type: null, expected a sequence"},
        {R"({"isHeader": null})", R"({"cells":[]})"},
        {"[[], true]", R"({"cells":[],"isHeader":true})"},
        {"[[], null, null, null, null]", "error: invalid length 5, expected 4 elements in sequence"},
        {R"({"height": "x", "id": [], "cantSplit": 1, "gridBefore": -1})", R"({"cells":[]})"},
        {R"({"trackedIns": {"author": "A", "revisionId": 3}, "trackedDel": null})",
         R"({"cells":[],"trackedIns":{"revisionId":3,"author":"A"}})"},
        {R"({"trackedDel": {"revisionId": 1.5}})",
         "error: invalid type: floating point `1.5`, expected i64"},
        {R"({"isHeader": "yes"})", R"(error: invalid type: string "yes", expected a boolean)"},
        {"5", "error: invalid type: integer `5`, expected struct TableRowIn"},
    };
    for (const auto& c : cases) EXPECT_EQ(row_outcome(c.input), c.expected) << c.input;
}

// colSpan and rowSpan are u32. 4294967295, the largest u32, reads and one more is refused, as are
// negatives and fractions, while 0 is accepted and kept. In the positional case, [1, 2] as padding
// reads as top and right, and the nulls leave their members out. Border widths are written as
// floats after color and style.
TEST(TableBlockIn, Cells) {
    const WireCase cases[] = {
        {"{}", R"({"blocks":[]})"},
        {R"({"blocks": null})", "error: invalid type: null, expected a sequence"},
        {R"({"colSpan": 4294967295, "rowSpan": 0})",
         R"({"blocks":[],"colSpan":4294967295,"rowSpan":0})"},
        {R"({"colSpan": -1})", "error: invalid value: integer `-1`, expected u32"},
        {R"({"colSpan": 4294967296})", "error: invalid value: integer `4294967296`, expected u32"},
        {R"({"rowSpan": 2.5})", "error: invalid type: floating point `2.5`, expected u32"},
        {R"(["btLr", [], 2, null, "FF0000", null, [1, 2], "center", true])",
         R"({"textDirection":"btLr","blocks":[],"colSpan":2,"background":"FF0000","padding":{"top":1.0,"right":2.0},"verticalAlign":"center","noWrap":true})"},
        {"[null, [], null, null, null, null, null, null, null, null, null]",
         "error: invalid length 11, expected 10 elements in sequence"},
        // The writer's other keys are skipped.
        {R"({"id": "c", "width": null, "gridStart": -4, "preferredWidth": 1})", R"({"blocks":[]})"},
        {R"({"borders": {"top": {"width": 1, "color": "000000", "style": "single"}}})",
         R"({"blocks":[],"borders":{"top":{"color":"000000","style":"single","width":1.0}}})"},
        {R"({"borders": {"left": {"width": "1"}}})",
         R"(error: invalid type: string "1", expected f64)"},
        {R"({"borders": 5})", "error: invalid type: integer `5`, expected struct CellBordersIn"},
        {R"({"padding": {"top": 4, "left": 4.5}})",
         R"({"blocks":[],"padding":{"top":4.0,"left":4.5}})"},
        {R"({"noWrap": "x"})", R"(error: invalid type: string "x", expected a boolean)"},
        {R"({"background": 0})", "error: invalid type: integer `0`, expected a string"},
        {"5", "error: invalid type: integer `5`, expected struct TableCellIn"},
    };
    for (const auto& c : cases) EXPECT_EQ(cell_outcome(c.input), c.expected) << c.input;
}

// A marker needs both kind and info. kind is a lowercase variant name, given either as a bare
// string or as a map with a single key whose value must read as unit (null or {} pass, 1 does
// not). Case matters, so "Ins" is unknown.
TEST(TableBlockIn, CellMarkers) {
    const WireCase cases[] = {
        {R"({"kind": "ins", "info": {}})", R"({"kind":"ins","info":{}})"},
        {R"({"kind": "merge"})", "error: missing field `info`"},
        {R"({"info": {}})", "error: missing field `kind`"},
        {"{}", "error: missing field `kind`"},
        {R"(["del", {"author": "A"}])", R"({"kind":"del","info":{"author":"A"}})"},
        {R"(["del"])", "error: invalid length 1, expected struct CellMarkerIn with 2 elements"},
        {"[]", "error: invalid length 0, expected struct CellMarkerIn with 2 elements"},
        {R"(["del", {}, 1])", "error: invalid length 3, expected 2 elements in sequence"},
        {R"({"kind": {"ins": null}, "info": {}})", R"({"kind":"ins","info":{}})"},
        {R"({"kind": {"merge": {}}, "info": {}})", R"({"kind":"merge","info":{}})"},
        {R"({"kind": {}, "info": {}})",
         "error: invalid value: map, expected map with a single key"},
        {R"({"kind": {"ins": null, "del": null}, "info": {}})",
         "error: invalid value: map, expected map with a single key"},
        {R"({"kind": {"ins": 1}, "info": {}})", "error: invalid type: integer `1`, expected unit"},
        {R"({"kind": 0, "info": {}})",
         "error: invalid type: integer `0`, expected string or map"},
        {R"({"kind": "Ins", "info": {}})",
         "error: unknown variant `Ins`, expected one of `ins`, `del`, `merge`"},
        {R"({"kind": "del", "info": {"revisionId": -4, "date": "2024-01-01"}})",
         R"({"kind":"del","info":{"revisionId":-4,"date":"2024-01-01"}})"},
        {R"("ins")", R"(error: invalid type: string "ins", expected struct CellMarkerIn)"},
    };
    for (const auto& c : cases) {
        // Each case is read as the trackedMarker of a cell, so errors raised in the marker surface
        // through the whole table.
        const std::string marker = cell_outcome(R"({"trackedMarker": )" + c.input + "}");
        // A cell that reads back comes with its empty blocks first, so successful expectations are
        // wrapped to match; refusals compare as they are.
        const std::string expected = c.expected.starts_with("error: ")
                                         ? c.expected
                                         : R"({"blocks":[],"trackedMarker":)" + c.expected + "}";
        EXPECT_EQ(marker, expected) << c.input;
    }
    // A null marker is dropped rather than refused, unlike a null kind or info.
    EXPECT_EQ(cell_outcome(R"({"trackedMarker": null})"), R"({"blocks":[]})");
}

// A cell's blocks are read by the block union again, buffered, so a kind
// may be given by its position and tables nest.
TEST(TableBlockIn, CellBlocksNest) {
    // kind 1 reads as a table, and 99 becomes an "unsupported" block instead of a refusal. The
    // positional form puts the tag first and then the table's own fields, so ["table", [], 6] is
    // id 6. A refusal at any depth, such as a colSpan of 1.5 two tables down, ends the whole read
    // with that single message.
    const WireCase cases[] = {
        {R"({"blocks": [{"kind": "table", "id": 2, "rows": [{"cells": [{"blocks": [{"kind": "table", "id": 3}]}]}]}]})",
         R"({"blocks":[{"kind":"table","sdtGroups":[],"id":2,"rows":[{"cells":[{"blocks":[{"kind":"table","sdtGroups":[],"id":3,"rows":[]}]}]}]}]})"},
        {R"({"blocks": [{"kind": 1, "id": 5}, ["table", [], 6], {"kind": 99}]})",
         R"({"blocks":[{"kind":"table","sdtGroups":[],"id":5,"rows":[]},{"kind":"table","sdtGroups":[],"id":6,"rows":[]},{"kind":"unsupported"}]})"},
        {R"({"blocks": [{"kind": "pageBreak", "id": 4}, ["sectionBreak", 4]]})",
         "error: invalid length 1, expected 0 elements in sequence"},
        {R"({"blocks": [{"kind": "table", "id": 2, "rows": [{"cells": [{"colSpan": 1.5}]}]}]})",
         "error: invalid type: floating point `1.5`, expected u32"},
        {R"({"blocks": [{"id": 2}]})", "error: missing field `kind`"},
        {R"({"blocks": [5]})", "error: invalid type: integer `5`, expected internally tagged enum BlockIn"},
    };
    for (const auto& c : cases) EXPECT_EQ(cell_outcome(c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace docx_layout
