// What a paragraph fragment says of its lines: the source range it covers
// and the text of each line, cut in UTF-16 units; and the contextual
// spacing pass that runs before the flow.

#include "docx_layout/pagination/paragraph_spacing.hpp"

#include <gtest/gtest.h>

#include "pagination_fixture.hpp"

namespace docx_layout {
namespace {

using namespace pagination_fixture;  // NOLINT(google-build-using-namespace)

// A 20 px line from headChar of headRun to tailChar of tailRun, the tail offset being exclusive,
// as the one-run test shows.
std::string typeset(int head_run, int head_char, int tail_run, int tail_char) {
    return fmt::format(
        R"({{"headRun":{},"headChar":{},"tailRun":{},"tailChar":{},"width":1,"ascent":1,"descent":0,"lineHeight":20}})",
        head_run, head_char, tail_run, tail_char);
}

// Lays out one paragraph with id 1, the given raw runs, the block members spliced after them, and
// these lines as its measure, then returns the first fragment on page 0.
ParagraphFragment only_fragment(std::string_view runs, const std::vector<std::string>& lines,
                                std::string_view block_members = "") {
    std::string line_text;
    for (std::size_t i = 0; i < lines.size(); ++i) line_text += (i ? "," : "") + lines[i];
    const std::string block = fmt::format(
        R"({{"block":{{"kind":"paragraph","id":1,"runs":{}{}}},"measure":{{"kind":"paragraph","lines":[{}],"totalHeight":0}}}})",
        runs, block_members, line_text);
    return paragraph_at(lay_out(envelope({block})), 0, 0);
}

// One entry per resolved line, holding each segment's text; resolved_lines is dereferenced, so it
// must be set.
std::vector<std::vector<std::string>> texts(const ParagraphFragment& f) {
    std::vector<std::vector<std::string>> out;
    for (const auto& line : *f.resolved_lines) {
        out.emplace_back();
        for (const auto& segment : line.segments) out.back().push_back(segment.text);
    }
    return out;
}

TEST(ResolvedLines, TextCutInUtf16Units) {
    // "ab" and a character outside the basic plane (two units), then "é".
    const std::string runs =
        R"([{"kind":"text","text":"ab\ud83d\ude00","pmStart":0},{"kind":"tab","pmStart":4,"pmEnd":5},{"kind":"text","text":"\u00e9z","pmStart":5}])";
    struct Case {
        const char* name;
        std::string line;
        std::vector<std::string> expected;
    };
    // Offsets count UTF-16 units: run 0 is a, b and a two-unit pair, 4 units, matching the tab's
    // pmStart of 4. Ending or starting at 3 splits the pair, and the lone half becomes the
    // three-byte replacement character. The tab gives an empty segment, a tail offset of 9 in the
    // two-unit run 2 clamps to its end, run indices past the last run add nothing, and a head
    // after the tail gives a line with no segments.
    const Case cases[] = {
        {"whole runs", typeset(0, 0, 2, 2), {"ab\xF0\x9F\x98\x80", "", "\xC3\xA9z"}},
        {"cut between the halves", typeset(0, 0, 0, 3), {"ab\xEF\xBF\xBD"}},
        {"starting at the low half", typeset(0, 3, 0, 4), {"\xEF\xBF\xBD"}},
        {"offsets past the end are clamped", typeset(2, 1, 2, 9), {"z"}},
        {"runs past the paragraph give no segment", typeset(2, 0, 7, 1), {"\xC3\xA9z"}},
        {"head after tail gives nothing", typeset(2, 0, 1, 0), {}},
    };
    // Each case expects exactly one line, hence the braces around c.expected.
    for (const auto& c : cases) {
        const auto fragment = only_fragment(runs, {c.line});
        EXPECT_EQ(texts(fragment), (std::vector<std::vector<std::string>>{c.expected})) << c.name;
    }
}

TEST(ResolvedLines, LinesOfOneRunWalkedInOrder) {
    // Offsets 0-4, 4-8 and 8-13 cut the run into three lines, each end exclusive.
    const auto fragment =
        only_fragment(R"([{"kind":"text","text":"one two three"}])",
                      {typeset(0, 0, 0, 4), typeset(0, 4, 0, 8), typeset(0, 8, 0, 13)});
    EXPECT_EQ(texts(fragment),
              (std::vector<std::vector<std::string>>{{"one "}, {"two "}, {"three"}}));
    // Segments share the paragraph's runs.
    const auto& run = *fragment.resolved_lines->at(1).segments.at(0).run;
    // The segment points at the whole source run, not at its cut text, so the run still holds the
    // full string.
    EXPECT_EQ(std::get<TextRun>(run.kind).text, "one two three");
}

TEST(ResolvedLines, SourcePositions) {
    struct Case {
        const char* name;
        std::string runs;
        std::string block_members;
        std::optional<double> pm_start;
        std::optional<double> pm_end;
    };
    // Every case resolves chars 7 to 9 of run 0. With abc at pmStart 10, both offsets clamp to 3,
    // so the start is 13 and the end, not after it, becomes 14. At pmStart 20 the same gives 23
    // and 24, overriding a block pmEnd of 15 that lies before the start. Otherwise a block pmStart
    // and pmEnd replace the computed range, and a tab with only pmStart spans one position.
    const Case cases[] = {
        {"head offset limited to the text", R"([{"kind":"text","text":"abc","pmStart":10}])", "",
         13, 14},
        {"block range wins", R"([{"kind":"text","text":"abc","pmStart":10}])",
         R"(,"pmStart":2,"pmEnd":30)", 2, 30},
        {"end before start moves past it",
         R"([{"kind":"text","text":"abc","pmStart":20,"pmEnd":15}])", R"(,"pmEnd":15)", 23, 24},
        {"tab without an end", R"([{"kind":"tab","pmStart":7}])", "", 7, 8},
        {"nothing known", R"([{"kind":"text","text":"abc"}])", "", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto fragment = only_fragment(c.runs, {typeset(0, 7, 0, 9)}, c.block_members);
        EXPECT_EQ(fragment.head.pm_start, c.pm_start) << c.name;
        EXPECT_EQ(fragment.head.pm_end, c.pm_end) << c.name;
    }
}

// The spacing of each top-level paragraph after the pass: {before, after},
// -1 for absent.
std::vector<std::pair<double, double>> spacing_after_pass(const std::vector<std::string>& blocks) {
    Input input = read_envelope(envelope(blocks));
    // The pass rewrites the parsed blocks' attrs in place, so they are read back afterwards;
    // non-paragraph blocks are skipped below.
    paragraph_spacing::adjust_measured(input.measured);
    std::vector<std::pair<double, double>> out;
    for (const auto& m : input.measured) {
        const auto* p = std::get_if<ParagraphBlock>(&m.block.kind);
        if (!p) continue;
        if (!p->attrs || !p->attrs->spacing) {
            out.emplace_back(-1, -1);
            continue;
        }
        out.emplace_back(p->attrs->spacing->before.value_or(-1),
                         p->attrs->spacing->after.value_or(-1));
    }
    return out;
}

// In the style-less case only b sets contextualSpacing, and only b's before drops to 0, so the
// flag acts on the side of the paragraph that carries it. An empty effectiveStyleId falls back to
// styleId, and a paragraph without a spacing record gets none.
TEST(ContextualSpacing, SameStyleNeighbours) {
    const std::string body =
        R"("styleId":"Body","contextualSpacing":true,"spacing":{"before":6,"after":6})";
    using Spacing = std::vector<std::pair<double, double>>;
    // Between two Body neighbours the first loses its after and the second its before, so a run of
    // three keeps only the outer 6 and 6.
    EXPECT_EQ(spacing_after_pass({paragraph("a", 1, 20, body), paragraph("b", 1, 20, body),
                                  paragraph("c", 1, 20, body)}),
              (Spacing{{6, 0}, {0, 0}, {0, 6}}));
    EXPECT_EQ(spacing_after_pass(
                  {paragraph("a", 1, 20, body),
                   paragraph("b", 1, 20, R"("styleId":"Other","spacing":{"before":6,"after":6})")}),
              (Spacing{{6, 6}, {6, 6}}));
    // Both without a style compare equal.
    EXPECT_EQ(spacing_after_pass(
                  {paragraph("a", 1, 20),
                   paragraph("b", 1, 20, R"("contextualSpacing":true,"spacing":{"before":6})")}),
              (Spacing{{-1, -1}, {0, -1}}));
    // The effective style wins over the style when not empty.
    EXPECT_EQ(
        spacing_after_pass(
            {paragraph(
                 "a", 1, 20,
                 R"("effectiveStyleId":"","styleId":"Body","contextualSpacing":true,"spacing":{"after":6})"),
             paragraph("b", 1, 20, R"("styleId":"Body")")}),
        (Spacing{{-1, 0}, {-1, -1}}));
    // Without a spacing record none is made.
    EXPECT_EQ(spacing_after_pass({paragraph("a", 1, 20, R"("contextualSpacing":true)"),
                                  paragraph("b", 1, 20, R"("contextualSpacing":true)")}),
              (Spacing{{-1, -1}, {-1, -1}}));
}

TEST(ContextualSpacing, EmptyParagraphBeforeATable) {
    const std::string body =
        R"("styleId":"Body","contextualSpacing":true,"spacing":{"before":6,"after":6})";
    const std::string cell_paragraph =
        R"({"kind":"paragraph","id":"cp","runs":[],"attrs":{)" + body + "}}";
    // A one-row, one-cell table holding two Body paragraphs, with members spliced after rows and
    // an empty table measure.
    const auto table = [&](std::string_view members) {
        return fmt::format(
            R"({{"block":{{"kind":"table","id":"t","rows":[{{"id":"r","cells":[{{"id":"c","blocks":[{},{}]}}]}}]{}}},"measure":{{"kind":"table","rows":[],"columnWidths":[],"totalWidth":0,"totalHeight":0}}}})",
            cell_paragraph, cell_paragraph, members);
    };
    const std::string empty = paragraph("e", 1, 20, body, "[]");
    using Spacing = std::vector<std::pair<double, double>>;
    // An empty paragraph loses its after before a table that is not floating; a floating table, or
    // a paragraph with text, keeps the 6.
    EXPECT_EQ(spacing_after_pass({empty, table("")}), (Spacing{{6, 0}}));
    EXPECT_EQ(spacing_after_pass({empty, table(R"(,"floating":{})")}), (Spacing{{6, 6}}));
    EXPECT_EQ(spacing_after_pass({paragraph("t", 1, 20, body), table("")}), (Spacing{{6, 6}}));

    // Inside the cell the two paragraphs meet; the first cell paragraph keeps its before.
    Input input = read_envelope(envelope({empty, table("")}));
    // The pass also reaches into cells: the two cell paragraphs lose the after and before between
    // them, while the first keeps its before, although an empty Body paragraph precedes the table.
    paragraph_spacing::adjust_measured(input.measured);
    const auto& cell = std::get<TableBlock>(input.measured[1].block.kind).rows[0].cells[0];
    const auto& first = std::get<ParagraphBlock>(cell.blocks[0].kind);
    const auto& second = std::get<ParagraphBlock>(cell.blocks[1].kind);
    EXPECT_EQ(first.attrs->spacing->before, 6.0);
    EXPECT_EQ(first.attrs->spacing->after, 0.0);
    EXPECT_EQ(second.attrs->spacing->before, 0.0);
}

}  // namespace
}  // namespace docx_layout
