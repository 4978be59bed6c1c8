// Section breaks: how a section starts (page parity, continuous, next
// column), its settings taking effect, and the balanced columns.

#include <gtest/gtest.h>

#include <algorithm>

#include "pagination_fixture.hpp"

namespace docx_layout {
namespace {

using namespace pagination_fixture;  // NOLINT(google-build-using-namespace)

std::vector<bool> fillers(const Layout& layout) {
    std::vector<bool> out;
    for (const auto& page : layout.pages) out.push_back(page.parity_filler.value_or(false));
    return out;
}

TEST(SectionBreaks, ParityFillers) {
    const std::string p = paragraph("p", 1, 20);
    // evenPage reached on page 1: the new page 2 is even, no filler.
    EXPECT_EQ(fillers(lay_out(envelope({p, section_break(R"("type":"evenPage")"), p}))),
              (std::vector<bool>{false, false}));
    // evenPage reached on a non-empty page 2: page 3 fills, the section starts on 4.
    const Layout layout =
        lay_out(envelope({p, page_break(), p, section_break(R"("type":"evenPage")"), p}));
    EXPECT_EQ(fillers(layout), (std::vector<bool>{false, false, true, false}));
    EXPECT_TRUE(layout.pages.at(2).fragments.empty());
    EXPECT_EQ(layout.pages.at(3).fragments.size(), 1u);
    EXPECT_EQ(fillers(lay_out(envelope({p, section_break(R"("type":"oddPage")"), p}))),
              (std::vector<bool>{false, true, false}));
}

TEST(SectionBreaks, RestartAlignsParity) {
    const std::string p = paragraph("p", 1, 20);
    // The second section restarts at an odd number and wants its parity.
    const Layout layout = lay_out(envelope(
        {p, section_break(R"("type":"nextPage")"), p},
        R"("sectionPageRestarts":[{"start":1,"alignParity":false},{"start":1,"alignParity":true}])"));
    EXPECT_EQ(fillers(layout), (std::vector<bool>{false, true, false}));
}

TEST(SectionBreaks, ContinuousKeepsThePage) {
    const std::string p = paragraph("p", 1, 20);
    // The break's margins are those of the section it ends.
    const Layout layout = lay_out(envelope(
        {p,
         section_break(
             R"("type":"continuous","margins":{"top":50,"right":96,"bottom":96,"left":96})"),
         p, page_break(), p},
        R"("finalMargins":{"top":10,"right":10,"bottom":10,"left":10})"));
    ASSERT_EQ(layout.pages.size(), 2u);
    EXPECT_EQ(layout.pages[0].margins.top, 50);
    EXPECT_EQ(fragment_head(layout.pages[0].fragments.at(1)).y, 70);
    // The new margins wait for the next page.
    EXPECT_EQ(layout.pages[1].margins.top, 10);
    EXPECT_EQ(fragment_head(layout.pages[1].fragments.at(0)).y, 10);
    // Another page size starts a new page.
    const Layout resized = lay_out(envelope({p, section_break(R"("type":"continuous")"), p},
                                            R"("finalPageSize":{"w":1056,"h":816})"));
    ASSERT_EQ(resized.pages.size(), 2u);
    EXPECT_EQ(resized.pages[1].size, (Size{1056, 816}));
}

TEST(SectionBreaks, SectionSizesCarryOnColumnsDoNot) {
    const std::string p = paragraph("p", 1, 20);
    const Layout layout = lay_out(envelope(
        {p, section_break(R"("pageSize":{"w":1056,"h":816},"columns":{"count":2,"gap":20})"), p,
         section_break(""), p}));
    ASSERT_EQ(layout.pages.size(), 3u);
    EXPECT_EQ(layout.pages[0].size, (Size{1056, 816}));
    EXPECT_TRUE(layout.pages[0].columns.has_value());
    EXPECT_EQ(layout.pages[1].size, (Size{1056, 816}));
    EXPECT_FALSE(layout.pages[1].columns.has_value());
    // The final section has the options' size and no columns.
    EXPECT_EQ(layout.pages[2].size, (Size{816, 1056}));
    EXPECT_FALSE(layout.pages[2].columns.has_value());
}

TEST(Columns, TwoColumnsFillInTurn) {
    const Layout layout = lay_out(envelope({paragraph("a", 1, 800), paragraph("b", 1, 50),
                                            paragraph("c", 1, 800), paragraph("d", 1, 100)},
                                           R"("columns":{"count":2,"gap":24})"));
    ASSERT_EQ(layout.pages.size(), 2u);
    const auto& page = layout.pages[0];
    ASSERT_EQ(page.fragments.size(), 3u);
    EXPECT_EQ(fragment_head(page.fragments[2]).x, 96 + 300 + 24);
    EXPECT_EQ(fragment_head(page.fragments[2]).y, 96);
    EXPECT_EQ(page.columns->count, 2);
}

// A paragraph is as wide as the column it lands in, its carried pieces too:
// 120 lines of 20 px run through every column of the first page.
TEST(Columns, ParagraphsTakeTheirColumnsPlaceAndWidth) {
    struct Case {
        const char* name;
        std::string options;
        std::vector<double> widths;  // of the first page's fragments, one per column
        std::vector<double> lefts;   // where they start; not checked when empty
    };
    const Case cases[] = {
        {"one column: the content width", "", {624}, {96}},
        {"three equal columns",
         R"("columns":{"count":3,"gap":48})",
         {176, 176, 176},
         {96, 320, 544}},
        {"explicit widths, a missing one takes the rest",
         R"("columns":{"count":2,"gap":24,"equalWidth":false,"columns":[{"width":200,"space":24},{}]})",
         {200, 400},
         {96, 320}},
        {"explicit widths past the content shrink together",
         R"("columns":{"count":2,"gap":24,"equalWidth":false,"columns":[{"width":600,"space":24},{"width":600}]})",
         {300, 300},
         {96, 420}},
        {"columns without room fall back to the content width",
         R"("columns":{"count":3,"gap":400})",
         {624, 624, 624},
         {}},
    };
    for (const auto& c : cases) {
        const Layout layout =
            lay_out(envelope({paragraph("p", 120, 20, R"("widowControl":false)")}, c.options));
        ASSERT_FALSE(layout.pages.empty()) << c.name;
        std::vector<double> widths;
        std::vector<double> lefts;
        for (const auto& fragment : layout.pages[0].fragments) {
            widths.push_back(fragment_head(fragment).width);
            lefts.push_back(fragment_head(fragment).x);
        }
        EXPECT_EQ(widths, c.widths) << c.name;
        if (!c.lefts.empty()) {
            EXPECT_EQ(lefts, c.lefts) << c.name;
        }
    }
}

TEST(SectionBreaks, NextColumnMovesToTheNextColumnOfThePage) {
    const std::string p = paragraph("p", 1, 20);
    const std::string two = R"("columns":{"count":2,"gap":24})";
    const Layout layout =
        lay_out(envelope({p, section_break(two), p}, two + R"(,"bodyBreakType":"nextColumn")"));
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_EQ(fragment_head(layout.pages[0].fragments.at(1)).x, 96 + 300 + 24);
    EXPECT_EQ(fragment_head(layout.pages[0].fragments.at(1)).y, 96);
}

TEST(Columns, ColumnBreakBlock) {
    const std::string brk =
        R"({"block":{"kind":"columnBreak","id":"c"},"measure":{"kind":"columnBreak"}})";
    const std::string p = paragraph("p", 1, 20);
    const Layout layout =
        lay_out(envelope({p, brk, p, brk, p}, R"("columns":{"count":2,"gap":24})"));
    ASSERT_EQ(layout.pages.size(), 2u);
    EXPECT_EQ(fragment_head(layout.pages[0].fragments.at(1)).x, 96 + 300 + 24);
    EXPECT_EQ(fragment_head(layout.pages[1].fragments.at(0)).x, 96);
}

// A short page: 300 px free under the top margin. The section in two
// columns holds `blocks` and ends with a continuous break, so the section
// after it carries on down the same page and the columns are balanced.
std::string balanced_section(std::vector<std::string> blocks) {
    blocks.push_back(section_break(R"("type":"continuous","columns":{"count":2,"gap":24})"));
    blocks.push_back(paragraph("after", 1, 20));
    return envelope(blocks, R"("pageSize":{"w":816,"h":492},"bodyBreakType":"continuous")");
}

constexpr double SECOND_COLUMN_X = 96 + 300 + 24;

TEST(ColumnBalancing, SectionContentSplitsEvenly) {
    struct Case {
        const char* name;
        std::vector<std::string> blocks;
        std::string second_column_first;  // id of the second column's first fragment
        std::uint64_t from_line;
    };
    const std::string keeps = R"("keepNext":true)";
    const std::string no_widows = R"("widowControl":false)";
    const Case cases[] = {
        {"ten lines split after the fifth", {paragraph("p", 10, 20)}, "p", 5},
        {"keepLines stays in the first column",
         {paragraph("p", 10, 20, R"("keepLines":true)")},
         "",
         0},
        // Nowhere may a column end at or past half the chain: the columns
        // fill in turn, and the chain fits the first one.
        {"a chain keeping with the next to the section's end stays whole",
         {paragraph("a", 1, 20, keeps), paragraph("b", 1, 20, keeps), paragraph("c", 1, 20, keeps),
          paragraph("d", 1, 20, keeps), paragraph("e", 1, 20, keeps)},
         "",
         0},
        // The first place past half is after the paragraph the chain keeps
        // with: the first column takes all three, the second what follows.
        {"a column ends after a chain",
         {paragraph("a", 1, 20, keeps), paragraph("b", 1, 20, keeps), paragraph("c", 1, 20),
          paragraph("d", 1, 20)},
         "d",
         0},
        // Widow control keeps two lines on each side of a break inside a
        // paragraph: five lines and three balance as five and three.
        {"under widow control", {paragraph("a", 5, 20), paragraph("b", 3, 20)}, "b", 0},
        // Without it one line may stand alone: four and four, the first
        // paragraph's last line at the top of the second column.
        {"without widow control",
         {paragraph("a", 5, 20, no_widows), paragraph("b", 3, 20, no_widows)},
         "a",
         4},
        {"without widow control, keepLines still keeps the lines together",
         {paragraph("a", 5, 20, R"("widowControl":false,"keepLines":true)"),
          paragraph("b", 3, 20, no_widows)},
         "b",
         0},
    };
    for (const auto& c : cases) {
        const Layout layout = lay_out(balanced_section(c.blocks));
        ASSERT_EQ(layout.pages.size(), 1u) << c.name;
        const auto& fragments = layout.pages[0].fragments;
        // The section's fragments, in page order; the next section's is last.
        const std::vector<Fragment> section(fragments.begin(), fragments.end() - 1);
        const auto in_second = std::ranges::find_if(
            section, [](const Fragment& f) { return fragment_head(f).x == SECOND_COLUMN_X; });
        if (c.second_column_first.empty()) {
            EXPECT_EQ(in_second, section.end()) << c.name;
            continue;
        }
        ASSERT_NE(in_second, section.end()) << c.name;
        const auto& second = std::get<ParagraphFragment>(in_second->kind);
        EXPECT_EQ(second.head.block_id, BlockId{c.second_column_first}) << c.name;
        EXPECT_EQ(second.from_line, c.from_line) << c.name;
        EXPECT_EQ(second.head.y, 96) << c.name;
    }
}

// Whether a section's columns are balanced depends on how the next section
// starts: only one that carries on down the same page balances them.
TEST(ColumnBalancing, OnlyBeforeASectionOnTheSamePage) {
    struct Case {
        const char* name;
        std::string break_inside;  // of the break that ends the two-column section
        std::string options;
        bool balanced;
    };
    const std::string two = R"("columns":{"count":2,"gap":24})";
    const Case cases[] = {
        {"the document's only section", "", R"("columns":{"count":2,"gap":24})", false},
        {"a continuous section follows", two, R"("bodyBreakType":"continuous")", true},
        {"the break's own kind serves when the next gives none", R"("type":"continuous",)" + two,
         "", true},
        {"a new page follows", two, R"("bodyBreakType":"nextPage")", false},
        {"no kind acts as a new page", two, "", false},
        {"the next column follows", two, R"("bodyBreakType":"nextColumn")", false},
        {"a continuous section on another page size starts a page", two,
         R"("bodyBreakType":"continuous","finalPageSize":{"w":1056,"h":816})", false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> blocks{paragraph("p", 10, 20)};
        if (!c.break_inside.empty()) blocks.push_back(section_break(c.break_inside));
        const Layout layout = lay_out(envelope(blocks, c.options));
        const auto& first = paragraph_at(layout, 0, 0);
        EXPECT_EQ(first.to_line, c.balanced ? 5u : 10u) << c.name;
    }
}

// A one-line paragraph, then a section in two columns after a continuous
// break, itself ended by a continuous break.
Layout after_one_line(std::vector<std::string> section) {
    std::vector<std::string> blocks{paragraph("intro", 1, 20),
                                    section_break(R"("type":"continuous")")};
    blocks.insert(blocks.end(), section.begin(), section.end());
    blocks.push_back(section_break(R"("type":"continuous","columns":{"count":2,"gap":24})"));
    return lay_out(envelope(blocks));
}

TEST(ColumnBalancing, ASectionAfterAContinuousBreak) {
    const Layout split = after_one_line({paragraph("a", 4, 20), paragraph("b", 4, 20)});
    ASSERT_EQ(split.pages.size(), 1u);
    const auto& b = paragraph_at(split, 0, 2);
    EXPECT_EQ(b.head.block_id, BlockId{"b"});
    EXPECT_EQ(b.head.x, SECOND_COLUMN_X);
    EXPECT_EQ(b.head.y, 96 + 20);

    // Seven one-line paragraphs keeping with the next offer no place for a
    // column to end: they fill the first column, all on the first page.
    std::vector<std::string> chain;
    for (int i = 0; i < 7; ++i) chain.push_back(paragraph("k", 1, 20, R"("keepNext":true)"));
    const Layout kept = after_one_line(chain);
    ASSERT_EQ(kept.pages.size(), 1u);
    ASSERT_EQ(kept.pages[0].fragments.size(), 8u);
    for (std::size_t i = 1; i < 8; ++i) {
        EXPECT_EQ(fragment_head(kept.pages[0].fragments[i]).x, 96) << i;
        EXPECT_EQ(fragment_head(kept.pages[0].fragments[i]).y, 96 + 20 * i) << i;
    }
}

std::string row_table(std::string_view id, const std::vector<double>& heights) {
    std::string rows, measures;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        rows += std::string(i ? "," : "") + R"({"id":"r","cells":[]})";
        measures +=
            std::string(i ? "," : "") + fmt::format(R"({{"cells":[],"height":{}}})", heights[i]);
    }
    return fmt::format(
        R"({{"block":{{"kind":"table","id":"{}","rows":[{}]}},"measure":{{"kind":"table","rows":[{}],"columnWidths":[],"totalWidth":300,"totalHeight":0}}}})",
        id, rows, measures);
}

TEST(ColumnBalancing, TableRowsAreBreakPoints) {
    const Layout layout = lay_out(balanced_section({row_table("t", {30, 30, 30})}));
    const auto& fragments = layout.pages.at(0).fragments;
    ASSERT_EQ(fragments.size(), 3u);
    EXPECT_EQ(std::get<TableFragment>(fragments[0].kind).row_end, 2u);
    EXPECT_EQ(std::get<TableFragment>(fragments[1].kind).row_start, 2u);
}

TEST(ColumnBalancing, ContentLargerThanTheColumnsIsNotBalanced) {
    const Layout layout = lay_out(balanced_section({paragraph("p", 40, 20)}));
    // 15 lines fill each column of the first page.
    EXPECT_EQ(std::get<ParagraphFragment>(layout.pages.at(0).fragments.at(1).kind).from_line, 15u);
}

// One-line paragraphs whose heights are no whole number of px sum to the
// balanced height in another order than the column fills: the first column
// still ends there, with the larger half, and nothing leaves the page.
TEST(ColumnBalancing, FractionalLinesBalanceOnOnePage) {
    for (const double height : {20.0, 15.5, 15.521, 13.8}) {
        for (int n = 2; n <= 12; ++n) {
            std::vector<std::string> blocks;
            for (int i = 0; i < n; ++i) blocks.push_back(paragraph("p", 1, height));
            const Layout layout = lay_out(balanced_section(blocks));
            const std::string name = fmt::format("{} lines of {} px", n, height);
            ASSERT_EQ(layout.pages.size(), 1u) << name;
            const auto& fragments = layout.pages[0].fragments;
            ASSERT_EQ(fragments.size(), static_cast<std::size_t>(n) + 1) << name;
            const int first = (n + 1) / 2;
            double second_foot = 0;
            for (int i = 0; i < n; ++i) {
                const FragmentHead& head = fragment_head(fragments[i]);
                const bool in_first = i < first;
                EXPECT_EQ(head.x, in_first ? 96 : SECOND_COLUMN_X) << name << " #" << i;
                EXPECT_NEAR(head.y, 96 + height * (in_first ? i : i - first), 1e-9)
                    << name << " #" << i;
                second_foot = std::max(second_foot, head.y + height);
            }
            const FragmentHead& after = fragment_head(fragments.back());
            EXPECT_EQ(after.block_id, BlockId{"after"}) << name;
            EXPECT_NEAR(after.y, 96 + height * first, 1e-9) << name;
        }
    }
}

// An intro in one column, then a section of `section` in the columns given
// (their JSON), ended by a continuous break, then one paragraph; on the
// short page, 280 px are left below the intro.
Layout between_paragraphs(const std::string& intro, const std::vector<std::string>& section,
                          std::string_view columns) {
    std::vector<std::string> blocks{intro, section_break(R"("type":"continuous")")};
    blocks.insert(blocks.end(), section.begin(), section.end());
    blocks.push_back(section_break(fmt::format(R"("type":"continuous","columns":{})", columns)));
    blocks.push_back(paragraph("after", 1, 20));
    return lay_out(envelope(blocks, R"("pageSize":{"w":816,"h":492})"));
}

// Where the first place past the even share would leave content that no
// column holds, or the flow would leave the columns for a new page, the
// columns still hold the whole section on the page.
TEST(ColumnBalancing, NeverLeavesContentTheColumnsWouldHold) {
    const std::string keep = R"("keepLines":true)";
    const std::string two = R"({"count":2,"gap":24})";
    const double third = 96 + 192 + 24;
    struct Case {
        const char* name;
        std::string intro;
        std::vector<std::string> section;
        std::string columns;
        std::vector<double> xs;  // of the section's fragments, in order
    };
    const Case cases[] = {
        // Blocks of 40, 20, 45 and 15 px: columns of 40 px would leave the
        // last block over; columns of 60 px hold all in two.
        {"three columns",
         paragraph("intro", 1, 20),
         {paragraph("a", 2, 20, keep), paragraph("b", 1, 20), paragraph("c", 3, 15, keep),
          paragraph("d", 1, 15)},
         R"({"count":3,"gap":24})",
         {96, 96, third, third}},
        // A heading keeps with the paragraph after it; the first column
        // ends before it, and the two go on in the second column.
        {"a chain at the foot of the first column",
         paragraph("intro", 1, 20),
         {paragraph("a", 1, 20), paragraph("b", 1, 20), paragraph("c", 1, 20),
          paragraph("h", 1, 20, R"("keepNext":true)"), paragraph("d", 1, 20)},
         two,
         {96, 96, 96, SECOND_COLUMN_X, SECOND_COLUMN_X}},
        // The intro's space after stands above the first column's content.
        {"space after the paragraph before the section",
         paragraph("intro", 1, 20, R"("spacing":{"after":30})"),
         {paragraph("a", 1, 20), paragraph("b", 1, 20), paragraph("c", 1, 20),
          paragraph("d", 1, 20)},
         two,
         {96, 96, SECOND_COLUMN_X, SECOND_COLUMN_X}},
    };
    for (const auto& c : cases) {
        const Layout layout = between_paragraphs(c.intro, c.section, c.columns);
        EXPECT_EQ(layout.pages.size(), 1u) << c.name;
        const auto& fragments = layout.pages.at(0).fragments;
        if (fragments.size() != c.xs.size() + 2) {
            ADD_FAILURE() << c.name << ": " << fragments.size() << " fragments on page 1";
            continue;
        }
        double foot = 0;
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            const auto& fragment = fragments[i + 1];
            EXPECT_EQ(fragment_head(fragment).x, c.xs[i]) << c.name << " #" << i;
            foot = std::max(foot, fragment_head(fragment).y + fragment_height(fragment));
        }
        EXPECT_GE(fragment_head(fragments.back()).y, foot) << c.name;
    }
}

}  // namespace
}  // namespace docx_layout
