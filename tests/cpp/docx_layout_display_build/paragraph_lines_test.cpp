// Paragraph fragments as positioned lines: direction and alignment, indents,
// visual order of typeset pieces, justification, estimated lines split by
// bidi level, the anchor of an empty line and the fragment's stamps.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "display_build_fixture.hpp"

namespace {

using namespace docx_layout;
using namespace docx_layout::display_build_fixture;

// One page holding one paragraph fragment at (100, 50), 200 px wide.
std::string paragraph_page(std::string_view block, std::string_view lines,
                           std::string_view fragment_extra = "") {
    const std::string_view range = fragment_extra.find("fromLine") == std::string_view::npos
                                       ? R"(, "fromLine": 0, "toLine": 9)"
                                       : "";
    return fmt::format(
        R"({{"layout": {{"pages": [{{"size": {{"w": 400, "h": 400}}, "fragments": [
            {{"kind": "paragraph", "blockId": "p", "x": 100, "y": 50, "width": 200,
              "height": 40{}{}}}]}}]}},
           "measured": [{{"block": {{"kind": "paragraph", "id": "p", {}}},
                          "measure": {{"kind": "paragraph", "lines": {}}}}}]}})",
        range, fragment_extra, block, lines);
}

struct Drawn {
    std::string text;
    double x;
};

// The text primitives of the page, in order.
std::vector<Drawn> texts(const DisplayList& list) {
    std::vector<Drawn> out;
    for (const Primitive& p : list.pages.at(0).primitives)
        if (const auto* text = std::get_if<TextRunPrimitive>(&p.kind))
            out.push_back({text->text, text->x.to_double()});
    return out;
}

const TextRunPrimitive& only_text(const DisplayList& list) {
    const auto& primitives = list.pages.at(0).primitives;
    EXPECT_EQ(primitives.size(), 1u);
    return std::get<TextRunPrimitive>(primitives.at(0).kind);
}

constexpr const char* ONE_RUN_LINE =
    R"([{"headRun": 0, "tailRun": 0, "tailChar": 3, "width": 30, "ascent": 12, "lineHeight": 16,
         "runAdvances": [{"runIndex": 0, "startChar": 0, "endChar": 3, "advance": 30}]}])";

TEST(ParagraphLines, AlignmentAndDirection) {
    struct Case {
        const char* attrs;
        const char* run_extra;
        double x;
        bool rtl;
    };
    const Case cases[] = {
        {"{}", "", 100, false},
        {R"({"alignment": "right"})", "", 270, false},
        {R"({"alignment": "center"})", "", 185, false},
        // Right to left without an alignment of its own aligns right.
        {R"({"bidi": true})", "", 270, true},
        {R"({"bidi": true, "alignment": "left"})", "", 100, true},
        // A run marked right to left whose text has no strong letter.
        {"{}", R"(, "rtl": true, "text": "1 2")", 270, true},
        {"{}", R"(, "rtl": true, "text": "a b")", 100, false},
        // Indents narrow the line from both sides.
        {R"({"alignment": "right", "indent": {"right": 20, "left": 5}})", "", 250, false},
    };
    for (const Case& c : cases) {
        const std::string block = fmt::format(
            R"("attrs": {}, "runs": [{{"kind": "text", "text": "abc", "pmStart": 1{}}}])", c.attrs,
            c.run_extra);
        const DisplayList list = build(paragraph_page(block, ONE_RUN_LINE));
        const TextRunPrimitive& text = only_text(list);
        EXPECT_EQ(text.x.to_double(), c.x) << c.attrs << c.run_extra;
        EXPECT_EQ(text.rtl.value_or(false), c.rtl) << c.attrs << c.run_extra;
        EXPECT_EQ(text.baseline_y, DisplayNumber(62));
    }
}

TEST(ParagraphLines, BidiSlicesComeOutInKeyOrder) {
    const DisplayList list =
        build(paragraph_page(R"("runs": [{"kind": "text", "text": "abcdefgh", "pmStart": 0}])",
                             R"([{"tailChar": 8, "ascent": 10, "lineHeight": 14, "bidiSlices": [
            {"runIndex": 0, "startChar": 0, "endChar": 2, "advance": 10, "visualOrder": 2},
            {"runIndex": 0, "startChar": 2, "endChar": 4, "advance": 11, "visualOrder": 0,
             "bidiLevel": 1},
            {"runIndex": 0, "startChar": 4, "endChar": 6, "advance": 12, "visualOrder": 1},
            {"runIndex": 0, "startChar": 6, "endChar": 8, "advance": 13, "visualOrder": 1}]}])"));
    const std::vector<Drawn> drawn = texts(list);
    ASSERT_EQ(drawn.size(), 4u);
    const std::vector<std::string> order = {drawn[0].text, drawn[1].text, drawn[2].text,
                                            drawn[3].text};
    EXPECT_EQ(order, (std::vector<std::string>{"cd", "ef", "gh", "ab"}));
    EXPECT_EQ(drawn[1].x, 111);
    EXPECT_EQ(drawn[3].x, 136);
    const auto& second = std::get<TextRunPrimitive>(list.pages[0].primitives[0].kind);
    EXPECT_EQ(second.metadata.bidi_level, 1);
    EXPECT_EQ(second.metadata.doc_start, 2);
    EXPECT_EQ(second.metadata.doc_end, 4);
    // An incomplete entry sends the line to the estimate, in logical order.
    const DisplayList estimated =
        build(paragraph_page(R"("runs": [{"kind": "text", "text": "abcd", "pmStart": 0}])",
                             R"([{"tailChar": 4, "width": 40, "bidiSlices": [
            {"runIndex": 0, "startChar": 0, "endChar": 2, "visualOrder": 1},
            {"runIndex": 0, "startChar": 2, "endChar": 4, "advance": 1, "visualOrder": 0}]}])"));
    ASSERT_EQ(texts(estimated).size(), 1u);
    EXPECT_EQ(texts(estimated)[0].text, "abcd");
}

TEST(ParagraphLines, EstimatedLinesSplitByLevelAndFillTheMeasuredWidth) {
    // "ab " is left to right and the Hebrew letters right to left; widths
    // share the line's 50 px by character count.
    const DisplayList list = build(
        paragraph_page(R"("runs": [{"kind": "text", "text": "ab \u05d0\u05d1", "pmStart": 10}])",
                       R"([{"tailChar": 5, "width": 50, "ascent": 10, "lineHeight": 14}])"));
    const auto& primitives = list.pages[0].primitives;
    ASSERT_EQ(primitives.size(), 2u);
    const auto& latin = std::get<TextRunPrimitive>(primitives[0].kind);
    const auto& hebrew = std::get<TextRunPrimitive>(primitives[1].kind);
    EXPECT_EQ(latin.text, "ab ");
    EXPECT_EQ(latin.width, DisplayNumber(30));
    EXPECT_FALSE(latin.rtl);
    EXPECT_EQ(hebrew.x, DisplayNumber(130));
    EXPECT_EQ(hebrew.width, DisplayNumber(20));
    EXPECT_EQ(hebrew.rtl, true);
    EXPECT_EQ(hebrew.metadata.doc_start, 13);
    EXPECT_EQ(hebrew.metadata.doc_end, 15);
    // Estimated slices are not measured: the level is the run's, here none.
    EXPECT_FALSE(hebrew.metadata.bidi_level);
}

TEST(ParagraphLines, JustifiedLinesStretchTheirSpaces) {
    const std::string clusters =
        R"("clusterAdvances": [
            {"runIndex": 0, "startChar": 0, "endChar": 1, "advance": 10, "xOffset": 0},
            {"runIndex": 0, "startChar": 1, "endChar": 2, "advance": 5, "xOffset": 10},
            {"runIndex": 0, "startChar": 2, "endChar": 3, "advance": 10, "xOffset": 15}])";
    const std::string lines =
        fmt::format(R"([{{"tailChar": 3, {0}}}, {{"headChar": 3, "tailChar": 3, {0}}}])", clusters);
    const DisplayList list = build(paragraph_page(
        R"("attrs": {"alignment": "justify"}, "runs": [{"kind": "text", "text": "a b"}])", lines));
    const std::vector<Drawn> drawn = texts(list);
    ASSERT_EQ(drawn.size(), 6u);
    // 200 px less 25 px of content: the one space takes 175 px more.
    EXPECT_EQ(drawn[2].x, 100 + 10 + 180);
    const auto& first = std::get<TextRunPrimitive>(list.pages[0].primitives[0].kind);
    EXPECT_EQ(first.word_spacing, DisplayNumber(175));
    // The paragraph's last line is not stretched.
    EXPECT_EQ(drawn[5].x, 115);
    const auto& last = std::get<TextRunPrimitive>(list.pages[0].primitives[5].kind);
    EXPECT_FALSE(last.word_spacing);
}

std::string text_run(std::string_view text) {
    return fmt::format(R"({{"kind": "text", "text": "{}"}})", text);
}

TEST(ParagraphLines, JustifiedLinesShareTheSlackAmongEverySpace) {
    // Every space of the line's text takes the same share of the slack and
    // each text or field item grows by the shares of its spaces, so that a
    // slice painted with the word spacing ends where the next item begins
    // and the line at the fragment's right edge, 300.
    struct Case {
        const char* name;
        std::vector<std::string> runs;
        const char* pieces;  // the line's typeset pieces, or none for an estimated line
        bool rtl;
        std::vector<std::pair<double, double>> drawn;  // each text's x and width
        std::optional<double> word_spacing;
    };
    const Case cases[] = {
        {"a stretch of spaces measured with its word",
         {text_run("ab   cd e")},
         R"({"runIndex": 0, "startChar": 0, "endChar": 7, "advance": 40},
            {"runIndex": 0, "startChar": 7, "endChar": 8, "advance": 5},
            {"runIndex": 0, "startChar": 8, "endChar": 9, "advance": 5})",
         false,
         {{100, 152.5}, {252.5, 42.5}, {295, 5}},
         37.5},
        {"a field's result holds a space",
         {text_run("a "), R"({"kind": "field", "fieldType": "DATE", "fallback": "1 May"})"},
         R"({"runIndex": 0, "startChar": 0, "endChar": 1, "advance": 10},
            {"runIndex": 0, "startChar": 1, "endChar": 2, "advance": 10},
            {"runIndex": 1, "startChar": 0, "endChar": 1, "advance": 30})",
         false,
         {{100, 10}, {110, 85}, {195, 105}},
         75},
        {"right to left, filling its room as well",
         {text_run("ab  c")},
         R"({"runIndex": 0, "startChar": 0, "endChar": 5, "advance": 40})",
         true,
         {{100, 200}},
         80},
        {"spaces only",
         {text_run("    ")},
         R"({"runIndex": 0, "startChar": 0, "endChar": 4, "advance": 20})",
         false,
         {{100, 200}},
         45},
        {"one word and a thousand spaces",
         {text_run("a" + std::string(1000, ' '))},
         R"({"runIndex": 0, "startChar": 0, "endChar": 1001, "advance": 150})",
         false,
         {{100, 200}},
         0.05},
        {"no space: left as it stands",
         {text_run("abc")},
         R"({"runIndex": 0, "startChar": 0, "endChar": 3, "advance": 30})",
         false,
         {{100, 30}},
         std::nullopt},
        {"wider than its room: left as it stands",
         {text_run("a  b")},
         R"({"runIndex": 0, "startChar": 0, "endChar": 4, "advance": 250})",
         false,
         {{100, 250}},
         std::nullopt},
        {"an estimated line, stretched alike",
         {text_run("ab   cd e")},
         nullptr,
         false,
         {{100, 200}},
         37.5},
    };
    for (const Case& c : cases) {
        // The case's runs make the first line, a last run "z" the
        // paragraph's last line, which stays unstretched.
        const std::size_t last = c.runs.size();
        const std::string runs = fmt::format("{}, {}", fmt::join(c.runs, ", "), text_run("z"));
        const std::string pieces =
            c.pieces ? fmt::format(R"(, "runAdvances": [{}])", c.pieces) : std::string();
        const std::string lines = fmt::format(
            R"([{{"tailRun": {0}, "tailChar": 9999, "width": 50{1}}},
                {{"headRun": {2}, "tailRun": {2}, "tailChar": 1, "runAdvances": [
                    {{"runIndex": {2}, "startChar": 0, "endChar": 1, "advance": 5}}]}}])",
            last - 1, pieces, last);
        const DisplayList list = build(paragraph_page(
            fmt::format(R"("attrs": {{"alignment": "justify", "bidi": {}}}, "runs": [{}])", c.rtl,
                        runs),
            lines));
        std::vector<std::pair<double, double>> drawn, last_line;
        for (const Primitive& p : list.pages.at(0).primitives) {
            const auto* text = std::get_if<TextRunPrimitive>(&p.kind);
            if (!text) continue;
            const std::pair<double, double> box{text->x.to_double(), text->width.to_double()};
            const std::optional<double> word_spacing =
                text->word_spacing ? std::optional(text->word_spacing->to_double())
                                   : std::nullopt;
            if (text->metadata.line_index == 1u) {
                last_line.push_back(box);
                EXPECT_FALSE(word_spacing) << c.name;
                continue;
            }
            drawn.push_back(box);
            EXPECT_EQ(word_spacing, c.word_spacing) << c.name;
        }
        EXPECT_EQ(drawn, c.drawn) << c.name;
        // The last line keeps to the start side: the right, right to left.
        EXPECT_EQ(last_line, (std::vector<std::pair<double, double>>{{c.rtl ? 295 : 100, 5}}))
            << c.name;
    }
}

TEST(ParagraphLines, HangingIndentWithAndWithoutMarker) {
    const std::string two_lines =
        R"([{"tailChar": 1, "runAdvances": [{"runIndex": 0, "startChar": 0, "endChar": 1, "advance": 5}]},
            {"headChar": 1, "tailChar": 2, "runAdvances": [{"runIndex": 0, "startChar": 1, "endChar": 2, "advance": 5}]}])";
    const auto starts = [&](const char* marker) {
        const std::vector<Drawn> drawn = texts(build(
            paragraph_page(fmt::format(R"("attrs": {{"indent": {{"left": 0, "hanging": 24}}{}}},
                           "runs": [{{"kind": "text", "text": "ab"}}])",
                                       marker),
                           two_lines)));
        std::vector<double> xs;
        for (const Drawn& d : drawn) xs.push_back(d.x);
        return xs;
    };
    // The marker itself comes first, filling the hanging indent before the text.
    EXPECT_EQ(starts(R"(, "listMarker": "1.")"), (std::vector<double>{100, 124, 124}));
    EXPECT_EQ(starts(""), (std::vector<double>{100, 124}));
    EXPECT_EQ(starts(R"(, "listMarker": "1.", "listMarkerHidden": true)"),
              (std::vector<double>{100, 124}));
}

// Two lines of 30 px each, "abc" and "def".
constexpr const char* TWO_LINES =
    R"([{"tailChar": 3, "width": 30, "ascent": 12, "lineHeight": 16,
         "runAdvances": [{"runIndex": 0, "startChar": 0, "endChar": 3, "advance": 30}]},
        {"headChar": 3, "tailChar": 6, "width": 30, "ascent": 12, "lineHeight": 16,
         "runAdvances": [{"runIndex": 0, "startChar": 3, "endChar": 6, "advance": 30}]}])";

TEST(ParagraphLines, IndentsActAtTheStartSide) {
    // "left" and "right" are the fragment's sides in either direction; the
    // first-line and hanging indents move the start of the first line, the
    // right end of a right-to-left one. The fragment spans 100 to 300.
    struct Case {
        const char* attrs;
        double first, second;  // each line's x
    };
    const Case cases[] = {
        {R"({"indent": {"left": 40, "hanging": 20}})", 120, 140},
        {R"({"indent": {"left": 20, "firstLine": 10, "right": 30}})", 130, 120},
        {R"({"alignment": "right", "indent": {"left": 20, "firstLine": 10, "right": 30}})", 240,
         240},
        // Right to left, aligned right: lines end 20 and 40 px inside the right edge.
        {R"({"bidi": true, "indent": {"right": 40, "hanging": 20}})", 250, 230},
        {R"({"bidi": true, "indent": {"left": 30, "right": 20, "firstLine": 10}})", 240, 250},
        // Only the end-side indent: lines end at the right edge.
        {R"({"bidi": true, "indent": {"left": 20}})", 270, 270},
        // Aligned left, right-to-left lines start at the end-side indent.
        {R"({"bidi": true, "alignment": "left", "indent": {"left": 30, "right": 20, "firstLine": 10}})",
         130, 130},
        // Justified lines left unstretched (no spaces, or the last) keep to
        // the start side: the right of a right-to-left paragraph.
        {R"({"bidi": true, "alignment": "justify", "indent": {"left": 20}})", 270, 270},
        {R"({"alignment": "justify", "indent": {"right": 20}})", 100, 100},
        // Centred within [120, 280] and then [120, 260].
        {R"({"bidi": true, "alignment": "center", "indent": {"left": 20, "right": 40, "hanging": 20}})",
         185, 175},
    };
    for (const Case& c : cases) {
        const std::vector<Drawn> drawn = texts(build(paragraph_page(
            fmt::format(R"("attrs": {}, "runs": [{{"kind": "text", "text": "abcdef"}}])", c.attrs),
            TWO_LINES)));
        ASSERT_EQ(drawn.size(), 2u) << c.attrs;
        EXPECT_EQ(drawn[0].x, c.first) << c.attrs;
        EXPECT_EQ(drawn[1].x, c.second) << c.attrs;
    }
}

TEST(ParagraphLines, NegativeIndentsReachIntoTheMarginUpToThePage) {
    // The fragment spans 100 to 300 on a page 400 px wide; lines of 30 px.
    // A negative indent moves a line out of its fragment, as far as the
    // page's edge and never past it, however large; first-line and hanging
    // indents count from it as from a positive one.
    struct Case {
        const char* attrs;
        std::vector<double> xs;  // the texts' x, a marker's first
    };
    const Case cases[] = {
        {R"({"indent": {"left": -40}})", {60, 60}},
        {R"({"indent": {"left": -40, "hanging": 20}})", {40, 60}},
        {R"({"indent": {"left": -40, "firstLine": 10}})", {70, 60}},
        {R"({"indent": {"left": -300}})", {0, 0}},
        {R"({"indent": {"left": -1e300}})", {0, 0}},
        {R"({"indent": {"left": -40, "hanging": 1e300}})", {0, 60}},
        {R"({"indent": {"left": 1e300}})", {400, 400}},
        // Right-aligned lines end past the fragment's right edge, at most at the page's.
        {R"({"alignment": "right", "indent": {"right": -40}})", {310, 310}},
        {R"({"alignment": "right", "indent": {"right": -300}})", {370, 370}},
        {R"({"alignment": "right", "indent": {"right": 1e300}})", {100, 100}},
        // The start side of a right-to-left paragraph is its right.
        {R"({"bidi": true, "indent": {"right": -40}})", {310, 310}},
        {R"({"bidi": true, "alignment": "left", "indent": {"left": -40}})", {60, 60}},
        // A marker hangs before the text into the margin, up to the page's edge.
        {R"({"listMarker": "1.", "indent": {"left": -40, "hanging": 20}})", {40, 60, 60}},
        {R"({"listMarker": "1.", "indent": {"left": -90, "hanging": 20}})", {0, 20, 10}},
    };
    for (const Case& c : cases) {
        const std::vector<Drawn> drawn = texts(build(paragraph_page(
            fmt::format(R"("attrs": {}, "runs": [{{"kind": "text", "text": "abcdef"}}])", c.attrs),
            TWO_LINES)));
        std::vector<double> xs;
        for (const Drawn& d : drawn) xs.push_back(d.x);
        EXPECT_EQ(xs, c.xs) << c.attrs;
    }
}

TEST(ParagraphLines, RightToLeftMarkerSitsRightOfTheFirstLine) {
    // The first line starts at the 40 px indent and ends at 260; the marker
    // fills the hanging indent beyond it.
    const std::vector<Drawn> drawn = texts(build(paragraph_page(
        R"("attrs": {"bidi": true, "listMarker": "1.", "indent": {"right": 40, "hanging": 20}},
           "runs": [{"kind": "text", "text": "abcdef"}])",
        TWO_LINES)));
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].text, "1.");
    EXPECT_EQ(drawn[0].x, 260);
    EXPECT_EQ(drawn[1].x, 230);
    EXPECT_EQ(drawn[2].x, 230);
}

TEST(ParagraphLines, BoxAndShadingTakeInAHangingFirstLine) {
    // Left and right rules 4 px outside the box; the fragment spans 100 to 300.
    // The shading fills from rule to rule.
    struct Case {
        const char* attrs;
        const char* fragment;
        double left, right;
    };
    const Case cases[] = {
        {R"("indent": {"left": 96, "hanging": 96})", "", 96, 304},
        // The first line lies on an earlier page: the box keeps to the others.
        {R"("indent": {"left": 96, "hanging": 96})", R"(, "carriedFromPrev": true)", 192, 304},
        {R"("bidi": true, "indent": {"right": 96, "hanging": 96})", "", 96, 304},
        {R"("bidi": true, "indent": {"right": 96, "hanging": 96})", R"(, "carriedFromPrev": true)",
         96, 208},
        // A first line further in leaves the box where the other lines start.
        {R"("indent": {"left": 20, "firstLine": 10, "right": 30})", "", 116, 274},
        {R"("bidi": true, "indent": {"left": 30, "right": 20, "firstLine": 10})", "", 126, 284},
        // A hanging indent beyond the left one stops at the fragment's edge.
        {R"("indent": {"left": 20, "hanging": 60})", "", 96, 304},
        // Negative indents take the box out into the margin with the lines.
        {R"("indent": {"left": -40, "right": -40})", "", 56, 344},
        {R"("indent": {"left": -40, "hanging": 20})", "", 36, 304},
        // Indents wider than the fragment close the box instead of turning it over.
        {R"("indent": {"left": 150, "right": 150})", "", 246, 246},
        // A list marker hangs before the first line's text: the box takes it in,
        // filling the hanging indent or as wide as its size.
        {R"("listMarker": "1.", "indent": {"left": 96, "hanging": 48})", "", 144, 304},
        {R"("listMarker": "1.", "indent": {"left": 96})", "", 177.333, 304},
        {R"("listMarker": "1.", "indent": {"left": 96, "hanging": 48})",
         R"(, "carriedFromPrev": true)", 192, 304},
        {R"("listMarker": "1.", "bidi": true, "indent": {"right": 96, "hanging": 48})", "", 96,
         256},
    };
    for (const Case& c : cases) {
        const DisplayList list = build(paragraph_page(
            fmt::format(
                R"("attrs": {{{}, "shading": "#eeeeee", "borders": {{"left": {{"width": 1, "space": 4}},
                           "right": {{"width": 1, "space": 4}}}}}},
                           "runs": [{{"kind": "text", "text": "abcdef"}}])",
                c.attrs),
            TWO_LINES, c.fragment));
        std::vector<double> xs, filled;
        for (const Primitive& p : list.pages.at(0).primitives) {
            if (const auto* line = std::get_if<LinePrimitive>(&p.kind))
                xs.push_back(line->x1.to_double());
            if (const auto* rect = std::get_if<RectPrimitive>(&p.kind))
                filled = {rect->x.to_double(), rect->x.to_double() + rect->w.to_double()};
        }
        EXPECT_EQ(xs, (std::vector<double>{c.left, c.right})) << c.attrs << c.fragment;
        ASSERT_EQ(filled.size(), 2u) << c.attrs << c.fragment;
        EXPECT_NEAR(filled[0], c.left, 0.001) << c.attrs << c.fragment;
        EXPECT_NEAR(filled[1], c.right, 0.001) << c.attrs << c.fragment;
    }
}

TEST(ParagraphLines, EmptyParagraphGetsAnAnchorAfterItsStart) {
    const DisplayList list = build(paragraph_page(R"("runs": [], "paraId": "P1")",
                                                  R"([{"ascent": 11, "lineHeight": 15}])",
                                                  R"(, "pmStart": 10, "pmEnd": 12)"));
    EXPECT_EQ(written(list.pages[0].primitives.at(0)),
              R"({"kind":"text","text":"","x":100,"baselineY":61,"width":0,)"
              R"("font":"400 14.667px Calibri, sans-serif","color":"#000000","docStart":11,)"
              R"("docEnd":11,"fragmentDocStart":10,"fragmentDocEnd":12,"paraId":"P1",)"
              R"("fromLine":0,"toLine":9,"lineIndex":0})");
    // A line break's own position wins over the fragment's.
    const DisplayList with_break =
        build(paragraph_page(R"("runs": [{"kind": "lineBreak", "pmStart": 4}])",
                             R"([{"ascent": 11}])", R"(, "pmStart": 3)"));
    const auto& anchor = std::get<TextRunPrimitive>(with_break.pages[0].primitives.at(0).kind);
    EXPECT_EQ(anchor.metadata.doc_start, 4);
    // Without any position there is nothing to anchor.
    EXPECT_TRUE(build(paragraph_page(R"("runs": [])", "[{}]")).pages[0].primitives.empty());
}

TEST(ParagraphLines, LineRangeAndFloatSkipsPlaceLines) {
    const std::string lines =
        R"([{"tailChar": 1, "ascent": 10, "lineHeight": 20,
             "runAdvances": [{"runIndex": 0, "startChar": 0, "endChar": 1, "advance": 5}]},
            {"headChar": 1, "tailChar": 2, "ascent": 10, "lineHeight": 20, "floatSkipBefore": 7,
             "leftOffset": 30,
             "runAdvances": [{"runIndex": 0, "startChar": 1, "endChar": 2, "advance": 5}]}])";
    const DisplayList list = build(paragraph_page(R"("runs": [{"kind": "text", "text": "ab"}])",
                                                  lines, R"(, "fromLine": 1, "toLine": 40)"));
    const TextRunPrimitive& text = only_text(list);
    EXPECT_EQ(text.text, "b");
    EXPECT_EQ(text.x, DisplayNumber(130));
    EXPECT_EQ(text.baseline_y, DisplayNumber(67));
    EXPECT_EQ(text.metadata.line_index, 1u);
    EXPECT_EQ(text.metadata.from_line, 1u);
}

}  // namespace

namespace {

using namespace docx_layout;
using namespace docx_layout::display_build_fixture;

TEST(ParagraphLines, TypesetPiecesCutWholeCharacters) {
    // The emoji covers units 1 to 3: a piece ending or starting inside it
    // leaves it out, and ranges past the text are held to its length.
    const DisplayList list = build(
        R"({"layout": {"pages": [{"fragments": [{"kind": "paragraph", "blockId": "p",
            "toLine": 1}]}]}, "measured": [{"block": {"kind": "paragraph", "id": "p",
            "runs": [{"kind": "text", "text": "a\ud83d\ude00b", "pmStart": 100}]},
            "measure": {"kind": "paragraph", "lines": [{"tailChar": 4, "bidiSlices": [
                {"runIndex": 0, "startChar": 0, "endChar": 2, "advance": 5},
                {"runIndex": 0, "startChar": 2, "endChar": 4, "advance": 5},
                {"runIndex": 0, "startChar": 1, "endChar": 3, "advance": 5},
                {"runIndex": 0, "startChar": 3, "endChar": 99, "advance": 5},
                {"runIndex": 7, "startChar": 0, "endChar": 1, "advance": 5}]}]}}]})");
    std::vector<std::string> cut;
    std::vector<std::int64_t> ends;
    for (const Primitive& p : list.pages[0].primitives) {
        const auto& text = std::get<TextRunPrimitive>(p.kind);
        cut.push_back(text.text);
        ends.push_back(*text.metadata.doc_end);
    }
    EXPECT_EQ(cut, (std::vector<std::string>{"a", "b", "\U0001F600", "b"}));
    EXPECT_EQ(ends, (std::vector<std::int64_t>{102, 104, 103, 104}));
}

}  // namespace
