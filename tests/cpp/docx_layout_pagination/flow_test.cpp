// The layout driver and the page flow: page settings, spacing between
// blocks, page breaks, widow and orphan control, keep-with-next, and the
// refusals.

#include "docx_layout/pagination/layout_document.hpp"

#include <gtest/gtest.h>

#include "pagination_fixture.hpp"

namespace docx_layout {
namespace {

using namespace pagination_fixture;  // NOLINT(google-build-using-namespace)

// The content area of a default page runs from 96 to 960: 864 px.
std::string filler(double height) {
    // One line of the given height, so filler(864 - n) leaves exactly n px of the 96..960 content
    // area below it on page 0.
    return paragraph("filler", 1, height);
}

TEST(LayoutDriver, EmptyListGivesOneDefaultPage) {
    // With no blocks the driver still emits one page at the default 816 x 1056 size, with 96 px on
    // every margin, header and footer included.
    const Layout layout = lay_out(R"({"measured":[]})");
    EXPECT_EQ(
        layout.write_json(),
        R"({"pageSize":{"w":816.0,"h":1056.0},"pages":[{"number":1,"fragments":[],"margins":{"top":96.0,"right":96.0,"bottom":96.0,"left":96.0,"header":96.0,"footer":96.0},"size":{"w":816.0,"h":1056.0}}]})");
}

TEST(LayoutDriver, MarginsTakeAbsoluteTopAndDefaultHeader) {
    // Negative top and bottom margins count by absolute value, 72 and 60, and the unset header and
    // footer take those same values; the paragraph starts at x 40, y 72 and spans 816 - 40 - 50 =
    // 726 px.
    const Layout layout = lay_out(envelope(
        {paragraph("p", 1, 20)}, R"("margins":{"top":-72,"right":50,"bottom":-60,"left":40})"));
    const Page& page = layout.pages.at(0);
    EXPECT_EQ(page.margins, (PageMargins{72, 50, 60, 40, 72.0, 60.0}));
    EXPECT_EQ(paragraph_at(layout, 0, 0).head.y, 72);
    EXPECT_EQ(paragraph_at(layout, 0, 0).head.x, 40);
    EXPECT_EQ(paragraph_at(layout, 0, 0).head.width, 816 - 40 - 50);
}

TEST(LayoutDriver, FinalPageSettingsWithoutSectionBreaks) {
    // The final settings shape the page of the only section, while the layout-wide page_size keeps
    // the default.
    const Layout layout = lay_out(envelope(
        {paragraph("p", 1, 20)},
        R"("finalPageSize":{"w":600,"h":800},"finalMargins":{"top":10,"right":10,"bottom":10,"left":10})"));
    EXPECT_EQ(layout.page_size, (Size{816, 1056}));
    EXPECT_EQ(layout.pages.at(0).size, (Size{600, 800}));
    EXPECT_EQ(layout.pages.at(0).margins, (PageMargins{10, 10, 10, 10}));
}

TEST(LayoutDriver, Refusals) {
    const std::string paragraph_measure = R"({"kind":"paragraph","lines":[],"totalHeight":0})";
    struct Case {
        std::string envelope;
        std::string expected;
    };
    // Each case fails with its message except the last, where a count of 1000 columns is accepted
    // as the upper bound. The first two both lose the content area in different ways: 500 + 400 px
    // of side margins exceed the 816 px width, and 192 - 96 - 96 leaves zero height; they are
    // reported under different names. Block kinds match case-sensitively, so "Table" is unknown.
    const Case cases[] = {
        {envelope(
             {},
             R"("pageSize":{"w":816,"h":1056},"margins":{"top":96,"right":400,"bottom":96,"left":500})"),
         "invalid: layoutDocument: page size and margins yield no content area"},
        {envelope({}, R"("pageSize":{"w":816,"h":192})"),
         "invalid: Paginator: page size and margins yield no content area"},
        {envelope(
             {R"({"block":{"kind":"Table","id":1},"measure":{"kind":"table","rows":[],"columnWidths":[],"totalWidth":0,"totalHeight":0}})"}),
         "unsupported: unknown block kind"},
        {envelope({R"({"block":{"kind":"table","id":1,"rows":[]},"measure":)" + paragraph_measure +
                   "}"}),
         "invalid: layoutTable: expected table measure"},
        {envelope(
             {R"({"block":{"kind":"chart","id":1,"chart":null,"width":5,"height":5},"measure":)" +
              paragraph_measure + "}"}),
         "invalid: layoutChart: expected chart measure"},
        {envelope({paragraph("p", 1, 20, "", R"([{"kind":"sparkle"}])")}),
         "unsupported: unknown run kind"},
        {envelope({}, R"("columns":{"count":1e12,"gap":0})"),
         "invalid: layoutDocument: column count must be a whole number from 1 to 1000"},
        {envelope({}, R"("columns":{"count":0,"gap":0})"),
         "invalid: layoutDocument: column count must be a whole number from 1 to 1000"},
        {envelope({section_break(R"("columns":{"count":1.5,"gap":0})")}),
         "invalid: layoutDocument: column count must be a whole number from 1 to 1000"},
        {envelope({paragraph("p", 1, 20), section_break("")},
                  R"("finalPageSize":{"w":816,"h":100})"),
         "invalid: Paginator: section page size and margins yield no content area"},
        {envelope({}, R"("columns":{"count":1000,"gap":0})"), "ok"},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.envelope), c.expected) << c.envelope;
}

TEST(LayoutDriver, LinesClaimingEveryRunAreRefused) {
    // Each of the 1000 lines spans run 0 through run 999 of these 1000 runs, so together the lines
    // claim a million run spans for a 1000-run paragraph.
    std::string runs = "[";
    for (int i = 0; i < 1000; ++i)
        runs += std::string(i ? "," : "") + R"({"kind":"text","text":"ab"})";
    runs += "]";
    std::string all_runs = "[";
    const std::string wide =
        R"({"headRun":0,"headChar":0,"tailRun":999,"tailChar":1,"width":1,"ascent":1,"descent":0,"lineHeight":1})";
    for (int i = 0; i < 1000; ++i) all_runs += (i ? "," : "") + wide;
    all_runs += "]";
    const std::string block = R"({"block":{"kind":"paragraph","id":1,"runs":)" + runs +
                              R"(},"measure":{"kind":"paragraph","lines":)" + all_runs +
                              R"(,"totalHeight":1000}})";
    EXPECT_EQ(refusal(envelope({block})),
              "invalid: layoutParagraph: typeset lines cover more runs than the paragraph holds");
}

struct GapCase {
    const char* name;
    std::vector<std::string> blocks;
    std::size_t page;
    double y;  // of the last fragment
};

TEST(PageFlow, SpacingBetweenBlocks) {
    // With 20 px paragraphs, a ends at 116 and the larger gap, 20, puts b at 136. After a page
    // break before, only the 8 px of b's before that a's 12 px after did not cover remains, and a
    // 10 px before leaves none. Since 96 + 850 + 20 + 20 passes 960, b moves to the next page and
    // loses its before.
    const GapCase cases[] = {
        {"larger of after and before",
         {paragraph("a", 1, 20, R"("spacing":{"after":12})"),
          paragraph("b", 1, 20, R"("spacing":{"before":20})")},
         0,
         96 + 20 + 20},
        {"page break before keeps what after does not cover",
         {paragraph("a", 1, 20, R"("spacing":{"after":12})"),
          paragraph("b", 1, 20, R"("pageBreakBefore":true,"spacing":{"before":20})")},
         1,
         96 + 8},
        {"page break before swallows a smaller before",
         {paragraph("a", 1, 20, R"("spacing":{"after":12})"),
          paragraph("b", 1, 20, R"("pageBreakBefore":true,"spacing":{"before":10})")},
         1,
         96},
        {"page break block drops the space before",
         {paragraph("a", 1, 20, R"("spacing":{"after":12})"), page_break(),
          paragraph("b", 1, 20, R"("spacing":{"before":20})")},
         1,
         96},
        {"first block keeps its space before",
         {paragraph("b", 1, 20, R"("spacing":{"before":20})")},
         0,
         116},
        {"empty paragraph drops an inherited space before",
         {paragraph("b", 1, 20, R"("spacing":{"before":20})", "[]")},
         0,
         96},
        {"explicit space before stays on an empty paragraph",
         {paragraph("b", 1, 20, R"("spacing":{"before":20},"spacingExplicit":{"before":true})",
                    "[]")},
         0,
         116},
        {"moved to a new page drops the space before",
         {filler(850), paragraph("b", 1, 20, R"("spacing":{"before":20})")},
         1,
         96},
    };
    for (const auto& c : cases) {
        const Layout layout = lay_out(envelope(c.blocks));
        ASSERT_GT(layout.pages.size(), c.page) << c.name;
        const auto& fragments = layout.pages[c.page].fragments;
        ASSERT_FALSE(fragments.empty()) << c.name;
        EXPECT_EQ(fragment_head(fragments.back()).y, c.y) << c.name;
    }
}

TEST(PageFlow, PageBreaksOnEmptyPagesAddNone) {
    // Breaks on an empty page open none: leading breaks and a pageBreakBefore on the first block
    // leave one page, and after a the second break adds nothing to the page the first opened.
    EXPECT_EQ(lay_out(envelope({page_break(), page_break(), paragraph("p", 1, 20)})).pages.size(),
              1u);
    EXPECT_EQ(lay_out(envelope({paragraph("p", 1, 20, R"("pageBreakBefore":true)")})).pages.size(),
              1u);
    EXPECT_EQ(lay_out(envelope({paragraph("a", 1, 20), page_break(), page_break()})).pages.size(),
              2u);
}

TEST(PageFlow, BlockTallerThanThePageIsPlacedWhole) {
    // The 2000 px line is placed whole at the top of page 0, running past its foot, and the next
    // block starts page 1.
    const Layout layout = lay_out(envelope({paragraph("tall", 1, 2000), paragraph("next", 1, 20)}));
    ASSERT_EQ(layout.pages.size(), 2u);
    EXPECT_EQ(paragraph_at(layout, 0, 0).head.y, 96);
    EXPECT_EQ(paragraph_at(layout, 1, 0).head.y, 96);
}

// What lines each fragment of the paragraph after the filler holds, page by
// page: {page, fromLine, toLine}.
struct Piece {
    std::size_t page;
    // from is the first line held and to is one past the last, as {0, 0, 5} followed by {1, 5, 10}
    // shows.
    std::uint64_t from;
    std::uint64_t to;
    bool operator==(const Piece&) const = default;
};

// Collects the matching paragraph fragments in page order, then in order within each page;
// fragments of other kinds are skipped.
std::vector<Piece> pieces_of(const Layout& layout, std::string_view id) {
    std::vector<Piece> out;
    for (std::size_t p = 0; p < layout.pages.size(); ++p)
        for (const auto& fragment : layout.pages[p].fragments) {
            const auto* f = std::get_if<ParagraphFragment>(&fragment.kind);
            if (f && f->head.block_id == BlockId{std::string(id)})
                out.push_back({p, f->from_line, f->to_line});
        }
    return out;
}

TEST(ParagraphPlacement, WidowOrphanAndKeepTogether) {
    struct Case {
        const char* name;
        double left;  // px left on page 1
        int lines;
        std::string attrs;
        std::vector<Piece> expected;
    };
    // With 20 px lines, 100 px fits 5 lines; for 6 lines that would strand one, so 4 stay and 2
    // go. 30 px fits one line, so the paragraph moves unless widowControl is off. 3 lines in 50 px
    // can only split 2 + 1, so they move whole. 50 keepLines lines (1000 px) exceed the 864 px
    // page and split 5, then 43 (860 px), then 2.
    const Case cases[] = {
        {"ten lines, five fit", 100, 10, "", {{0, 0, 5}, {1, 5, 10}}},
        {"widow: the fifth line goes along", 100, 6, "", {{0, 0, 4}, {1, 4, 6}}},
        {"orphan: the paragraph moves", 30, 6, "", {{1, 0, 6}}},
        {"no widow control: one line stays",
         30,
         6,
         R"("widowControl":false)",
         {{0, 0, 1}, {1, 1, 6}}},
        {"three lines kept together", 50, 3, "", {{1, 0, 3}}},
        {"keepLines moves the paragraph", 100, 6, R"("keepLines":true)", {{1, 0, 6}}},
        {"keepLines taller than a page still splits",
         100,
         50,
         R"("keepLines":true)",
         {{0, 0, 5}, {1, 5, 48}, {2, 48, 50}}},
    };
    for (const auto& c : cases) {
        const Layout layout =
            lay_out(envelope({filler(864 - c.left), paragraph("p", c.lines, 20, c.attrs)}));
        EXPECT_EQ(pieces_of(layout, "p"), c.expected) << c.name;
    }
}

// A paragraph whose lines the caller measured oddly: a first line taller
// than an empty column with a second that makes up for it once made the
// orphan rule leave every page empty and open another, without end.
TEST(ParagraphPlacement, OddLineHeightsFinish) {
    // The 900 px first line is taller than the 864 px column; doubled braces are literal for fmt,
    // and the two {} fields take the lines.
    const auto odd = [](std::string_view second) {
        const std::string text = fmt::format(
            R"({{"block":{{"kind":"paragraph","id":"p","runs":[{{"kind":"text","text":"x"}}]}},)"
            R"("measure":{{"kind":"paragraph","lines":[{},{}],"totalHeight":840}}}})",
            line(900), second);
        return lay_out(envelope({text}));
    };
    for (const std::string& second : {line(-60), line(20, R"(,"floatSkipBefore":-80)")}) {
        const Layout layout = odd(second);
        EXPECT_EQ(pieces_of(layout, "p"), (std::vector<Piece>{{0, 0, 1}, {1, 1, 2}})) << second;
        if (layout.pages.empty()) continue;
        EXPECT_EQ(paragraph_at(layout, 0, 0).head.y, 96) << second;
    }
    // Lines of no or negative height, and lines taller than the page, come
    // out as pages that each hold a piece.
    for (const double height : {0.0, -20.0, 5000.0}) {
        // The filler leaves 14 px, so there are at most the filler's page plus one page per line.
        const Layout layout = lay_out(envelope({filler(850), paragraph("p", 4, height)}));
        for (const auto& page : layout.pages) EXPECT_FALSE(page.fragments.empty()) << height;
        EXPECT_LE(layout.pages.size(), 5u) << height;
    }
}

// After a continuous section break to two columns below earlier content,
// a paragraph of which one line would fit still moves whole to the second
// column.
TEST(ParagraphPlacement, OrphanMovesToTheNextColumnBelowContent) {
    // above fills 96 to 496; after the break the columns are (624 - 24) / 2 = 300 px wide and
    // start at y 496. The filler ends at 930, leaving 30 px for one 20 px line, which the orphan
    // rule refuses, so p goes whole to column 2 at x 420 as the third fragment of page 0.
    const Layout layout =
        lay_out(envelope({paragraph("above", 1, 400), section_break(""),
                          paragraph("filler", 1, 434), paragraph("p", 6, 20)},
                         R"("columns":{"count":2,"gap":24},"bodyBreakType":"continuous")"));
    ASSERT_EQ(pieces_of(layout, "p"), (std::vector<Piece>{{0, 0, 6}}));
    EXPECT_EQ(paragraph_at(layout, 0, 2).head.x, 96 + 300 + 24);
    EXPECT_EQ(paragraph_at(layout, 0, 2).head.y, 96 + 400);
}

TEST(ParagraphPlacement, PiecesCarryTheirSpacingAndFlags) {
    // 100 px left and 50 lines of 20 px: 5 lines go on page 0 after the filler, 43 (860 px) on
    // page 1, and 2 on page 2.
    const Layout layout = lay_out(envelope(
        {filler(864 - 100), paragraph("p", 50, 20, R"("spacing":{"before":0,"after":7})")}));
    const auto first = paragraph_at(layout, 0, 1);
    const auto middle = paragraph_at(layout, 1, 0);
    const auto last = paragraph_at(layout, 2, 0);
    EXPECT_EQ(first.carried_from_prev, false);
    EXPECT_EQ(first.carried_to_next, true);
    EXPECT_EQ(middle.carried_from_prev, true);
    EXPECT_EQ(middle.carried_to_next, true);
    EXPECT_EQ(last.carried_from_prev, true);
    EXPECT_EQ(last.carried_to_next, false);
    EXPECT_EQ(middle.head.y, 96);
    EXPECT_EQ(last.head.y, 96);
    // Only the last piece leaves space after it: 7 lines end page 2's part.
    const Layout next = lay_out(
        envelope({paragraph("p", 50, 20, R"("spacing":{"after":7})"), paragraph("q", 1, 20)}));
    // 43 lines fill page 0 and 7 (140 px) go to page 1, putting q at 243.
    EXPECT_EQ(paragraph_at(next, 1, 1).head.y, 96 + 140 + 7);
}

TEST(KeepWithNext, ChainTravelsWithTheStartOfTheNextBlock) {
    struct Case {
        const char* name;
        double left;
        std::string next_attrs;
        int next_lines;
        std::size_t heading_page;
    };
    // h is 20 px, leaving c.left - 20 for p. With 30 px, one line fits but widow control needs two
    // (40 px), so h moves; without widow control h stays. With 50 px, a 3-line paragraph under
    // widow control needs all 60 px, so h moves; one line suffices without it.
    const Case cases[] = {
        {"two lines of a widow-controlled paragraph do not fit", 50, "", 10, 1},
        {"one line suffices without widow control", 50, R"("widowControl":false)", 10, 0},
        {"a short paragraph goes whole", 70, "", 3, 1},
        {"a short paragraph without widow control needs one line", 70, R"("widowControl":false)", 3,
         0},
    };
    for (const auto& c : cases) {
        const Layout layout =
            lay_out(envelope({filler(864 - c.left), paragraph("h", 1, 20, R"("keepNext":true)"),
                              paragraph("p", c.next_lines, 20, c.next_attrs)}));
        EXPECT_EQ(pieces_of(layout, "h").at(0).page, c.heading_page) << c.name;
    }
}

TEST(KeepWithNext, FirstOnItsPageOrTallerThanAPageNeverMoves) {
    const Layout first =
        lay_out(envelope({paragraph("h", 1, 20, R"("keepNext":true)"), paragraph("p", 100, 20)}));
    EXPECT_EQ(pieces_of(first, "h").at(0).page, 0u);
    // The filler ends at 896 and h at 916; p's single 900 px line fits no page, and h stays on
    // page 0.
    const Layout tall = lay_out(envelope(
        {filler(800), paragraph("h", 1, 20, R"("keepNext":true)"), paragraph("p", 1, 900)}));
    EXPECT_EQ(pieces_of(tall, "h").at(0).page, 0u);
}

TEST(SectionPageRestarts, NullEntryRestartsNothing) {
    const std::string blocks_a = paragraph("a", 1, 20);
    // The oddPage break sends the second section to page 3, hence 3 pages.
    const Layout plain =
        lay_out(envelope({blocks_a, section_break(R"("type":"oddPage")"), blocks_a}));
    // A list of null restarts must give the same JSON as no list at all.
    const Layout with_null =
        lay_out(envelope({blocks_a, section_break(R"("type":"oddPage")"), blocks_a},
                         R"("sectionPageRestarts":[null,null])"));
    EXPECT_EQ(with_null.write_json(), plain.write_json());
    EXPECT_EQ(plain.pages.size(), 3u);
}

}  // namespace
}  // namespace docx_layout
