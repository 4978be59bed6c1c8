// A laid-out bordered table that breaks across pages: its header row
// repeats on the second page, where a cell merged over two rows sits, built
// into a display list and page 2 rendered with DejaVu Sans registered as
// "Calibri", against tests/data/render/layout_table.png.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "docx_layout/pagination/layout_document.hpp"
#include "docx_raster/paint/page_render.hpp"
#include "ooxml_text/fonts/face_key.hpp"
#include "platform/core/utf8.hpp"
#include "layout_pixel_test.hpp"
#include "support/render_reference.hpp"
#include "support/test_fonts.hpp"

namespace {

using namespace docx_layout;

// 11 pt in pixels at 96 per inch. Each character of a cell is shaped at this size.
constexpr double TABLE_SIZE_PX = 14.666666666666666;  // 11 pt
// Equals the ascent 15 plus descent 5 written into each line.
constexpr double TABLE_LINE_HEIGHT = 20;
// Every row's measured height. Ten rows total 240 px, more than the 180 px between the 20 px
// margins of the 220 px page, so the table cannot fit on one page.
constexpr double TABLE_ROW_HEIGHT = 24;
constexpr int TABLE_BODY_ROWS = 9;
// Because row 7's first cell spans into row 8, row 8 has no first cell of its own.
constexpr int TABLE_MERGED_ROW = 7;  // its first cell spans this row and the next

class LayoutTable : public display_build_testing::LayoutPixelTest {
  protected:

    // One line of `text` in the registered face, as typeset pieces.
    std::string lines_of(std::string_view text) {
        std::string pieces;
        double x = 0;
        std::size_t index = 0;
        for (std::size_t pos = 0; pos < text.size(); ++index) {
            const std::size_t from = pos;
            platform::next_scalar(text, pos);
            auto shaped = store_.shape_text(face_, text.substr(from, pos - from),
                                            static_cast<float>(TABLE_SIZE_PX), {},
                                            ooxml_text::TextDirection::LeftToRight, std::nullopt);
            double advance = 0;
            for (const auto& glyph : *shaped) advance += glyph.x_advance;
            pieces += fmt::format(
                R"({}{{"runIndex":0,"startChar":{},"endChar":{},"advance":{},"xOffset":{}}})",
                pieces.empty() ? "" : ",", index, index + 1, advance, x);
            x += advance;
        }
        return fmt::format(
            R"([{{"headRun":0,"headChar":0,"tailRun":0,"tailChar":{},"width":{},"ascent":15,)"
            R"("descent":5,"lineHeight":{},"clusterAdvances":[{}]}}])",
            text.size(), x, TABLE_LINE_HEIGHT, pieces);
    }

    // A cell of one paragraph, with its measure.
    std::pair<std::string, std::string> cell(std::string_view id, std::string_view text,
                                             std::string_view extra, int row_span = 1) {
        // One border, 1 px single in the table blue, is used on all four sides.
        constexpr auto edge = R"({"width":1,"color":"#1f4e79","style":"single"})";
        // Arguments {0} and {3} are reused, so the paragraph id is the cell id plus "-p" and every
        // side gets the same edge. When extra is not empty it must begin with a comma, since it
        // follows the borders.
        const std::string block = fmt::format(
            R"({{"id":"{0}","rowSpan":{1},"blocks":[{{"kind":"paragraph","id":"{0}-p",)"
            R"("runs":[{{"kind":"text","text":"{2}"}}]}}],)"
            R"("borders":{{"top":{3},"right":{3},"bottom":{3},"left":{3}}}{4}}})",
            id, row_span, text, edge, extra);
        // Width 90 matches each column. A cell spanning two rows measures 2 × 24 = 48 px tall,
        // while its paragraph stays one 20 px line.
        const std::string measure = fmt::format(
            R"({{"width":90,"height":{},"blocks":[{{"kind":"paragraph","lines":{},)"
            R"("totalHeight":{}}}]}})",
            TABLE_ROW_HEIGHT * row_span, lines_of(text), TABLE_LINE_HEIGHT);
        return {block, measure};
    }

};

TEST_F(LayoutTable, SecondPageRepeatsTheHeaderAndShowsTheMergedCell) {
    std::string rows, row_measures;
    // Row 0 is the header and rows 1 to 9 are the body, ten rows in all.
    for (int r = 0; r <= TABLE_BODY_ROWS; ++r) {
        std::vector<std::pair<std::string, std::string>> cells;
        if (r == 0) {
            for (const char* title : {"Item", "Count", "Note"})
                cells.push_back(cell(fmt::format("h-{}", title), title,
                                     R"(,"background":"#d9e2f3")"));
        } else {
            // Row 8 leaves out the first cell that row 7's two-row cell covers, so it has two
            // cells against every other row's three.
            if (r != TABLE_MERGED_ROW + 1)
                cells.push_back(cell(fmt::format("a{}", r),
                                     r == TABLE_MERGED_ROW ? "Merged" : fmt::format("Row {}", r),
                                     r == TABLE_MERGED_ROW ? R"(,"background":"#fbe5d6")" : "",
                                     r == TABLE_MERGED_ROW ? 2 : 1));
            cells.push_back(cell(fmt::format("b{}", r), fmt::format("{}", r * 3), ""));
            cells.push_back(cell(fmt::format("c{}", r), r % 2 ? "odd" : "even", ""));
        }
        std::string row_cells, measure_cells;
        for (const auto& [block, measure] : cells) {
            row_cells += (row_cells.empty() ? "" : ",") + block;
            measure_cells += (measure_cells.empty() ? "" : ",") + measure;
        }
        // fmt writes the bool r == 0 as true or false, so only row 0 is marked as the header.
        rows += fmt::format(R"({}{{"id":"r{}","isHeader":{},"cells":[{}]}})",
                            rows.empty() ? "" : ",", r, r == 0, row_cells);
        row_measures += fmt::format(R"({}{{"height":{},"cells":[{}]}})",
                                    row_measures.empty() ? "" : ",", TABLE_ROW_HEIGHT,
                                    measure_cells);
    }
    // Three 90 px columns sum to 270, exactly the 320 px page less its two 25 px side margins.
    const std::string table = fmt::format(
        R"({{"block":{{"kind":"table","id":"tbl","rows":[{}]}},)"
        R"("measure":{{"kind":"table","columnWidths":[90,90,90],"totalWidth":270,)"
        R"("totalHeight":{},"rows":[{}]}}}})",
        rows, TABLE_ROW_HEIGHT * (TABLE_BODY_ROWS + 1), row_measures);
    const std::string envelope = fmt::format(
        R"({{"measured":[{}],"options":{{"pageSize":{{"w":320,"h":220}},)"
        R"("margins":{{"top":20,"right":25,"bottom":20,"left":25}}}}}})",
        table);
    auto input = Input::deserialize(envelope);
    ASSERT_TRUE(input) << input.error().message();
    auto laid = layout_document(std::move(*input));
    ASSERT_TRUE(laid) << laid.error().message();
    const DisplayList& list = laid->display_list;
    // At least two pages are required, since the table is taller than one page's content area.
    ASSERT_GE(list.pages.size(), 2u);

    // Page 2: the header row again, marked repeated, and the merged cell's
    // background over two rows.
    bool repeated = false, merged = false;
    for (const Primitive& p : list.pages[1].primitives) {
        const PrimitiveMetadata& m = p.metadata();
        // Any primitive from the repeated header carries cell metadata with repeated_header set.
        if (m.cell && m.cell->repeated_header == true) repeated = true;
        if (const auto* rect = std::get_if<RectPrimitive>(&p.kind))
            merged = merged || (rect->fill == "#fbe5d6" &&
                                rect->h.to_double() == 2 * TABLE_ROW_HEIGHT);
    }
    EXPECT_TRUE(repeated);
    EXPECT_TRUE(merged);

    // Page index 1 is the second page; it is compared against the layout_table reference.
    auto rendered = render(list, 1);
    ASSERT_TRUE(rendered) << rendered.error().message();
    EXPECT_TRUE(testing_support::matches_render_reference(rendered->png, "layout_table"));
}

}  // namespace
