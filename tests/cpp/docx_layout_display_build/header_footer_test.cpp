// Header and footer regions through the build input: the variant a page
// shows, the region's place and the story laid out from its distance, with
// text boxes floating or flowing.

#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "display_build_fixture.hpp"
#include "furniture_support.hpp"

namespace {

using namespace docx_layout;
using namespace docx_layout::display_build_fixture;

// One page (letter, 96 px margins) with the given page fields and header
// and footer record.
DisplayPage one_page(std::string_view page_fields, std::string_view headers_footers) {
    // The page fields are spliced into the page object after the margins, so a case can add a
    // number, a section index or replacement margins.
    const DisplayList list = build(fmt::format(
        R"({{"layout": {{"pages": [{{"size": {{"w": 816, "h": 1056}},
            "margins": {{"top": 96, "right": 96, "bottom": 96, "left": 96}} {}}}]}},
            "headersFooters": {}}})",
        page_fields, headers_footers));
    // An empty page is returned when the build produced none, so the callers' ASSERT_TRUE checks
    // on the header or footer fail cleanly.
    return list.pages.empty() ? DisplayPage{} : list.pages[0];
}

// Writes one variant record; `extra` must begin with a comma when it is not empty.
std::string variant(std::string_view kind, std::string_view type, std::string_view id,
                    std::string_view extra = "") {
    return fmt::format(R"({{"kind": "{}", "type": "{}", "rId": "{}" {}}})", kind, type, id, extra);
}

// Writes the chosen header and footer rIds as "header/footer", with "-" for a region the page does
// not show.
std::string chosen(const DisplayPage& page) {
    return (page.header ? page.header->r_id : "-") + "/" + (page.footer ? page.footer->r_id : "-");
}

TEST(HeaderFooterRegions, VariantChosenForThePage) {
    const std::string defaults = variant("header", "default", "hd") + "," +
                                 variant("footer", "default", "fd");
    struct Case {
        const char* page;
        std::string record;
        const char* expected;
    };
    // With titlePg set, page number 1 or 0 shows nothing, because there is no "first" variant.
    // Section page index 1 marks a later page, so the defaults serve. Even page 4 uses an even
    // header when one exists, and the default otherwise. A parity filler page shows neither header
    // nor footer.
    const Case cases[] = {
        {R"(, "number": 1)", R"({"titlePg": true, "variants": [)" + defaults + "]}", "-/-"},
        {R"(, "number": 0)", R"({"titlePg": true, "variants": [)" + defaults + "]}", "-/-"},
        {R"(, "number": 1, "sectionPageIndex": 1)",
         R"({"titlePg": true, "variants": [)" + defaults + "]}", "hd/fd"},
        {R"(, "number": 4)", R"({"evenAndOddHeaders": true, "variants": [)" + defaults + "]}",
         "hd/fd"},
        {R"(, "number": 4)",
         R"({"evenAndOddHeaders": true, "variants": [)" + defaults + "," +
             variant("header", "even", "he") + "]}",
         "he/fd"},
        // A reference naming no fitting variant falls back to the type search.
        {R"(, "number": 3, "headerFooterRefs": {"headerDefault": "nope", "footerDefault": "fx"})",
         R"({"variants": [)" + defaults + "," + variant("footer", "first", "fx") + "]}", "hd/fx"},
        // Of two fitting variants the later wins; one of a section never serves a page without.
        {R"(, "number": 3)",
         R"({"variants": [)" + defaults + "," + variant("header", "default", "h2") + "," +
             variant("footer", "default", "f2", R"(, "sectionIndex": 0)") + "]}",
         "h2/fd"},
        {R"(, "number": 3, "parityFiller": true)", R"({"variants": [)" + defaults + "]}", "-/-"},
    };
    // The record is streamed on failure, since it is what differs between cases.
    for (const Case& c : cases) EXPECT_EQ(chosen(one_page(c.page, c.record)), c.expected) << c.record;
}

// The id doubles as the image src. The width is fixed at 10 and only the height varies.
std::string image_block(std::string_view id, double height) {
    return fmt::format(
        R"({{"block": {{"kind": "image", "id": "{}", "src": "{}"}}, "measure": {{"kind": "image", "width": 10, "height": {}}}}})",
        id, id, height);
}

// The footer flows 10 px of content. The picture's bottom, 998 + 10 = 1008, meets the region's
// bottom, 984 + 24 = 1008.
TEST(HeaderFooterRegions, PlacedByTheirDistances) {
    const DisplayPage footer = one_page(
        "", "{\"variants\": [" +
                variant("footer", "default", "f", R"(, "flowHeight": 10, "measured": [)" +
                                                       image_block("pic", 10) + "]") +
                "]}");
    ASSERT_TRUE(footer.footer);
    EXPECT_EQ(footer.footer->y, DisplayNumber(984));
    EXPECT_EQ(footer.footer->height, DisplayNumber(24));
    ASSERT_EQ(footer.footer->primitives.size(), 1u);
    const auto& picture = std::get<ImagePrimitive>(footer.footer->primitives[0].kind);
    EXPECT_EQ(picture.y, DisplayNumber(998));
    // The picture starts at the 96 px left margin.
    EXPECT_EQ(picture.x, DisplayNumber(96));

    // The margins replace the page's own and add a header distance of 30, with the story's visual
    // top 12 px above it.
    const DisplayPage header = one_page(
        R"(, "margins": {"top": 96, "left": 96, "right": 96, "bottom": 96, "header": 30})",
        "{\"variants\": [" +
            variant("header", "default", "h",
                    R"(, "visualTop": -12, "measured": [)" + image_block("a", 20) + "," +
                        image_block("b", 10) + "]") +
            "]}");
    ASSERT_TRUE(header.header);
    EXPECT_EQ(header.header->y, DisplayNumber(18));  // 30 - 12
    // The region runs from 18 down to the second image's bottom at 50 + 10 = 60, so it is 42 tall.
    EXPECT_EQ(header.header->height, DisplayNumber(42));
    ASSERT_EQ(header.header->primitives.size(), 2u);
    // The first image starts at the distance 30, so the second follows it at 30 + 20.
    EXPECT_EQ(std::get<ImagePrimitive>(header.header->primitives[1].kind).y, DisplayNumber(50));
}

TEST(HeaderFooterRegions, TextBoxesSitAtTheirFlowPosition) {
    const auto box = [](std::string_view id, std::string_view fields) {
        return fmt::format(
            R"({{"block": {{"kind": "textBox", "id": "{}", "fillColor": "#fff" {}}},
                "measure": {{"kind": "textBox", "width": 50, "height": 20}}}})",
            id, fields);
    };
    // The three boxes are 50 wide and 20 tall. The page-anchored one is offset 95250 EMU, which is
    // 10 px at 9525 EMU per pixel, and is aligned right: 816 - 50 = 766.
    const DisplayPage page = one_page(
        "", "{\"headerDistance\": 40, \"variants\": [" +
                variant("header", "default", "h",
                        R"(, "measured": [)" + box("flow", "") + "," +
                            box("float", R"(, "wrapType": "square")") + "," +
                            box("page", R"(, "wrapType": "square", "position": {"vertical":
                                {"relativeTo": "page", "posOffset": 95250}, "horizontal":
                                {"relativeTo": "page", "align": "right"}})") +
                            "]") +
                "]}");
    ASSERT_TRUE(page.header);
    std::vector<std::string> boxes;
    for (const Primitive& p : page.header->primitives) {
        const auto& rect = std::get<RectPrimitive>(p.kind);
        // Each rect is written as its block key and position, so the comparison shows which box
        // landed where.
        boxes.push_back(fmt::format("{} {},{}", *rect.metadata.block_key, rect.x.to_double(),
                                    rect.y.to_double()));
    }
    // Flowing at the distance, the floating one below it without moving the
    // cursor on, and one anchored to the page 10 px from its top.
    EXPECT_EQ(boxes, (std::vector<std::string>{"flow 96,40", "float 96,60", "page 766,10"}));
}

TEST(HeaderFooterRegions, ParagraphSpacingCollapses) {
    const auto paragraph = [](std::string_view text, std::string_view spacing, double total) {
        return fmt::format(
            R"({{"block": {{"kind": "paragraph", "id": "{0}", "attrs": {{"spacing": {{{1}}}}},
                "runs": [{{"kind": "text", "text": "{0}"}}]}},
                "measure": {{"kind": "paragraph", "totalHeight": {2}, "lines": [{{"headRun": 0,
                "headChar": 0, "tailRun": 0, "tailChar": 1, "width": 8, "ascent": 15,
                "descent": 5, "lineHeight": 20}}]}}}})",
            text, spacing, total);
    };
    // Paragraph A asks for 12 after it and B asks for 6 before. Each total height is one 20 px
    // line plus its own spacing.
    const DisplayPage page = one_page(
        "", "{\"headerDistance\": 40, \"variants\": [" +
                variant("header", "default", "h",
                        R"(, "measured": [)" + paragraph("A", R"("after": 12)", 32) + "," +
                            paragraph("B", R"("before": 6)", 26) + "]") +
                "]}");
    ASSERT_TRUE(page.header);
    std::vector<double> baselines;
    for (const Primitive& p : page.header->primitives)
        if (const auto* text = std::get_if<TextRunPrimitive>(&p.kind))
            baselines.push_back(text->baseline_y.to_double());
    // Only text runs are collected, one baseline per paragraph.
    ASSERT_EQ(baselines.size(), 2u);
    // The gap is the larger of 12 after and 6 before, not their sum.
    EXPECT_NEAR(baselines[1] - baselines[0], 20 + 12, 0.001);
}

}  // namespace
