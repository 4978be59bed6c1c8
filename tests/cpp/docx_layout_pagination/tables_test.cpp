// Tables in the flow: break offsets inside rows, fragments cut where the
// rows allow, repeated headers, kept rows, horizontal placement, and
// floating tables.

#include "docx_layout/pagination/table_row_break.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <fmt/format.h>

#include "pagination_fixture.hpp"

namespace docx_layout {
namespace {

using namespace pagination_fixture;  // NOLINT(google-build-using-namespace)

// One row: its cells' blocks and measures given whole.
struct RowSpec {
    double height = 50;
    std::string row_members;  // added to the row object, e.g. ,"isHeader":true
    std::string cell_blocks = R"({"kind":"paragraph","id":"cp","runs":[]})";
    std::string cell_measures =
        R"({"kind":"paragraph","lines":[)" + line(25) + "," + line(25) + R"(],"totalHeight":50})";
    std::string cell_members;  // added to the cell object
};

std::string table(const std::vector<RowSpec>& rows, std::string_view table_members = "",
                  double total_width = 300) {
    std::string row_text, measure_text;
    double total = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RowSpec& r = rows[i];
        row_text += fmt::format(R"({}{{"id":"r","cells":[{{"id":"c","blocks":[{}]{}}}]{}}})",
                                i ? "," : "", r.cell_blocks, r.cell_members, r.row_members);
        measure_text +=
            fmt::format(R"({}{{"cells":[{{"blocks":[{}],"width":300,"height":{}}}],"height":{}}})",
                        i ? "," : "", r.cell_measures, r.height, r.height);
        total += r.height;
    }
    return fmt::format(
        R"({{"block":{{"kind":"table","id":"t","rows":[{}]{}}},"measure":{{"kind":"table","rows":[{}],"columnWidths":[],"totalWidth":{},"totalHeight":{}}}}})",
        row_text, table_members, measure_text, total_width, total);
}

std::vector<TableFragment> table_fragments(const Layout& layout) {
    std::vector<TableFragment> out;
    for (const auto& page : layout.pages)
        for (const auto& fragment : page.fragments)
            if (const auto* t = std::get_if<TableFragment>(&fragment.kind)) out.push_back(*t);
    return out;
}

std::string filler_leaving(double left) {
    return paragraph("filler", 1, 864 - left);
}

TEST(RowBreakOffsets, LinesOfEveryCoveringCell) {
    const Input input = read_envelope(envelope({table({RowSpec{}, RowSpec{}})}));
    const auto& block = std::get<TableBlock>(input.measured.at(0).block.kind);
    const auto& measure = std::get<TableExtent>(input.measured.at(0).measure.kind);
    const RowBreaks breaks = table_row_break::row_break_offsets(block, measure);
    EXPECT_EQ(breaks.prefix, (std::vector<double>{0, 50, 100}));
    EXPECT_EQ(breaks.offsets, (std::vector<std::vector<double>>{{25, 50}, {25, 50}}));

    // Padding moves the lines down; an exact row is never cut inside.
    RowSpec padded;
    padded.cell_members = R"(,"padding":{"top":5,"right":0,"bottom":0,"left":0})";
    RowSpec exact;
    exact.row_members = R"(,"height":50,"heightRule":"exact")";
    const Input other = read_envelope(envelope({table({padded, exact})}));
    const RowBreaks moved = table_row_break::row_break_offsets(
        std::get<TableBlock>(other.measured.at(0).block.kind),
        std::get<TableExtent>(other.measured.at(0).measure.kind));
    EXPECT_EQ(moved.offsets, (std::vector<std::vector<double>>{{30, 50}, {50}}));
}

TEST(RowBreakOffsets, PicturesAreNotCutThrough) {
    RowSpec row;
    row.height = 100;
    row.cell_blocks =
        R"({"kind":"paragraph","id":"a","runs":[]},{"kind":"image","id":"i","src":"","width":10,"height":60})";
    row.cell_measures = R"({"kind":"paragraph","lines":[)" + line(20) +
                        R"(],"totalHeight":20},{"kind":"image","width":10,"height":60})";
    const Input input = read_envelope(envelope({table({row})}));
    const RowBreaks breaks = table_row_break::row_break_offsets(
        std::get<TableBlock>(input.measured.at(0).block.kind),
        std::get<TableExtent>(input.measured.at(0).measure.kind));
    EXPECT_EQ(breaks.offsets.at(0), (std::vector<double>{20, 80, 100}));
}

TEST(TableFlow, RowsCutAtTheirOffsets) {
    struct Case {
        double left;
        std::vector<std::string> expected;  // per fragment: rows and clips
    };
    const auto describe = [](const TableFragment& f) {
        return fmt::format("{}-{} h{} top{} bottom{}", f.row_start, f.row_end, f.height,
                           f.clip_top.value_or(-1), f.clip_bottom.value_or(-1));
    };
    const Case cases[] = {
        {120, {"0-2 h100 top-1 bottom-1", "2-3 h50 top-1 bottom-1"}},
        {140, {"0-3 h125 top-1 bottom25", "2-3 h25 top25 bottom-1"}},
    };
    for (const auto& c : cases) {
        const Layout layout =
            lay_out(envelope({filler_leaving(c.left), table({RowSpec{}, RowSpec{}, RowSpec{}})}));
        std::vector<std::string> got;
        for (const auto& f : table_fragments(layout)) got.push_back(describe(f));
        EXPECT_EQ(got, c.expected) << c.left;
    }
}

// One row over hundreds of pages: each fragment ends at the last break
// offset that fits and the next starts there. With a second cell of 30 px
// lines beside the 20 px ones, only every 60 px cuts neither cell's lines.
TEST(TableFlow, TallRowCutAtItsOffsetsOnEveryPage) {
    const auto cell = [](int count, double height) {
        std::string lines = "[";
        for (int i = 0; i < count; ++i) lines += (i ? "," : "") + line(height);
        lines += "]";
        return std::pair{
            std::string(R"({"id":"c","blocks":[{"kind":"paragraph","id":"cp","runs":[]}]})"),
            fmt::format(R"({{"blocks":[{{"kind":"paragraph","lines":{},"totalHeight":{}}}],)"
                        R"("width":300,"height":{}}})",
                        lines, count * height, count * height)};
    };
    struct Case {
        std::vector<std::pair<int, double>> cells;  // lines and their height
        double page_step;                           // the row shown per page
    };
    const Case cases[] = {{{{40000, 20}}, 860}, {{{30000, 20}, {20000, 30}}, 840}};
    for (const auto& c : cases) {
        std::string blocks, measures;
        for (const auto& [count, height] : c.cells) {
            const auto [block, measure] = cell(count, height);
            blocks += (blocks.empty() ? "" : ",") + block;
            measures += (measures.empty() ? "" : ",") + measure;
        }
        const double row = c.cells.front().first * c.cells.front().second;
        const Layout layout = lay_out(envelope({fmt::format(
            R"({{"block":{{"kind":"table","id":"t","rows":[{{"id":"r","cells":[{}]}}]}},)"
            R"("measure":{{"kind":"table","rows":[{{"cells":[{}],"height":{}}}],)"
            R"("columnWidths":[],"totalWidth":300,"totalHeight":{}}}}})",
            blocks, measures, row, row)}));
        const auto fragments = table_fragments(layout);
        const auto pages = static_cast<std::size_t>(std::ceil(row / c.page_step));
        ASSERT_EQ(fragments.size(), pages) << c.page_step;
        EXPECT_EQ(layout.pages.size(), pages);
        for (std::size_t i = 0; i < fragments.size(); ++i) {
            const TableFragment& f = fragments[i];
            const double top = c.page_step * static_cast<double>(i);
            const double bottom = std::min(top + c.page_step, row);
            EXPECT_EQ(f.clip_top, i ? std::optional<double>(top) : std::nullopt) << i;
            EXPECT_EQ(f.clip_bottom, i + 1 < pages ? std::optional<double>(bottom) : std::nullopt)
                << i;
            EXPECT_EQ(f.height, bottom - top) << i;
        }
    }
}

TEST(TableFlow, HeadersRepeatOnContinuations) {
    RowSpec header;
    header.height = 30;
    header.row_members = R"(,"isHeader":true)";
    header.cell_measures = R"({"kind":"paragraph","lines":[)" + line(30) + R"(],"totalHeight":30})";
    std::vector<RowSpec> rows{header};
    for (int i = 0; i < 30; ++i) rows.push_back(RowSpec{});
    const auto fragments = table_fragments(lay_out(envelope({table(rows)})));
    ASSERT_GE(fragments.size(), 2u);
    EXPECT_EQ(fragments[0].header_row_count, std::nullopt);
    EXPECT_EQ(fragments[0].carried_from_prev, false);
    for (std::size_t i = 1; i < fragments.size(); ++i) {
        const auto& f = fragments[i];
        EXPECT_EQ(f.header_row_count, 1.0);
        EXPECT_EQ(f.carried_from_prev, true);
        const double rows_shown =
            f.height - 30 + f.clip_top.value_or(0) - f.clip_bottom.value_or(0);
        EXPECT_GT(rows_shown, 0);
    }
    EXPECT_EQ(fragments.back().carried_to_next, false);
}

TEST(TableFlow, UnsplittableRowsMoveWhole) {
    for (const std::string members :
         {R"(,"cantSplit":true)", R"(,"height":50,"heightRule":"exact")"}) {
        RowSpec row;
        row.row_members = members;
        const auto fragments =
            table_fragments(lay_out(envelope({filler_leaving(40), table({row})})));
        ASSERT_EQ(fragments.size(), 1u) << members;
        EXPECT_EQ(fragments[0].head.y, 96) << members;
        EXPECT_EQ(fragments[0].clip_bottom, std::nullopt) << members;
    }
}

TEST(TableFlow, KeptRowsTravelTogether) {
    RowSpec kept;
    kept.cell_blocks = R"({"kind":"paragraph","id":"cp","runs":[],"attrs":{"keepNext":true}})";
    // Row 0 fits the 70 px left, but it keeps with row 1: both move.
    const auto fragments =
        table_fragments(lay_out(envelope({filler_leaving(70), table({kept, RowSpec{}})})));
    ASSERT_EQ(fragments.size(), 1u);
    EXPECT_EQ(fragments[0].head.y, 96);
    EXPECT_EQ(fragments[0].row_end, 2u);
}

TEST(TableFlow, HorizontalPlacement) {
    struct Case {
        std::string members;
        double x;
    };
    const Case cases[] = {
        {R"(,"justification":"center")", 96 + (624 - 400) / 2.0},
        {R"(,"justification":"right")", 96 + 624 - 400},
        {R"(,"indent":10,"cellMarginLeft":5)", 96 + 5},
        {R"(,"indent":10,"cellMarginLeft":5,"compatibilityMode":15)", 96 + 10},
    };
    for (const auto& c : cases) {
        const auto fragments =
            table_fragments(lay_out(envelope({table({RowSpec{}}, c.members, 400)})));
        EXPECT_EQ(fragments.at(0).head.x, c.x) << c.members;
    }
}

TEST(FloatingTables, PlacedAtTheirFramePosition) {
    const std::string centred =
        R"(,"floating":{"horzAnchor":"page","tblpXSpec":"center","vertAnchor":"page","tblpY":100})";
    const Layout layout =
        lay_out(envelope({table({RowSpec{}}, centred, 400)}, R"("pageSize":{"w":800,"h":1056})"));
    const auto fragments = table_fragments(layout);
    ASSERT_EQ(fragments.size(), 1u);
    EXPECT_EQ(fragments[0].head.x, 200);
    EXPECT_EQ(fragments[0].head.y, 100);
    EXPECT_EQ(fragments[0].is_floating, true);
    EXPECT_EQ(fragments[0].row_end, 1u);
}

TEST(FloatingTables, FullWidthPushesTheFlowBelow) {
    const std::string anchored =
        R"(,"floating":{"vertAnchor":"page","tblpY":100,"bottomFromText":10})";
    const Layout layout =
        lay_out(envelope({table({RowSpec{}}, anchored, 624), paragraph("p", 1, 20)}));
    const auto& fragments = layout.pages.at(0).fragments;
    ASSERT_EQ(fragments.size(), 2u);
    EXPECT_EQ(fragment_head(fragments[1]).y, 100 + 50 + 10);
}

TEST(FloatingTables, FlowGoesOnBelowTheTableNotBelowItsHeightAgain) {
    // A full-width table standing above the text's top, or across it: the
    // text goes on below the table's foot, never a table's height lower.
    const struct {
        int tblp_y;
        double text_y;
    } cases[] = {{0, 96}, {20, 96}, {80, 130}, {96, 146}};
    for (const auto& c : cases) {
        const std::string anchored =
            fmt::format(R"(,"floating":{{"vertAnchor":"page","tblpY":{}}})", c.tblp_y);
        const Layout layout =
            lay_out(envelope({table({RowSpec{}}, anchored, 624), paragraph("p", 1, 20)}));
        EXPECT_EQ(fragment_head(layout.pages.at(0).fragments.at(1)).y, c.text_y) << c.tblp_y;
    }
}

TEST(FloatingTables, NarrowTableLeavesTheCursor) {
    const std::string beside = R"(,"floating":{"vertAnchor":"page","tblpY":300})";
    const Layout layout =
        lay_out(envelope({table({RowSpec{}}, beside, 200), paragraph("p", 1, 20)}));
    EXPECT_EQ(fragment_head(layout.pages.at(0).fragments.at(1)).y, 96);
}

TEST(FloatingTables, WithoutRowsIsRefused) {
    const std::string empty =
        R"({"block":{"kind":"table","id":"t","rows":[],"floating":{}},"measure":{"kind":"table","rows":[],"columnWidths":[],"totalWidth":0,"totalHeight":0}})";
    EXPECT_EQ(refusal(envelope({empty})), "unsupported: floating table without measurable rows");
    const std::string plain =
        R"({"block":{"kind":"table","id":"t","rows":[]},"measure":{"kind":"table","rows":[],"columnWidths":[],"totalWidth":0,"totalHeight":0}})";
    EXPECT_EQ(refusal(envelope({plain})), "ok");
}

}  // namespace
}  // namespace docx_layout
