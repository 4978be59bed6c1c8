// Measures on the whole road: read from the layout envelope into the
// resident records, written into the build input, normalised and read back
// as the wire records, as the layout call does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "docx_layout/input/block_extent.hpp"
#include "docx_layout/wire/block_in.hpp"
#include "docx_layout/wire/build_input.hpp"

namespace docx_layout {
namespace {

namespace json = platform::json;

std::string measure_carried(const BlockExtent& resident) {
    json::Value tree = BLOCK_EXTENT.to_value(resident);
    normalize_integral_numbers(tree);
    auto wire = json::read_value(std::move(tree), MEASURE_IN);
    if (!wire) return "error: " + wire.error().detail;
    return json::to_text(*wire, MEASURE_IN);
}

struct MeasureCarryCase {
    std::string envelope;
    std::string wire;  // written back, or "error: <message>"
};

TEST(ResidentMeasures, ReadBackTyped) {
    auto measure = [](std::string_view envelope_measure) {
        auto resident = json::read_text(envelope_measure, BLOCK_EXTENT);
        if (!resident) return "bad fixture: " + resident.error().detail;
        return measure_carried(*resident);
    };
    const MeasureCarryCase cases[] = {
        // A cell's spans are written with its measure and dropped at the read.
        {R"({"kind": "table", "rows": [{"height": 20, "cells": [{"blocks": [], "width": 50, "height": 20, "colSpan": 2, "rowSpan": 1}]}], "columnWidths": [50, 50], "totalWidth": 100, "totalHeight": 20})",
         R"({"kind":"table","rows":[{"cells":[{"blocks":[],"width":50.0,"height":20.0}],"height":20.0}],"columnWidths":[50.0,50.0],"totalWidth":100.0,"totalHeight":20.0})"},
        {R"({"kind": "textBox", "width": 10, "height": 5, "innerMeasures": []})",
         R"({"kind":"textBox","width":10.0,"height":5.0,"innerMeasures":[]})"},
        {R"({"kind": "shape", "width": 10, "height": 5, "innerMeasures": [{"lines": [], "totalHeight": 3}]})",
         R"({"kind":"shape","width":10.0,"height":5.0})"},
        {R"({"kind": "chart", "width": 10, "height": 5})", R"({"kind":"chart","width":10.0,"height":5.0})"},
        {R"({"kind": "image", "width": 10.5, "height": 5})",
         R"({"kind":"image","width":10.5,"height":5.0})"},
        {R"({"kind": "columnBreak"})", R"({"kind":"unsupported"})"},
        {R"({"kind": "paragraph", "totalHeight": 16, "lines": [{"headRun": 0, "headChar": 0, "tailRun": 0, "tailChar": 3, "width": 20, "ascent": 12, "descent": 4, "lineHeight": 16, "segments": []}]})",
         R"({"kind":"paragraph","lines":[{"headRun":0,"headChar":0,"tailRun":0,"tailChar":3,"width":20.0,"ascent":12.0,"lineHeight":16.0,"syntheticFallback":false,"runAdvances":[],"clusterAdvances":[],"bidiSlices":[]}],"totalHeight":16.0})"},
    };
    for (const auto& c : cases) EXPECT_EQ(measure(c.envelope), c.wire) << c.envelope;

    // What the writer puts in: a text box's inner measures always, a
    // shape's only when it has them.
    EXPECT_EQ(json::to_text(BlockExtent{TextBoxExtent{}}, BLOCK_EXTENT),
              R"({"kind":"textBox","width":0.0,"height":0.0,"innerMeasures":[]})");
    EXPECT_EQ(json::to_text(BlockExtent{ShapeExtent{}}, BLOCK_EXTENT),
              R"({"kind":"shape","width":0.0,"height":0.0})");
    EXPECT_EQ(json::to_text(TableCellExtent{.col_span = 2}, TABLE_CELL_EXTENT),
              R"({"blocks":[],"width":0.0,"height":0.0,"colSpan":2.0})");

    // A measure that is not finite is written as null, which the wire refuses.
    EXPECT_EQ(measure_carried(BlockExtent{ParagraphExtent{.total_height = NAN}}),
              "error: invalid type: null, expected f64");
    TableExtent columns{.column_widths = {10, INFINITY}};
    EXPECT_EQ(measure_carried(BlockExtent{columns}), "error: invalid type: null, expected f64");
}

}  // namespace
}  // namespace docx_layout
