/*
 * Tests the helpers that turn border edges into line primitives: dash patterns scaled by stroke
 * width, the mapping from border style names, cell edges clipped to a row band, the cut lines
 * drawn where a table is split across fragments, the widening of compound styles, and text box and
 * paragraph edges. Inputs are read from wire JSON with the table and border codecs. Outputs are
 * compared as JSON text, one primitive per line, through the furniture test helpers.
 */
#include "docx_layout/display_build/border_lines.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "docx_layout/wire/table_block_in.hpp"
#include "furniture_support.hpp"

namespace docx_layout {
namespace {

using furniture_test::primitives_json;
using furniture_test::read_wire;

// Serializes a line carrying the pattern and cuts out the dash array, from just past the 7
// characters of "dash": through the closing bracket; a style with no pattern gives "none".
std::string border_lines_dash(BorderLineStyle style, double width) {
    auto dash = dash_pattern_for(style, width);
    if (!dash) return "none";
    LinePrimitive line;
    line.dash = *dash;
    std::string json = furniture_test::primitive_json(Primitive{line});
    auto start = json.find("\"dash\":") + 7;
    return json.substr(start, json.find(']', start) + 1 - start);
}

TEST(BorderLines, DashPatternsFollowTheWidthNeverBelowOnePixel) {
    // The pattern scales with the width but never below 1: dashed at 0.5 and at NaN both give
    // [4,2], as at width 1; dotted at 3 gives 1 and 1.5 times the width; dash-dot at 1.0004 gives
    // 4.0016 and 1.5006, which round to 4.002 and 1.501.
    struct Case {
        BorderLineStyle style;
        double width;
        const char* dash;
    } cases[] = {
        {BorderLineStyle::Dashed, 0.5, "[4,2]"},
        {BorderLineStyle::Dotted, 3, "[3,4.5]"},
        {BorderLineStyle::DashDotDot, 2, "[8,3,2,3,2,3]"},
        {BorderLineStyle::DashDot, 1.0004, "[4.002,1.501,1,1.501]"},
        {BorderLineStyle::Dashed, std::nan(""), "[4,2]"},
        {BorderLineStyle::Solid, 3, "none"},
        {BorderLineStyle::Double, 3, "none"},
        {BorderLineStyle::Wave, 3, "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(border_lines_dash(c.style, c.width), c.dash) << c.width;
}

TEST(BorderLines, StyleNamesAreExactAndCaseSensitive) {
    using S = BorderLineStyle;
    // Names must match exactly: absent, "none", the capitalised "Double" and thinThickThin all
    // fall back to Solid, both dash gap sizes become Dashed, and the 3D names map to Groove and
    // Ridge.
    struct Case {
        std::optional<std::string_view> name;
        S style;
    } cases[] = {
        {std::nullopt, S::Solid},
        {"single", S::Solid},
        {"none", S::Solid},
        {"Double", S::Solid},
        {"double", S::Double},
        {"dashSmallGap", S::Dashed},
        {"dashLargeGap", S::Dashed},
        {"dotDash", S::DashDot},
        {"dotDotDash", S::DashDotDot},
        {"triple", S::Triple},
        {"thinThickMediumGap", S::ThinThick},
        {"thickThinLargeGap", S::ThickThin},
        {"thinThickThin", S::Solid},
        {"doubleWave", S::DoubleWave},
        {"threeDEngrave", S::Groove},
        {"threeDEmboss", S::Ridge},
        {"inset", S::Inset},
        {"outset", S::Outset},
    };
    for (const auto& c : cases)
        EXPECT_EQ(border_style_from_name(c.name), c.style) << c.name.value_or("(absent)");
}

TEST(BorderLines, CellEdgesSkipClipAndCarryTheirCell) {
    // The cell reference is copied into every primitive drawn, as the "cell" object of each
    // expected line.
    TableCellRef cell{.row = 1, .col = 2, .row_span = 1, .col_span = 1, .cell_id = "t-r1-c2"};
    // The band runs from 10 to 90: nil, none and zero width draw nothing; a horizontal edge at y
    // 10 is kept, but one at 9.999 or 90.001 is dropped; a vertical edge from 0 to 200 is cut to
    // 10..90, while one from 0 to 10, touching only the band's top, is dropped; an absent width
    // and colour default to 1 and #000000.
    struct Case {
        const char* edge;
        double x1, y1, x2, y2;
        const char* expected;  // the primitives as JSON lines
    } cases[] = {
        {R"({"style":"nil","width":4})", 0, 50, 100, 50, ""},
        {R"({"style":"none"})", 0, 50, 100, 50, ""},
        {R"({"style":"single","width":0})", 0, 50, 100, 50, ""},
        // Another case of "none" is a word it does not know: drawn solid.
        {R"({"style":"None"})", 0, 50, 100, 50,
         R"({"kind":"line","x1":0,"y1":50,"x2":100,"y2":50,"strokeWidth":1,"color":"#000000","role":"table-border","borderStyle":"solid","borderOwner":"cell","cell":{"row":1,"col":2,"rowSpan":1,"colSpan":1,"cellId":"t-r1-c2"}})"
         "\n"},
        // On the band's edges a horizontal edge is drawn; beyond them not.
        {R"({"style":"dashed","width":2,"color":"red"})", 0, 10, 100, 10,
         R"({"kind":"line","x1":0,"y1":10,"x2":100,"y2":10,"strokeWidth":2,"color":"red","dash":[8,4],"role":"table-border","borderStyle":"dashed","borderOwner":"cell","cell":{"row":1,"col":2,"rowSpan":1,"colSpan":1,"cellId":"t-r1-c2"}})"
         "\n"},
        {R"({})", 0, 9.999, 100, 9.999, ""},
        {R"({})", 0, 90.001, 100, 90.001, ""},
        // A vertical edge is cut to the band, or dropped wholly outside it.
        {R"({"width":0.5})", 5, 0, 5, 200,
         R"({"kind":"line","x1":5,"y1":10,"x2":5,"y2":90,"strokeWidth":0.5,"color":"#000000","role":"table-border","borderStyle":"solid","borderOwner":"cell","cell":{"row":1,"col":2,"rowSpan":1,"colSpan":1,"cellId":"t-r1-c2"}})"
         "\n"},
        {R"({})", 5, 0, 5, 10, ""},
    };
    for (const auto& c : cases) {
        std::vector<Primitive> primitives;
        // The two numbers after the end points are the band's top and bottom.
        push_cell_border_edge(read_wire<BorderEdgeIn>(c.edge, BORDER_EDGE_IN), c.x1, c.y1, c.x2,
                              c.y2, 10, 90, cell, primitives);
        EXPECT_EQ(primitives_json(primitives), c.expected) << c.edge << " " << c.y1;
    }
}

TEST(BorderLines, CutLinesAtARowBoundary) {
    // Row 0: a cell spanning two rows at column 0, then a plain cell at
    // column 1; row 1: one cell at grid column 1 (index 0 in its row).
    auto rows = read_wire<std::vector<TableRowIn>>(
        R"([{"cells":[{"blocks":[],"rowSpan":2,"borders":{"top":{"width":2},"bottom":{"width":2,"color":"blue"}}},
                      {"blocks":[],"borders":{"top":{"style":"none"},"bottom":{"width":2}}}]},
            {"cells":[{"blocks":[],"borders":{"top":{"style":"dotted"},"bottom":{}}}]}])",
        platform::json::ListCodec<TableRowIn>(TABLE_ROW_IN));
    // Column 0 sits at x 0 with width 50 and column 1 at x 50 with width 40.
    std::vector<CellGeometry> cells = {
        {.row = 0, .cell_index = 0, .column = 0, .col_span = 1, .row_span = 2, .x = 0, .width = 50},
        {.row = 0,
         .cell_index = 1,
         .column = 1,
         .col_span = 1,
         .row_span = 1,
         .x = 50,
         .width = 40},
        {.row = 1,
         .cell_index = 0,
         .column = 1,
         .col_span = 1,
         .row_span = 1,
         .x = 50,
         .width = 40},
    };
    // Besides the row and the flags, each cut passes an origin of 100 across and 1000 down and the
    // table id tbl7, so x runs from 100 to 190; a bottom cut at 500 sits at 1000 + 500 − 2 = 1498
    // for a width-2 edge, a top cut at 20 sits at 1020, and cell ids read tbl7-r<row>-c<column>.
    auto cut = [&](std::size_t row, bool at_bottom, bool only_spanning, double y) {
        std::vector<Primitive> primitives;
        push_table_cut_lines(cells, rows, 100, 1000, "tbl7", row, at_bottom, only_spanning, y,
                             primitives);
        return primitives_json(primitives);
    };
    // A bottom cut lies inside the fragment, its width above the boundary.
    EXPECT_EQ(
        cut(0, true, false, 500),
        R"({"kind":"line","x1":100,"y1":1498,"x2":150,"y2":1498,"strokeWidth":2,"color":"blue","role":"table-cut","borderStyle":"solid","borderOwner":"fragment","cell":{"row":0,"col":0,"rowSpan":2,"colSpan":1,"cellId":"tbl7-r0-c0"}})"
        "\n"
        R"({"kind":"line","x1":150,"y1":1498,"x2":190,"y2":1498,"strokeWidth":2,"color":"#000000","role":"table-cut","borderStyle":"solid","borderOwner":"fragment","cell":{"row":0,"col":1,"rowSpan":1,"colSpan":1,"cellId":"tbl7-r0-c1"}})"
        "\n");
    // Only the spanning cell continues past row 0.
    EXPECT_EQ(
        cut(0, true, true, 500),
        R"({"kind":"line","x1":100,"y1":1498,"x2":150,"y2":1498,"strokeWidth":2,"color":"blue","role":"table-cut","borderStyle":"solid","borderOwner":"fragment","cell":{"row":0,"col":0,"rowSpan":2,"colSpan":1,"cellId":"tbl7-r0-c0"}})"
        "\n");
    // Resumed at row 1: the spanning cell is cut, and its id names its grid
    // column; the cell starting there is not when only spanning cells are.
    EXPECT_EQ(
        cut(1, false, true, 20),
        R"({"kind":"line","x1":100,"y1":1020,"x2":150,"y2":1020,"strokeWidth":2,"color":"#000000","role":"table-cut","borderStyle":"solid","borderOwner":"fragment","cell":{"row":0,"col":0,"rowSpan":2,"colSpan":1,"cellId":"tbl7-r0-c0"}})"
        "\n");
    // A top cut draws each cell's top edge: the spanning cell's width-2 top in default black, not
    // its blue bottom, and row 1's dotted top with the pattern [1,1.5].
    EXPECT_EQ(
        cut(1, false, false, 20),
        R"({"kind":"line","x1":100,"y1":1020,"x2":150,"y2":1020,"strokeWidth":2,"color":"#000000","role":"table-cut","borderStyle":"solid","borderOwner":"fragment","cell":{"row":0,"col":0,"rowSpan":2,"colSpan":1,"cellId":"tbl7-r0-c0"}})"
        "\n"
        R"({"kind":"line","x1":150,"y1":1020,"x2":190,"y2":1020,"strokeWidth":1,"color":"#000000","dash":[1,1.5],"role":"table-cut","borderStyle":"dotted","borderOwner":"fragment","cell":{"row":1,"col":1,"rowSpan":1,"colSpan":1,"cellId":"tbl7-r1-c1"}})"
        "\n");

    // Geometry naming a cell the table lacks is a fault of the painter.
    cells.push_back({.row = 0, .cell_index = 5, .column = 3, .col_span = 1, .row_span = 1});
    // Cell index 5 points past the two cells of row 0, and the call throws.
    EXPECT_THROW(cut(0, false, false, 0), std::logic_error);
}

// Two or three strokes need room apart: a compound edge narrower than 3 px
// would paint as one plain line.
TEST(BorderLines, CompoundEdgesStrokeWideEnoughToShowTheirStrokes) {
    // Reads the strokeWidth of the first primitive in the JSON, skipping the 14 characters of
    // "strokeWidth":.
    auto stroke_of = [](const std::vector<Primitive>& primitives) {
        std::string json = primitives_json(primitives);
        auto start = json.find("\"strokeWidth\":") + 14;
        return json.substr(start, json.find(',', start) - start);
    };
    // Double, triple and thin-thick styles stroke at least 3, even with no width given, while a
    // double of 4 keeps 4; single, double wave and dotted keep their own width, 0.5 included.
    struct Case {
        const char* edge;
        const char* stroke;
    } cases[] = {
        {R"({"style":"double","width":1})", "3"},
        {R"({"style":"double"})", "3"},
        {R"({"style":"triple","width":0.5})", "3"},
        {R"({"style":"thinThickSmallGap","width":2})", "3"},
        {R"({"style":"thickThinLargeGap","width":1.333})", "3"},
        {R"({"style":"double","width":4})", "4"},
        {R"({"style":"single","width":1})", "1"},
        {R"({"style":"doubleWave","width":1})", "1"},
        {R"({"style":"dotted","width":0.5})", "0.5"},
    };
    TableCellRef cell{.cell_id = "t-r0-c0"};
    for (const auto& c : cases) {
        auto edge = read_wire<BorderEdgeIn>(c.edge, BORDER_EDGE_IN);
        std::vector<Primitive> cell_line, paragraph_line;
        // The band 0..100 holds the edge at y 50, and the cell edge and the paragraph edge must
        // widen in the same way.
        push_cell_border_edge(edge, 0, 50, 100, 50, 0, 100, cell, cell_line);
        paragraph_border_line(paragraph_line, edge, 0, 50, 100, 50);
        EXPECT_EQ(stroke_of(cell_line), c.stroke) << c.edge;
        EXPECT_EQ(stroke_of(paragraph_line), c.stroke) << c.edge;
    }

    // A cut line keeps the place its edge's own width gives it.
    auto rows = read_wire<std::vector<TableRowIn>>(
        R"([{"cells":[{"blocks":[],"borders":{"bottom":{"style":"double","width":1}}}]}])",
        platform::json::ListCodec<TableRowIn>(TABLE_ROW_IN));
    std::vector<CellGeometry> cells = {{.row = 0, .cell_index = 0, .x = 0, .width = 50}};
    std::vector<Primitive> cut;
    // The bottom cut sits at 500 − 1 = 499 from the edge's width of 1, though it strokes at 3.
    push_table_cut_lines(cells, rows, 0, 0, "t", 0, true, false, 500, cut);
    EXPECT_EQ(
        primitives_json(cut),
        R"({"kind":"line","x1":0,"y1":499,"x2":50,"y2":499,"strokeWidth":3,"color":"#000000","role":"table-cut","borderStyle":"double","borderOwner":"fragment","cell":{"row":0,"col":0,"rowSpan":1,"colSpan":1,"cellId":"t-r0-c0"}})"
        "\n");

    // A text box's outline is inset by its own width and keeps it.
    std::vector<Primitive> box;
    push_box_border_line("double", 1, "red", 0, 0, 0, 40, box);
    EXPECT_EQ(stroke_of(box), "1");
}

TEST(BorderLines, BoxAndParagraphEdges) {
    std::vector<Primitive> primitives;
    // Box lines carry the role border and the owner textBox, with no cell; "dash" comes out dashed
    // with [4,2] at width 0.5, and an absent style draws solid.
    push_box_border_line("dash", 0.5, "#123456", 0, 0.25, 100, 0.25, primitives);
    push_box_border_line(std::nullopt, 3, "red", 0, 0, 0, 40, primitives);
    EXPECT_EQ(
        primitives_json(primitives),
        R"({"kind":"line","x1":0,"y1":0.25,"x2":100,"y2":0.25,"strokeWidth":0.5,"color":"#123456","dash":[4,2],"role":"border","borderStyle":"dashed","borderOwner":"textBox"})"
        "\n"
        R"({"kind":"line","x1":0,"y1":0,"x2":0,"y2":40,"strokeWidth":3,"color":"red","role":"border","borderStyle":"solid","borderOwner":"textBox"})"
        "\n");

    // Paragraph edges are drawn between the given points unchanged; none and zero width draw
    // nothing, and dotted at 0.5 keeps the [1,1.5] pattern of width 1.
    struct Case {
        const char* edge;
        const char* expected;
    } cases[] = {
        {R"({"style":"single"})",
         R"({"kind":"line","x1":1.5,"y1":2,"x2":101.5,"y2":2,"strokeWidth":1,"color":"#000000","role":"border","borderStyle":"solid","borderOwner":"paragraph"})"
         "\n"},
        {R"({"style":"none","width":4})", ""},
        {R"({"style":"single","width":0})", ""},
        // Space is the caller's: the end points already hold it.
        {R"({"style":"dotted","width":0.5,"space":12,"color":"#ff0000"})",
         R"({"kind":"line","x1":1.5,"y1":2,"x2":101.5,"y2":2,"strokeWidth":0.5,"color":"#ff0000","dash":[1,1.5],"role":"border","borderStyle":"dotted","borderOwner":"paragraph"})"
         "\n"},
        {R"({"style":"single","width":-2})",
         R"({"kind":"line","x1":1.5,"y1":2,"x2":101.5,"y2":2,"strokeWidth":-2,"color":"#000000","role":"border","borderStyle":"solid","borderOwner":"paragraph"})"
         "\n"},
    };
    for (const auto& c : cases) {
        std::vector<Primitive> out;
        paragraph_border_line(out, read_wire<BorderEdgeIn>(c.edge, BORDER_EDGE_IN), 1.5, 2, 101.5,
                              2);
        EXPECT_EQ(primitives_json(out), c.expected) << c.edge;
    }
}

}  // namespace
}  // namespace docx_layout
