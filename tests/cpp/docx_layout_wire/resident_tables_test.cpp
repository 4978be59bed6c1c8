// Tables on the whole road: read from the layout envelope into
// the resident records, written into the build input, normalised and read
// back as the wire records, as the layout call does.
#include <gtest/gtest.h>

#include <string>

#include "docx_layout/input/layout_block.hpp"
#include "docx_layout/wire/block_in.hpp"
#include "docx_layout/wire/build_input.hpp"

namespace docx_layout {
namespace {

namespace json = platform::json;

// An envelope block carried to the wire and written back.
std::string block_carried(std::string_view envelope_block) {
    auto resident = json::read_text(envelope_block, LAYOUT_BLOCK);
    if (!resident) return "bad fixture: " + resident.error().detail;
    json::Value tree = LAYOUT_BLOCK.to_value(*resident);
    normalize_integral_numbers(tree);
    auto wire = json::read_value(std::move(tree), BLOCK_IN);
    if (!wire) return "error: " + wire.error().detail;
    return json::to_text(*wire, BLOCK_IN);
}

struct CarryCase {
    std::string envelope;
    std::string wire;  // written back, or "error: <message>"
};

TEST(ResidentTables, BlocksReadBackTyped) {
    const CarryCase cases[] = {
        // Empty rows, cells and blocks are written as [] and read back.
        {R"({"kind": "table", "id": 1, "rows": []})",
         R"({"kind":"table","sdtGroups":[],"id":1,"rows":[]})"},
        {R"({"kind": "table", "id": "t", "rows": [{"id": 1, "cells": []}, {"id": 2, "cells": [{"id": 3, "blocks": []}]}]})",
         R"({"kind":"table","sdtGroups":[],"id":"t","rows":[{"cells":[]},{"cells":[{"blocks":[]}]}]})"},
        // Spans are floats in the layout input and integers on the wire.
        {R"({"kind": "table", "id": 1, "compatibilityMode": 15, "indent": 12, "rows": [{"id": 1, "isHeader": true, "height": 30, "trackedIns": {"author": "A", "revisionId": 3},
             "cells": [{"id": 2, "colSpan": 2, "width": 100, "background": "FFEE00", "verticalAlign": "center", "noWrap": false, "textDirection": "btLr",
                        "borders": {"top": {"width": 1, "color": "000000", "style": "single"}, "left": {}}, "padding": {"top": 1, "right": 2, "bottom": 3, "left": 4},
                        "trackedMarker": {"kind": "ins", "info": {"author": "B", "date": "2024-01-01"}},
                        "blocks": [{"kind": "pageBreak", "id": 9}]}]}]})",
         R"({"kind":"table","sdtGroups":[],"id":1,"rows":[{"cells":[{"textDirection":"btLr","blocks":[{"kind":"unsupported"}],"colSpan":2,"background":"FFEE00","borders":{"top":{"color":"000000","style":"single","width":1.0},"left":{}},"padding":{"top":1.0,"right":2.0,"bottom":3.0,"left":4.0},"verticalAlign":"center","noWrap":false,"trackedMarker":{"kind":"ins","info":{"author":"B","date":"2024-01-01"}}}],"isHeader":true,"trackedIns":{"revisionId":3,"author":"A"}}],"indent":12.0,"compatibilityMode":15})"},
        {R"({"kind": "table", "id": 1, "floating": {"horzAnchor": "page", "tblpX": 120.5, "topFromText": 4}, "rows": []})",
         R"({"kind":"table","sdtGroups":[],"id":1,"rows":[],"floating":{"horzAnchor":"page","tblpX":120.5,"topFromText":4.0}})"},
        // The envelope keeps a cell's marker unread; the wire types it.
        {R"({"kind": "table", "id": 1, "rows": [{"id": 1, "cells": [{"id": 2, "blocks": [], "trackedMarker": {"kind": "merge"}}]}]})",
         "error: missing field `info`"},
        {R"({"kind": "table", "id": 1, "rows": [{"id": 1, "cells": [{"id": 2, "blocks": [], "trackedMarker": {"kind": "move", "info": {}}}]}]})",
         "error: unknown variant `move`, expected one of `ins`, `del`, `merge`"},
        {R"({"kind": "table", "id": 1, "rows": [{"id": 1, "trackedDel": "yes", "cells": []}]})",
         R"(error: invalid type: string "yes", expected struct RevisionInfoIn)"},
        // A span with a fraction is no count of columns.
        {R"({"kind": "table", "id": 1, "rows": [{"id": 1, "cells": [{"id": 2, "blocks": [], "rowSpan": 1.5}]}]})",
         "error: invalid type: floating point `1.5`, expected u32"},
    };
    for (const auto& c : cases) EXPECT_EQ(block_carried(c.envelope), c.wire) << c.envelope;

    // What the writer puts in: empty lists as [], and a span as a float.
    auto resident = json::read_text(
        R"({"kind": "table", "id": 1, "rows": [{"id": 2, "cells": [{"id": 3, "colSpan": 2, "blocks": []}]}, {"id": 4, "cells": []}]})",
        LAYOUT_BLOCK);
    ASSERT_TRUE(resident);
    EXPECT_EQ(
        json::to_text(*resident, LAYOUT_BLOCK),
        R"({"kind":"table","id":1.0,"rows":[{"id":2.0,"cells":[{"id":3.0,"blocks":[],"colSpan":2.0}]},{"id":4.0,"cells":[]}]})");
}

// The layout input nests tables as deep as its reader lets it; the wire
// adds no limit of its own.
TEST(ResidentTables, NestedTablesComeBackWhole) {
    std::string table = R"({"kind": "pageBreak", "id": 0})";
    std::string wire = R"({"kind":"unsupported"})";
    for (int level = 1; level <= 5; ++level) {
        table = R"({"kind": "table", "id": )" + std::to_string(level) +
                R"(, "rows": [{"id": 1, "cells": [{"id": 1, "colSpan": 1, "blocks": [)" + table +
                "]}]}]}";
        wire = R"({"kind":"table","sdtGroups":[],"id":)" + std::to_string(level) +
               R"(,"rows":[{"cells":[{"blocks":[)" + wire + R"(],"colSpan":1}]}]})";
    }
    EXPECT_EQ(block_carried(table), wire);
}

}  // namespace
}  // namespace docx_layout
