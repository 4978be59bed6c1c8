/*
 * Tests paint_paragraph_box and paint_paragraph_mark on one fixed fragment at (100, 50), 200 by
 * 40, varying the block's attrs, the neighbouring paragraphs' border sets and the next paragraph's
 * top. The box is painted before the mark, so expected output lists revision bar, shading and
 * border lines ahead of the pilcrow and its strike. Border merging rests on border_edge_equal and
 * paragraph_borders_equal, which are also tested directly. A full display build then checks that
 * two adjacent bordered paragraphs share one box with a "between" rule.
 */
#include "docx_layout/display_build/paragraph_box.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

#include "display_build_fixture.hpp"
#include "furniture_support.hpp"

namespace docx_layout {
namespace {

using furniture_test::primitives_json;
using furniture_test::read_wire;

// Defaults describe a plain case: not carried to the next page, one line shown, left to right.
// Aggregate order matters, since cases give only the leading members.
struct ParagraphBoxCase {
    const char* block;  // the paragraph block
    bool carried_to_next = false;
    std::size_t lines_shown = 1;
    bool rtl = false;
};

// The box and the mark of one paragraph at (100, 50), 200 by 40, start
// indent 10 and end indent 20, whose last line ends at pen 180 on baseline 80.
std::vector<Primitive> paragraph_box_primitives(const ParagraphBoxCase& c,
                                                const ParaBordersIn* previous = nullptr,
                                                const ParaBordersIn* next = nullptr,
                                                std::optional<double> next_top = std::nullopt) {
    // The fragment and the request both place the paragraph at (100, 50); pm range 3..9 reappears
    // as docStart and docEnd on the shading rect.
    ParagraphBlockIn block = read_wire<ParagraphBlockIn>(c.block, PARAGRAPH_BLOCK_IN);
    ParagraphFragmentIn fragment{.block_id = "p",
                                 .x = 100,
                                 .y = 50,
                                 .width = 200,
                                 .height = 40,
                                 .to_line = 1,
                                 .pm_start = 3,
                                 .pm_end = 9,
                                 .carried_to_next = c.carried_to_next};
    const BlockIdentity identity{.block_key = "p"};
    std::vector<Primitive> primitives;
    // Start indent 10 and end indent 20 put the text between x 110 and 280 left to right; rtl
    // swaps which side the start indent is taken from.
    paint_paragraph_box(primitives, ParagraphBoxRequest{.fragment = fragment,
                                                        .block = block,
                                                        .identity = identity,
                                                        .x = 100,
                                                        .y = 50,
                                                        .start_indent = 10,
                                                        .end_indent = 20,
                                                        .rtl = c.rtl,
                                                        .previous_borders = previous,
                                                        .next_borders = next,
                                                        .next_top = next_top});
    // The pilcrow is expected at x 182 on baseline 80, two past the pen; lines_shown 0 suppresses
    // it.
    paint_paragraph_mark(primitives, ParagraphMarkRequest{.fragment = fragment,
                                                          .block = block,
                                                          .identity = identity,
                                                          .lines_shown = c.lines_shown,
                                                          .last_baseline = 80,
                                                          .pen_x = 180});
    return primitives;
}

// Joins the painted primitives as one JSON line each, newline-terminated, so an empty result is
// the empty string.
std::string paragraph_box_paint(const ParagraphBoxCase& c, const ParaBordersIn* previous = nullptr,
                                const ParaBordersIn* next = nullptr) {
    return primitives_json(paragraph_box_primitives(c, previous, next));
}

// Worked numbers: the revision bar sits at x 90 (10 left of the fragment), 2 wide over the
// fragment's 40 height, green for an inserted mark and red for a deleted one. The shading rect
// spans x 110 to 280 (w 170). A deleted mark also gets a strike decoration at y 76, 8 wide.
// revisionId -7 is written as the string "-7", and a missing author or id as "".
TEST(ParagraphBox, RevisedMarksBarsAndShading) {
    struct Case {
        ParagraphBoxCase paragraph;
        const char* expected;
    } cases[] = {
        // An inserted and deleted mark counts as inserted: one green bar and
        // a pilcrow without strike.
        {{R"({"id":"p","attrs":{"pPrIns":{"author":"Ann","revisionId":-7},"pPrDel":{"author":"Bob"}}})"},
         R"({"kind":"rect","x":90,"y":50,"w":2,"h":40,"fill":"#2e7d32","blockKey":"p","structuralRevision":{"scope":"pmark","author":"Ann","revisionId":"-7","kind":"ins"}})"
         "\n"
         R"({"kind":"text","text":"¶","x":182,"baselineY":80,"width":8,"font":"400 14.667px Calibri, sans-serif","color":"#2e7d32","blockKey":"p","structuralRevision":{"scope":"pmark","author":"Ann","revisionId":"-7","kind":"ins"}})"
         "\n"},
        {{R"({"id":"p","attrs":{"pPrDel":{"date":"2024-01-01"},"shading":"#eeeeee"}})"},
         R"({"kind":"rect","x":90,"y":50,"w":2,"h":40,"fill":"#c62828","blockKey":"p","structuralRevision":{"scope":"pmark","author":"","date":"2024-01-01","revisionId":"","kind":"del"}})"
         "\n"
         R"({"kind":"rect","x":110,"y":50,"w":170,"h":40,"fill":"#eeeeee","docStart":3,"docEnd":9,"blockKey":"p"})"
         "\n"
         R"({"kind":"text","text":"¶","x":182,"baselineY":80,"width":8,"font":"400 14.667px Calibri, sans-serif","color":"#c62828","blockKey":"p","structuralRevision":{"scope":"pmark","author":"","date":"2024-01-01","revisionId":"","kind":"del"}})"
         "\n"
         R"({"kind":"decoration","deco":"strike","x":182,"y":76,"w":8,"h":1,"color":"#c62828"})"
         "\n"},
        // Carried to the next page: the bar, and the mark waits for the end.
        {{R"({"id":"p","attrs":{"pPrIns":{}}})", true},
         R"({"kind":"rect","x":90,"y":50,"w":2,"h":40,"fill":"#2e7d32","blockKey":"p","structuralRevision":{"scope":"pmark","author":"","revisionId":"","kind":"ins"}})"
         "\n"},
        // No line shown: no mark either.
        {{R"({"id":"p","attrs":{"pPrIns":{}}})", false, 0},
         R"({"kind":"rect","x":90,"y":50,"w":2,"h":40,"fill":"#2e7d32","blockKey":"p","structuralRevision":{"scope":"pmark","author":"","revisionId":"","kind":"ins"}})"
         "\n"},
        {{R"({"id":"p"})"}, ""},
    };
    // Each case prints its block JSON on failure so the failing case is identifiable.
    for (const auto& c : cases)
        EXPECT_EQ(paragraph_box_paint(c.paragraph), c.expected) << c.paragraph.block;
}

// Worked numbers for the lone box: left at 110 − 3 = 107, right at 280 + 5 = 285, top at 50 − 4 =
// 46, bottom at 90 + 6 = 96 with width 2. Order of the lines is top, bottom, left, right.
TEST(ParagraphBox, BorderEdgesMergeWithEqualNeighbours) {
    constexpr auto boxed =
        R"({"id":"p","attrs":{"borders":{"top":{"style":"single","space":4},"bottom":{"style":"single","width":2,"space":6},"left":{"style":"single","space":3},"right":{"style":"single","space":5}}}})";
    // Alone: the box sits its spaces outside the text.
    EXPECT_EQ(
        paragraph_box_paint({boxed}),
        R"({"kind":"line","x1":107,"y1":46,"x2":285,"y2":46,"strokeWidth":1,"color":"#000000","role":"border","borderStyle":"solid","borderOwner":"paragraph"})"
        "\n"
        R"({"kind":"line","x1":107,"y1":96,"x2":285,"y2":96,"strokeWidth":2,"color":"#000000","role":"border","borderStyle":"solid","borderOwner":"paragraph"})"
        "\n"
        R"({"kind":"line","x1":107,"y1":46,"x2":107,"y2":96,"strokeWidth":1,"color":"#000000","role":"border","borderStyle":"solid","borderOwner":"paragraph"})"
        "\n"
        R"({"kind":"line","x1":285,"y1":46,"x2":285,"y2":96,"strokeWidth":1,"color":"#000000","role":"border","borderStyle":"solid","borderOwner":"paragraph"})"
        "\n");

    // Equal to the next (spaces differ, which does not count): no bottom,
    // and the sides stop at the fragment's bottom.
    ParaBordersIn same = read_wire<ParaBordersIn>(
        R"({"top":{"style":"single","space":9},"bottom":{"style":"single","width":2},"left":{"style":"single"},"right":{"style":"single"}})",
        PARA_BORDERS_IN);
    // The next set differs from boxed only in spaces, so it counts as equal; the top line stays at
    // 46 while the bottom line is dropped and the sides stop at 90.
    EXPECT_EQ(
        paragraph_box_paint({boxed}, nullptr, &same),
        R"({"kind":"line","x1":107,"y1":46,"x2":285,"y2":46,"strokeWidth":1,"color":"#000000","role":"border","borderStyle":"solid","borderOwner":"paragraph"})"
        "\n"
        R"({"kind":"line","x1":107,"y1":46,"x2":107,"y2":90,"strokeWidth":1,"color":"#000000","role":"border","borderStyle":"solid","borderOwner":"paragraph"})"
        "\n"
        R"({"kind":"line","x1":285,"y1":46,"x2":285,"y2":90,"strokeWidth":1,"color":"#000000","role":"border","borderStyle":"solid","borderOwner":"paragraph"})"
        "\n");
    // Equal to the previous, without "between": no top, the sides from the top.
    EXPECT_EQ(
        paragraph_box_paint({boxed}, &same, &same),
        R"({"kind":"line","x1":107,"y1":50,"x2":107,"y2":90,"strokeWidth":1,"color":"#000000","role":"border","borderStyle":"solid","borderOwner":"paragraph"})"
        "\n"
        R"({"kind":"line","x1":285,"y1":50,"x2":285,"y2":90,"strokeWidth":1,"color":"#000000","role":"border","borderStyle":"solid","borderOwner":"paragraph"})"
        "\n");
    // A neighbour that differs in a colour is no neighbour.
    ParaBordersIn other = same;
    // left is optional in ParaBordersIn; this assumes the read set has one, which the JSON above
    // provides.
    other.left->color = "red";
    // With unequal neighbours on both sides, the output matches the lone box exactly.
    EXPECT_EQ(paragraph_box_paint({boxed}, &other, &other), paragraph_box_paint({boxed}));

    // Only a left edge and a bar: those two, the bar 8 px before the fragment.
    EXPECT_EQ(
        paragraph_box_paint(
            {R"({"id":"p","attrs":{"borders":{"left":{"style":"dotted"},"bar":{"color":"blue","width":3}}}})"}),
        R"({"kind":"line","x1":110,"y1":50,"x2":110,"y2":90,"strokeWidth":1,"color":"#000000","dash":[1,1.5],"role":"border","borderStyle":"dotted","borderOwner":"paragraph"})"
        "\n"
        R"({"kind":"line","x1":92,"y1":50,"x2":92,"y2":90,"strokeWidth":3,"color":"blue","role":"border","borderStyle":"solid","borderOwner":"paragraph"})"
        "\n");
}

// Worked fills: no box gives the indents, 110..280, over 50..90. Right to left puts the start
// indent on the right, so x = 100 + 20 = 120. A lone box fills to its corners, 107..285 by 46..96.
// nil, none and zero-width rules do not widen the fill. The upper of a group with no next_top runs
// 46..90 (h 44) despite its after spacing of 12. The lower starts at its text, 50, and ends at the
// bottom rule, 96 (h 46).
TEST(ParagraphBox, ShadingFillsBetweenTheIndentsOutToTheDrawnRules) {
    // The box of the group cases: its "between" rule 2 px above the lower
    // paragraph, 1 px wide.
    constexpr auto grouped =
        R"({"top":{"style":"single","space":4},"bottom":{"style":"single","width":2,"space":6},"left":{"style":"single","space":3},"right":{"style":"single","space":5},"between":{"style":"single","space":2,"width":1}})";
    // The same box is both the block's own borders and the neighbour set, so neighbours compare
    // equal.
    const ParaBordersIn box = read_wire<ParaBordersIn>(grouped, PARA_BORDERS_IN);
    const std::string grouped_block =
        std::string(R"({"id":"p","attrs":{"shading":"#abcdef","spacing":{"after":12},"borders":)") +
        grouped + "}}";
    struct Case {
        const char* name;
        std::string block;
        const ParaBordersIn* previous;
        const ParaBordersIn* next;
        bool carried_to_next;
        bool rtl;
        double x, y, w, h;
    } cases[] = {
        {"no box: the indents, the lines' height", R"({"id":"p","attrs":{"shading":"#abcdef"}})",
         nullptr, nullptr, false, false, 110, 50, 170, 40},
        {"right to left: the start indent on the right",
         R"({"id":"p","attrs":{"shading":"#abcdef"}})", nullptr, nullptr, false, true, 120, 50, 170,
         40},
        {"alone in a box: the box's corners",
         R"({"id":"p","attrs":{"shading":"#abcdef","borders":{"top":{"style":"single","space":4},"bottom":{"style":"single","width":2,"space":6},"left":{"style":"single","space":3},"right":{"style":"single","space":5}}}})",
         nullptr, nullptr, false, false, 107, 46, 178, 50},
        {"rules that draw nothing move nothing",
         R"({"id":"p","attrs":{"shading":"#abcdef","borders":{"top":{"style":"nil","space":4},"bottom":{"style":"single","width":0,"space":6},"left":{"style":"none","space":3}}}})",
         nullptr, nullptr, false, false, 110, 50, 170, 40},
        {"the upper of a group with no next top (its next paragraph heads another column)",
         grouped_block, nullptr, &box, false, false, 107, 46, 178, 44},
        {"carried to the next page: no space after to fill", grouped_block, nullptr, &box, true,
         false, 107, 46, 178, 44},
        {"the lower of a group starts at its text, the upper having filled above", grouped_block,
         &box, nullptr, false, false, 107, 50, 178, 46},
    };
    // Each case builds its request from its own block string; c_str stays valid because cases
    // outlives the loop body.
    for (const Case& c : cases) {
        ParagraphBoxCase paragraph{c.block.c_str()};
        paragraph.carried_to_next = c.carried_to_next;
        paragraph.rtl = c.rtl;
        const std::vector<Primitive> primitives =
            paragraph_box_primitives(paragraph, c.previous, c.next);
        ASSERT_FALSE(primitives.empty()) << c.name;
        // The shading rect must be the first primitive; no revision attrs are set here, so no bar
        // comes before it.
        const auto* fill = std::get_if<RectPrimitive>(&primitives.front().kind);
        ASSERT_TRUE(fill && fill->fill == "#abcdef") << c.name;
        EXPECT_EQ((std::array{fill->x.to_double(), fill->y.to_double(), fill->w.to_double(),
                              fill->h.to_double()}),
                  (std::array{c.x, c.y, c.w, c.h}))
            << c.name;
    }
}

// Edge equality: two absent edges are equal, absent against present is not, space is ignored,
// width and style are compared. A NaN width never equals itself, so a NaN edge is unequal even to
// a copy.
TEST(ParagraphBox, EdgeAndSetEquality) {
    auto edge = [](std::string_view json) {
        return std::optional<BorderEdgeIn>(read_wire<BorderEdgeIn>(json, BORDER_EDGE_IN));
    };
    EXPECT_TRUE(border_edge_equal(std::nullopt, std::nullopt));
    EXPECT_FALSE(border_edge_equal(edge("{}"), std::nullopt));
    EXPECT_TRUE(border_edge_equal(edge(R"({"space":1})"), edge(R"({"space":2})")));
    EXPECT_FALSE(border_edge_equal(edge(R"({"width":1})"), edge("{}")));
    EXPECT_FALSE(border_edge_equal(edge(R"({"style":"single"})"), edge("{}")));
    BorderEdgeIn nan{.width = std::nan("")};
    EXPECT_FALSE(border_edge_equal(nan, nan));

    ParaBordersIn a = read_wire<ParaBordersIn>(R"({"top":{},"bar":{"width":1}})", PARA_BORDERS_IN);
    ParaBordersIn b = read_wire<ParaBordersIn>(R"({"top":{}})", PARA_BORDERS_IN);
    EXPECT_TRUE(paragraph_borders_equal(&a, &b));  // the bar is not compared
    // A present set never equals an absent one.
    EXPECT_FALSE(paragraph_borders_equal(&a, nullptr));
}

// Paragraphs a (50..70) and b (70..90) carry equal borders with a dashed "between": a keeps its
// top at 50, the dashed rule (dash 4,2) sits at b's top, 70, and b keeps its bottom at 90; a's
// bottom and b's top are not drawn.
TEST(ParagraphBox, TwoBorderedParagraphsOnAPageShareOneBox) {
    const DisplayList list =
        display_build_fixture::build(R"({"layout":{"pages":[{"size":{"w":400,"h":400},"fragments":[
          {"kind":"paragraph","blockId":"a","x":100,"y":50,"width":200,"height":20,"fromLine":0,"toLine":1},
          {"kind":"paragraph","blockId":"b","x":100,"y":70,"width":200,"height":20,"fromLine":0,"toLine":1}]}]},
        "measured":[
          {"block":{"kind":"paragraph","id":"a","attrs":{"borders":{"top":{"style":"single"},"bottom":{"style":"single"},"between":{"style":"dashed"}}}},
           "measure":{"kind":"paragraph","lines":[]}},
          {"block":{"kind":"paragraph","id":"b","attrs":{"borders":{"top":{"style":"single"},"bottom":{"style":"single"},"between":{"style":"dashed"}}}},
           "measure":{"kind":"paragraph","lines":[]}}]})");
    EXPECT_EQ(
        primitives_json(list.pages.at(0).primitives),
        R"({"kind":"line","x1":100,"y1":50,"x2":300,"y2":50,"strokeWidth":1,"color":"#000000","role":"border","borderStyle":"solid","borderOwner":"paragraph"})"
        "\n"
        R"({"kind":"line","x1":100,"y1":70,"x2":300,"y2":70,"strokeWidth":1,"color":"#000000","dash":[4,2],"role":"border","borderStyle":"dashed","borderOwner":"paragraph"})"
        "\n"
        R"({"kind":"line","x1":100,"y1":90,"x2":300,"y2":90,"strokeWidth":1,"color":"#000000","role":"border","borderStyle":"solid","borderOwner":"paragraph"})"
        "\n");
}

// Worked numbers: with next_top 120 and a between space of 2, the fill reaches 120 and the sides
// 118. Without next_top, with no matching next set, or when carried to the next page, both stop at
// the fragment's bottom, 90.
TEST(ParagraphBox, ABoxThatGoesOnReachesTheNextParagraphOnThePage) {
    // The upper paragraph (50..90) of a box whose next paragraph's text
    // starts at 120, its "between" rule 2 px above that: the fill reaches the
    // next text, the sides the between rule, whatever the space after says.
    constexpr auto grouped =
        R"({"left":{"style":"single","space":3},"right":{"style":"single","space":5},"between":{"style":"single","space":2,"width":1}})";
    const ParaBordersIn box = read_wire<ParaBordersIn>(grouped, PARA_BORDERS_IN);
    const std::string block =
        std::string(R"({"id":"p","attrs":{"shading":"#abcdef","spacing":{"after":4},"borders":)") +
        grouped + "}}";
    struct Case {
        const char* name;
        const ParaBordersIn* next;
        std::optional<double> next_top;
        bool carried_to_next;
        double fill_bottom, side_bottom;
    } cases[] = {
        {"the next paragraph shares the box", &box, 120, false, 120, 118},
        {"the next paragraph heads another column: no reach", &box, std::nullopt, false, 90, 90},
        {"the next paragraph draws its own box", nullptr, 120, false, 90, 90},
        {"carried to the next page", &box, 120, true, 90, 90},
    };
    for (const Case& c : cases) {
        ParagraphBoxCase paragraph{block.c_str()};
        paragraph.carried_to_next = c.carried_to_next;
        const std::vector<Primitive> primitives =
            paragraph_box_primitives(paragraph, nullptr, c.next, c.next_top);
        ASSERT_FALSE(primitives.empty()) << c.name;
        const auto* fill = std::get_if<RectPrimitive>(&primitives.front().kind);
        ASSERT_TRUE(fill) << c.name;
        EXPECT_DOUBLE_EQ(fill->y.to_double() + fill->h.to_double(), c.fill_bottom) << c.name;
        // Side rules are told apart as vertical lines (x1 equal to x2); exactly the left and right
        // sides must be drawn.
        int sides = 0;
        for (const Primitive& primitive : primitives)
            if (const auto* line = std::get_if<LinePrimitive>(&primitive.kind);
                line && line->x1 == line->x2) {
                ++sides;
                EXPECT_DOUBLE_EQ(line->y2.to_double(), c.side_bottom) << c.name;
            }
        EXPECT_EQ(sides, 2) << c.name;
    }
}

}  // namespace
}  // namespace docx_layout
