// A laid-out envelope drawn end to end: two columns of justified,
// right-to-left and underlined paragraphs whose lines carry advances shaped
// in DejaVu Sans, built into a display list and rendered with that face
// registered as "Calibri", against tests/data/render/layout_text.png.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "docx_layout/pagination/layout_document.hpp"
#include "docx_raster/paint/page_render.hpp"
#include "layout_pixel_test.hpp"
#include "ooxml_text/fonts/face_key.hpp"
#include "platform/core/utf8.hpp"
#include "support/render_reference.hpp"
#include "support/test_fonts.hpp"

namespace {

using namespace docx_layout;

// Font size in pixels at 96 per inch (11 × 96 / 72). advance_of shapes every character at this
// size.
constexpr double SIZE_PX = 14.666666666666666;  // 11 pt
// Each column's width: the 400 px page less two 20 px margins is 360, less the 20 px gap is 340,
// and half of that is 170.
constexpr double COLUMN_WIDTH = 170;
// Equals the ascent 14 plus descent 4 written into each line, and sets each paragraph's
// totalHeight to its line count × 18.
constexpr double LINE_HEIGHT = 18;

class LayoutRender : public display_build_testing::LayoutPixelTest {
  protected:
    // Shapes the text on its own, left to right, and sums its glyphs' horizontal advances. It is
    // called once per character, so no adjustment between neighbouring characters enters the
    // widths.
    double advance_of(std::string_view character) {
        auto shaped = store_.shape_text(face_, character, static_cast<float>(SIZE_PX), {},
                                        ooxml_text::TextDirection::LeftToRight, std::nullopt);
        double sum = 0;
        for (const auto& glyph : *shaped) sum += glyph.x_advance;
        return sum;
    }

    // The paragraph's lines broken greedily at spaces to the column width;
    // left-to-right lines list their characters' advances, right-to-left
    // ones the advance of their whole piece.
    std::string lines_of(std::string_view text, bool rtl, int& count) {
        // Splits the text into UTF-8 scalars, so the character indices written below count
        // scalars, not bytes.
        std::vector<std::string> chars;
        std::vector<double> advances;
        for (std::size_t pos = 0; pos < text.size();) {
            const std::size_t from = pos;
            platform::next_scalar(text, pos);
            chars.emplace_back(text.substr(from, pos - from));
            advances.push_back(advance_of(chars.back()));
        }
        std::string out = "[";
        count = 0;
        std::size_t start = 0;
        while (start < chars.size()) {
            std::size_t end = start;
            std::size_t last_break = start;
            double width = 0;
            // Takes characters while they fit. The end == start clause always takes at least one,
            // so a character wider than the column still moves the loop forward.
            while (end < chars.size() && (width + advances[end] <= COLUMN_WIDTH || end == start)) {
                width += advances[end];
                ++end;
                // A space just past the last taken character puts the break after that space, so
                // the space ends this line instead of starting the next.
                if (end < chars.size() && chars[end] == " ") last_break = end + 1;
            }
            // Backs up to the last break only when text remains and a space was seen. Otherwise a
            // line with no space is cut mid-word where it overflowed.
            if (end < chars.size() && last_break > start) end = last_break;
            // Running width of the kept characters, trailing space included. It gives each
            // cluster's xOffset and, once the loop ends, the line's width.
            double x = 0;
            std::string pieces;
            for (std::size_t i = start; i < end; ++i) {
                if (!rtl)
                    pieces += fmt::format(
                        R"({}{{"runIndex":0,"startChar":{},"endChar":{},"advance":{},"xOffset":{}}})",
                        i == start ? "" : ",", i, i + 1, advances[i], x);
                x += advances[i];
            }
            // A right-to-left line carries one run advance for its whole piece instead of one
            // cluster per character.
            if (rtl)
                pieces = fmt::format(R"({{"runIndex":0,"startChar":{},"endChar":{},"advance":{}}})",
                                     start, end, x);
            // headChar and tailChar bound the line as scalar indices. Lines are joined with commas
            // after the first one.
            out += fmt::format(
                R"({}{{"headRun":0,"headChar":{},"tailRun":0,"tailChar":{},"width":{},"ascent":14,)"
                R"("descent":4,"lineHeight":{},"{}":[{}]}})",
                count ? "," : "", start, end, x, LINE_HEIGHT,
                rtl ? "runAdvances" : "clusterAdvances", pieces);
            ++count;
            // The next line starts where this one ended, so every character lands on exactly one
            // line.
            start = end;
        }
        return out + "]";
    }

    // Text, attrs and run_attrs are pasted into the JSON as they stand, so they must hold no quote
    // or backslash, and run_attrs must begin with a comma when it is not empty. Any attrs
    // containing "bidi" make the lines right to left.
    std::string paragraph(std::string_view id, std::string_view text, std::string_view attrs,
                          std::string_view run_attrs, int pm_start) {
        int count = 0;
        const std::string lines =
            lines_of(text, attrs.find("bidi") != std::string_view::npos, count);
        return fmt::format(
            R"({{"block":{{"kind":"paragraph","id":"{}","attrs":{{{}}},"runs":[{{"kind":"text",)"
            R"("text":"{}","pmStart":{}{}}}]}},"measure":{{"kind":"paragraph","lines":{},)"
            R"("totalHeight":{}}}}})",
            id, attrs, text, pm_start, run_attrs, lines, count * LINE_HEIGHT);
    }
};

TEST_F(LayoutRender, TwoColumnsOfTextMatchTheReference) {
    const std::string justified =
        "Pages are laid out in two columns here, and this paragraph is justified so that its "
        "spaces stretch to fill each line but the last one.";
    // The four runs start at pmStart 1, 200, 300 and 400, so their positions stay apart.
    const std::string blocks =
        paragraph("p1", justified, R"("alignment":"justify")", "", 1) + "," +
        paragraph("p2",
                  "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd \u05d6\u05d4 "
                  "\u05db\u05d9\u05d5\u05d5\u05df \u05de\u05d9\u05de\u05d9\u05df",
                  R"("bidi":true)", "", 200) +
        "," +
        paragraph("p3", "An underlined paragraph in blue, its rule drawn under every line.", "",
                  R"(,"underline":true,"color":"#1f4e79")", 300) +
        "," + paragraph("p4", justified, R"("alignment":"justify")", "", 400);
    // A continuous section of the same columns follows, so these columns
    // are balanced.
    const std::string columns = R"("columns":{"count":2,"gap":20,"separator":true})";
    // The measured list holds the four paragraphs, then a continuous section break with the same
    // columns. The options set a 400 × 300 page, 20 px margins and those columns.
    const std::string envelope = fmt::format(
        R"({{"measured":[{},{{"block":{{"kind":"sectionBreak","id":"s","type":"continuous",{}}},)"
        R"("measure":{{"kind":"sectionBreak"}}}}],"options":{{"pageSize":{{"w":400,"h":300}},)"
        R"("margins":{{"top":20,"right":20,"bottom":20,"left":20}},{}}}}})",
        blocks, columns, columns);
    auto input = Input::deserialize(envelope);
    ASSERT_TRUE(input) << input.error().message();
    auto laid = layout_document(std::move(*input));
    ASSERT_TRUE(laid) << laid.error().message();
    const DisplayList& list = laid->display_list;
    ASSERT_FALSE(list.pages.empty());
    // Two column bounds on the first page show that the columns setting took effect.
    ASSERT_EQ(list.pages[0].column_bounds.size(), 2u);

    // The page holds text in both columns, right-to-left text aligned to its
    // column's right edge, and the blue run's underlines.
    bool second_column = false;
    bool rtl = false;
    int underlines = 0;
    for (const Primitive& p : list.pages[0].primitives) {
        if (const auto* text = std::get_if<TextRunPrimitive>(&p.kind)) {
            // The second column starts at 20 margin + 170 column + 20 gap = 210 px.
            second_column = second_column || text->x.to_double() >= 210;
            rtl = rtl || text->rtl == true;
        }
        if (const auto* deco = std::get_if<DecorationPrimitive>(&p.kind))
            underlines += deco->deco == DecorationKind::Underline && deco->color == "#1f4e79";
    }
    EXPECT_TRUE(second_column);
    EXPECT_TRUE(rtl);
    EXPECT_GT(underlines, 1);

    // Renders page 0 and compares its PNG with the layout_text reference.
    auto rendered = render(list, 0);
    ASSERT_TRUE(rendered) << rendered.error().message();
    EXPECT_TRUE(testing_support::matches_render_reference(rendered->png, "layout_text"));
}

}  // namespace
