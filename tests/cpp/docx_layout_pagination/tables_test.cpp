// Tables in the flow: break offsets inside rows, fragments cut where the
// rows allow, repeated headers, kept rows, horizontal placement, and
// floating tables.

#include "docx_layout/pagination/table_row_break.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

// The fragments after the anchor paragraph and the floating table, as
// (y, height) in page order.
std::vector<std::pair<double, double>> after_table(const Layout& layout, std::size_t page = 0) {
    std::vector<std::pair<double, double>> out;
    const auto& fragments = layout.pages.at(page).fragments;
    for (std::size_t i = page == 0 ? 2 : 0; i < fragments.size(); ++i)
        out.emplace_back(fragment_head(fragments[i]).y, fragment_height(fragments[i]));
    return out;
}

std::string floating_at(std::string_view position) {
    return table({RowSpec{}}, fmt::format(R"(,"floating":{{{}}})", position), 624);
}

std::string picture() {
    return R"({"block":{"kind":"image","id":"i","src":"","width":100,"height":40},"measure":{"kind":"image","width":100,"height":40}})";
}

// A full-width table 200 px below the line after its anchor, 10 px clear
// of the text: a band from 306 to 376 px. What follows goes on under the
// anchor; only what would meet the band goes below it, as a column's foot
// would send it on: a paragraph's later lines, a whole row, a picture.
TEST(FloatingTables, TheFlowGoesOnAboveAFullWidthTableAndBelowIt) {
    const std::string band =
        floating_at(R"("vertAnchor":"text","tblpY":200,"topFromText":10,"bottomFromText":10)");
    struct Case {
        const char* name;
        std::vector<std::string> after;
        std::vector<std::pair<double, double>> placed;
    };
    const std::string p = paragraph("p", 1, 20);
    const Case cases[] = {
        {"paragraphs above it stay", {p, p, p}, {{116, 20}, {136, 20}, {156, 20}}},
        {"a paragraph splits at it", {paragraph("long", 20, 20)}, {{116, 180}, {376, 220}}},
        // Row 3 could be cut 25 px down above the band, but goes below whole.
        {"rows go below it whole",
         {table({RowSpec{}, RowSpec{}, RowSpec{}, RowSpec{}, RowSpec{}})},
         {{116, 150}, {376, 100}}},
        {"a picture goes below it",
         {picture(), picture(), picture(), picture(), picture()},
         {{116, 40}, {156, 40}, {196, 40}, {236, 40}, {376, 40}}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> blocks{paragraph("anchor", 1, 20), band};
        blocks.insert(blocks.end(), c.after.begin(), c.after.end());
        const Layout layout = lay_out(envelope(blocks));
        ASSERT_EQ(layout.pages.size(), 1u) << c.name;
        const auto& floating = table_at(layout, 0, 1);
        EXPECT_EQ(floating.head.y, 316) << c.name;
        EXPECT_EQ(after_table(layout), c.placed) << c.name;
    }
}

// A table placed past the foot of the text area stays on its anchor's
// page, its foot on that foot; one set against the page stands where it
// says, and text flows on where it stands.
TEST(FloatingTables, PastTheFootMovesUpOnItsPage) {
    const struct {
        const char* position;
        double y;
    } cases[] = {
        {R"("vertAnchor":"text","tblpY":2000)", 910},
        {R"("vertAnchor":"margin","tblpY":2000)", 910},
        {R"("vertAnchor":"margin","tblpYSpec":"bottom")", 910},
        {R"("tblpY":880)", 910},
        {R"("vertAnchor":"page","tblpY":1000)", 1000},
    };
    for (const auto& c : cases) {
        const std::string p = paragraph("p", 1, 20);
        const Layout layout =
            lay_out(envelope({paragraph("anchor", 1, 20), floating_at(c.position), p, p}));
        ASSERT_EQ(layout.pages.size(), 1u) << c.position;
        EXPECT_EQ(table_at(layout, 0, 1).head.y, c.y) << c.position;
        EXPECT_EQ(after_table(layout),
                  (std::vector<std::pair<double, double>>{{116, 20}, {136, 20}}))
            << c.position;
    }
}

// Text fills the page down to a band at its foot and goes on on the next.
TEST(FloatingTables, ABandAtTheFootSendsTheRestToTheNextPage) {
    std::vector<std::string> blocks{paragraph("anchor", 1, 20),
                                    floating_at(R"("vertAnchor":"margin","tblpYSpec":"bottom")")};
    for (int i = 0; i < 45; ++i) blocks.push_back(paragraph("p", 1, 20));
    const Layout layout = lay_out(envelope(blocks));
    ASSERT_EQ(layout.pages.size(), 2u);
    // 910 - 116 = 794 px: 39 lines above the table.
    EXPECT_EQ(after_table(layout).size(), 39u);
    EXPECT_EQ(after_table(layout).back().first, 116 + 38 * 20);
    EXPECT_EQ(after_table(layout, 1).size(), 6u);
}

// Distances the table's band cannot use, a band past the region and a table
// above the page: the table as its position says, all text placed, and no
// page opened for the band alone.
TEST(FloatingTables, BadBandsLoseNoText) {
    const struct {
        const char* name;
        std::string position;
        bool text_follows;
        std::vector<std::size_t> per_page;  // fragments after the table on each page
        double first_y;                     // of the first fragment after the table
    } cases[] = {
        {"negative distances count as none",
         R"("vertAnchor":"text","tblpY":200,"topFromText":-50,"bottomFromText":-50)",
         true,
         {2},
         116},
        {"a band past the region's foot",
         R"("vertAnchor":"text","bottomFromText":1e9)",
         true,
         {0, 1},
         96},
        {"a band past the region's foot, nothing after it",
         R"("vertAnchor":"text","bottomFromText":1e9)",
         false,
         {0},
         0},
        {"a distance reaching above the page",
         R"("vertAnchor":"text","tblpY":300,"topFromText":1e9)",
         true,
         {1},
         466},
        {"a table above the page", R"("vertAnchor":"page","tblpY":-500)", true, {1}, 116},
    };
    for (const auto& c : cases) {
        std::vector<std::string> blocks{paragraph("anchor", 1, 20), floating_at(c.position)};
        if (c.text_follows) blocks.push_back(paragraph("long", 20, 20));
        const Layout layout = lay_out(envelope(blocks));
        ASSERT_EQ(layout.pages.size(), c.per_page.size()) << c.name;
        std::uint64_t lines = 0;
        for (std::size_t page = 0; page < layout.pages.size(); ++page) {
            const auto placed = after_table(layout, page);
            EXPECT_EQ(placed.size(), c.per_page[page]) << c.name << " page " << page;
            for (const auto& fragment : layout.pages[page].fragments)
                if (const auto* f = std::get_if<ParagraphFragment>(&fragment.kind);
                    f && f->head.block_id == BlockId{"long"})
                    lines += f->to_line - f->from_line;
        }
        EXPECT_EQ(lines, c.text_follows ? 20u : 0u) << c.name;
        if (c.text_follows) {
            const auto first =
                layout.pages[0].fragments.size() > 2 ? after_table(layout) : after_table(layout, 1);
            EXPECT_EQ(first.front().first, c.first_y) << c.name;
        }
    }
}

// Distances that are no number, as a caller may give them, count as none:
// the band is the table's own rows, and the text splits around them alone.
TEST(FloatingTables, NonFiniteDistancesCountAsNone) {
    Input input = read_envelope(
        envelope({paragraph("anchor", 1, 20), floating_at(R"("vertAnchor":"text","tblpY":200)"),
                  paragraph("long", 20, 20)}));
    FloatingTablePosition& position = *std::get<TableBlock>(input.measured[1].block.kind).floating;
    position.top_from_text = std::numeric_limits<double>::quiet_NaN();
    position.bottom_from_text = std::numeric_limits<double>::infinity();
    auto layout = paginate(std::move(input));
    ASSERT_TRUE(layout);
    EXPECT_EQ(after_table(*layout),
              (std::vector<std::pair<double, double>>{{116, 200}, {366, 200}}));
}

// Against the page, a full-width table pushes the text already placed
// where it stands below it, and what follows goes on under that.
TEST(FloatingTables, AgainstThePagePushesPlacedTextBelow) {
    const Layout layout = lay_out(
        envelope({paragraph("anchor", 1, 20), floating_at(R"("vertAnchor":"page","tblpY":100)"),
                  paragraph("p", 1, 20)}));
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_EQ(paragraph_at(layout, 0, 0).head.y, 150);
    EXPECT_EQ(paragraph_at(layout, 0, 2).head.y, 170);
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
