/*
 * Tests the painting of objects that sit within a line of text. Horizontal rules are looked up in
 * the paragraph's attrs by the item's doc range, sized against the content width, and drawn either
 * as one filled rect or as four outline lines. The returned outcome tells the line painter where
 * its pen goes and whether to drop the item. Inline pictures are placed from the line's top,
 * height and baseline, return how far the pen moves, and can be replaced by shape primitives built
 * from an inline shape.
 */
#include "docx_layout/display_build/inline_objects.hpp"

#include <gtest/gtest.h>

#include "furniture_support.hpp"

namespace docx_layout {
namespace {

using furniture_test::primitives_json;
using furniture_test::read_wire;

// A rule at 5..6, centred and shaded unless the fields say otherwise.
std::string inline_rule(std::string_view width, std::string_view height = "2",
                        std::string_view alignment = "center", bool no_shade = false) {
    // pmStart 5 and pmEnd 6 are fixed so the rule matches a request whose doc range is exactly 5
    // to 6. The width argument is spliced in as a raw JSON field.
    return std::string(R"({"height":)") + std::string(height) + R"(,"alignment":")" +
           std::string(alignment) + R"(","noShade":)" + (no_shade ? "true" : "false") +
           R"(,"color":"#808080","pmStart":5,"pmEnd":6,)" + std::string(width) + "}";
}

ParagraphBlockIn inline_ruled_paragraph(std::string_view rule) {
    return read_wire<ParagraphBlockIn>(
        R"({"id":3,"attrs":{"horizontalRules":[)" + std::string(rule) + "]}}", PARAGRAPH_BLOCK_IN);
}

// Every request uses a line starting at 50, 400 px of content, a baseline at 100 and the pen at
// 70. A 50% rule is 200 px, centred at 50 + (400 - 200) / 2 = 150. A 600 px rule is cut to 400,
// and a right-aligned 100 px rule starts at 50 + 400 - 100 = 350. Alone on its line, the pen moves
// to the rule's left edge.
TEST(HorizontalRules, WidthPlaceAndOutline) {
    const BlockIdentity identity{.block_id = DisplayNumber(3)};
    struct Case {
        std::string rule;
        bool alone;
        double pen_after;  // where the item's own text starts
        const char* expected;
    } cases[] = {
        // Half the content width, centred on a line of its own.
        {inline_rule(R"("widthPercent":50)", "10.5333333333333333", "center", true), true, 150,
         R"({"kind":"rect","x":150,"y":90,"w":200,"h":10,"fill":"#808080","docStart":5,"docEnd":6,"blockId":3})"
         "\n"},
        // Never wider than the content; "left" and "right" on their edges.
        {inline_rule(R"("width":600)", "2", "right", true), true, 50,
         R"({"kind":"rect","x":50,"y":98.533,"w":400,"h":1.467,"fill":"#808080","docStart":5,"docEnd":6,"blockId":3})"
         "\n"},
        {inline_rule(R"("width":100)", "2", "right", true), true, 350,
         R"({"kind":"rect","x":350,"y":98.533,"w":100,"h":1.467,"fill":"#808080","docStart":5,"docEnd":6,"blockId":3})"
         "\n"},
        // Shaded: four black lines round a box 1.467 high whose top is the
        // full height above the baseline; beside text, at the pen.
        {inline_rule(R"("width":100)"), false, 70,
         R"({"kind":"line","x1":71,"y1":98,"x2":171,"y2":98,"strokeWidth":1,"color":"#000000","docStart":5,"docEnd":6,"blockId":3})"
         "\n"
         R"({"kind":"line","x1":71,"y1":99.467,"x2":171,"y2":99.467,"strokeWidth":1,"color":"#000000","docStart":5,"docEnd":6,"blockId":3})"
         "\n"
         R"({"kind":"line","x1":71,"y1":98,"x2":71,"y2":99.467,"strokeWidth":1,"color":"#000000","docStart":5,"docEnd":6,"blockId":3})"
         "\n"
         R"({"kind":"line","x1":171,"y1":98,"x2":171,"y2":99.467,"strokeWidth":1,"color":"#000000","docStart":5,"docEnd":6,"blockId":3})"
         "\n"},
    };
    // Without shading, the rect's bottom is the baseline, so its top is 100 minus its height: 100
    // - 1.467 = 98.533. Shaded beside text, the four lines start 1 px past the pen, and the pen
    // stays at 70.
    for (const auto& c : cases) {
        ParagraphBlockIn block = inline_ruled_paragraph(c.rule);
        std::vector<Primitive> primitives;
        HorizontalRuleOutcome outcome =
            paint_horizontal_rule(primitives, HorizontalRuleRequest{.block = block,
                                                                    .identity = identity,
                                                                    .doc_start = 5,
                                                                    .doc_end = 6,
                                                                    .alone_on_line = c.alone,
                                                                    .line_start_x = 50,
                                                                    .content_width = 400,
                                                                    .baseline = 100,
                                                                    .pen_x = 70});
        EXPECT_TRUE(outcome.matched) << c.rule;
        EXPECT_FALSE(outcome.skip_item) << c.rule;
        EXPECT_EQ(outcome.pen_x, c.pen_after) << c.rule;
        EXPECT_EQ(primitives_json(primitives), c.expected) << c.rule;
    }
}

// A rule is found only when both ends match, so a request ending at 7, or with no end, finds none.
TEST(HorizontalRules, OnlyTheRuleAtTheItemsRange) {
    ParagraphBlockIn block = inline_ruled_paragraph(inline_rule(R"("width":100)"));
    const BlockIdentity identity;
    auto request = [&](std::optional<std::int64_t> start, std::optional<std::int64_t> end,
                       bool hidden) {
        return HorizontalRuleRequest{.block = block,
                                     .identity = identity,
                                     .doc_start = start,
                                     .doc_end = end,
                                     .run_hidden = hidden,
                                     .content_width = 400,
                                     .pen_x = 70};
    };
    std::vector<Primitive> primitives;
    EXPECT_FALSE(paint_horizontal_rule(primitives, request(5, 7, false)).matched);
    EXPECT_FALSE(paint_horizontal_rule(primitives, request(5, std::nullopt, false)).matched);
    // A hidden run's rule is not drawn and its item takes no room.
    HorizontalRuleOutcome hidden = paint_horizontal_rule(primitives, request(5, 6, true));
    // A hidden run still matches so the caller drops its item, but nothing is painted.
    EXPECT_TRUE(hidden.matched && hidden.skip_item);
    EXPECT_TRUE(primitives.empty());

    // Beside text the fallback width for the 100 px rule at doc 5 is 102, and alone on a line it
    // is 0. Doc 6 gets no width because no rule starts there.
    EXPECT_EQ(horizontal_rule_fallback_width(block, 5, false, 400), 102);
    EXPECT_EQ(horizontal_rule_fallback_width(block, 5, true, 400), 0);
    EXPECT_EQ(horizontal_rule_fallback_width(block, 6, false, 400), std::nullopt);
}

// Paints one picture run with the pen at 20 on a 30 px line whose top is 100 and baseline 124, and
// reports how far the pen moved.
std::string inline_image(std::string_view run_json, bool only_piece,
                         std::optional<std::uint64_t> logical_order, double* advance = nullptr) {
    ImageRunIn run = read_wire<ImageRunIn>(run_json, IMAGE_RUN_IN);
    const BlockIdentity identity;
    const BuildContext context;
    std::vector<Primitive> primitives;
    double moved = paint_inline_image(primitives, InlineImageRequest{.run = run,
                                                                     .identity = identity,
                                                                     .context = context,
                                                                     .doc_start = 8,
                                                                     .doc_end = 9,
                                                                     .logical_order = logical_order,
                                                                     .bidi_level = 1,
                                                                     .only_piece = only_piece,
                                                                     .pen_x = 20,
                                                                     .line_top = 100,
                                                                     .line_height = 30,
                                                                     .baseline = 124});
    if (advance) *advance = moved;
    return primitives_json(primitives);
}

// Alone, the 10 px picture is centred at 100 + (30 - 10) / 2 = 110; beside text its bottom sits on
// the baseline at 124 - 10 = 114. Rotated bounds of 80 by 20 give y 124 - 20 = 104, an advance of
// 80, and a content frame at 20 + 10, 104 + 5, with -90deg written as 270. An empty alt and a zero
// crop are left out, and here bidiLevel appears only alongside a logical order.
TEST(InlineImages, PlacedInTheLineWithTheirMetadata) {
    struct Case {
        const char* run;
        bool only_piece;
        std::optional<std::uint64_t> logical_order;
        double advance;
        const char* expected;
    } cases[] = {
        // Alone on a 30 px line: centred in it; beside text: on the baseline.
        {R"({"src":"rId1","width":40,"height":10})", true, std::nullopt, 40,
         R"({"kind":"image","relId":"rId1","x":20,"y":110,"w":40,"h":10,"docStart":8,"docEnd":9,"flipH":false,"flipV":false})"},
        {R"({"src":"rId1","width":40,"height":10,"alt":"","cropLeft":0})", false, 4, 40,
         R"({"kind":"image","relId":"rId1","x":20,"y":114,"w":40,"h":10,"docStart":8,"docEnd":9,"logicalOrder":4,"bidiLevel":1,"flipH":false,"flipV":false})"},
        // Rotated bounds size the picture in the line and move the pen.
        {R"x({"src":"rId2","width":60,"height":10,"rotationBounds":{"width":80,"height":20,"offsetX":10,"offsetY":5},"transform":"rotate(-90deg)","opacity":0.5,"cropTop":0.25,"alt":"chart","decorative":true})x",
         false, std::nullopt, 80,
         R"({"kind":"image","relId":"rId2","x":20,"y":104,"w":80,"h":20,"rotationDeg":270,"opacity":0.5,"decorative":true,"crop":{"top":0.25,"right":0,"bottom":0,"left":0},"altText":"chart","docStart":8,"docEnd":9,"flipH":false,"flipV":false,"contentFrame":{"x":30,"y":109,"w":60,"h":10}})"},
        // A block picture and one wrapped top and bottom leave the pen.
        {R"({"src":"rId1","width":40,"height":10,"displayMode":"block","rotationDeg":0})", false,
         std::nullopt, 0,
         R"({"kind":"image","relId":"rId1","x":20,"y":114,"w":40,"h":10,"docStart":8,"docEnd":9,"flipH":false,"flipV":false})"},
        {R"({"src":"rId1","width":40,"height":10,"wrapType":"topAndBottom","inlineShape":{"id":1,"width":"wide"}})",
         false, std::nullopt, 0,
         R"({"kind":"image","relId":"rId1","x":20,"y":114,"w":40,"h":10,"docStart":8,"docEnd":9,"flipH":false,"flipV":false})"},
    };
    for (const auto& c : cases) {
        double advance = -1;
        EXPECT_EQ(inline_image(c.run, c.only_piece, c.logical_order, &advance),
                  std::string(c.expected) + "\n")
            << c.run;
        // Block pictures and topAndBottom-wrapped ones return 0, so the following text starts
        // where they did.
        EXPECT_EQ(advance, c.advance) << c.run;
    }
}

// Alt text of 3000 characters keeps only its first 2048.
TEST(InlineImages, LongAltTextIsCut) {
    std::string alt(3000, 'a');
    std::string json = inline_image(R"({"src":"r","width":1,"height":1,"alt":")" + alt + "\"}",
                                    false, std::nullopt);
    EXPECT_NE(json.find("\"altText\":\"" + std::string(2048, 'a') + "\""), std::string::npos);
    EXPECT_EQ(json.find(std::string(2049, 'a')), std::string::npos);
}

// With this inline shape the run paints shapes instead of the picture. The parent takes the run's
// box at 20,114 with its fill, and the child starts at the same origin with its own size and its
// relativeHeight as logical order. The run's href, revision and bidi level are copied onto both.
TEST(InlineImages, AShapeInThePicturesPlace) {
    EXPECT_EQ(
        inline_image(
            R"({"src":"rId1","width":40,"height":10,"hlinkHref":"https://x","isDeletion":true,"changeRevisionId":3,
                "inlineShape":{"id":"sh","fill":{"color":"red"},
                               "children":[{"id":"m","width":5,"height":5,"relativeHeight":2}]}})",
            false, 6),
        R"({"kind":"shape","x":20,"y":114,"w":40,"h":10,"geometryPath":[],"fill":"red","decorative":true,"docStart":8,"docEnd":9,"blockKey":"sh","revision":{"author":"","date":"","revisionId":"3","kind":"del"},"href":"https://x","logicalOrder":6,"bidiLevel":1,"fillPaint":{"color":"red"},"inlineShapeAtom":true})"
        "\n"
        R"({"kind":"shape","x":20,"y":114,"w":5,"h":5,"geometryPath":[],"decorative":true,"blockKey":"m","revision":{"author":"","date":"","revisionId":"3","kind":"del"},"href":"https://x","logicalOrder":2,"bidiLevel":1,"inlineShapeAtom":true})"
        "\n");
}

}  // namespace
}  // namespace docx_layout
