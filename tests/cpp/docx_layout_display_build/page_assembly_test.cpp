// The page spine: page records from the laid-out pages, the options read for
// page borders, the block index, the behind-the-text order, image fragments
// and the column bounds and separator lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "display_build_fixture.hpp"
#include "docx_layout/display_build/block_index.hpp"
#include "docx_layout/display_build/page_columns.hpp"
#include "docx_layout/display_build/page_fragments.hpp"
#include "docx_layout/pagination/layout_document.hpp"

namespace {

using namespace docx_layout;
using namespace docx_layout::display_build_fixture;

// Rounds each value through round3_number so expected bounds carry the same integer or decimal
// DisplayNumber kind as built ones; see DisplayRounding below.
DisplayBounds bounds(double x, double y, double w, double h) {
    return {round3_number(x), round3_number(y), round3_number(w), round3_number(h)};
}

// An empty measured list still lays out one page with letter defaults: content 624 = 816 − 2 × 96
// and 864 = 1056 − 2 × 96, and the single column equals the content bounds.
TEST(DisplayPages, EmptyEnvelopeThroughLayoutGivesOneLetterPage) {
    auto input = Input::deserialize(R"({"measured": []})");
    ASSERT_TRUE(input);
    auto laid = layout_document(std::move(*input));
    ASSERT_TRUE(laid);
    ASSERT_EQ(laid->display_list.pages.size(), 1u);
    const DisplayPage& page = laid->display_list.pages[0];
    EXPECT_EQ(page.width, DisplayNumber(816));
    EXPECT_EQ(page.height, DisplayNumber(1056));
    ASSERT_TRUE(page.content_bounds);
    EXPECT_EQ(*page.content_bounds, bounds(96, 96, 624, 864));
    ASSERT_EQ(page.column_bounds.size(), 1u);
    EXPECT_EQ(page.column_bounds[0], *page.content_bounds);
}

// The layout options' page borders reach every page the layout call builds;
// options without them build the same pages as before, with none.
TEST(DisplayPages, LayoutOptionsPageBordersReachThePages) {
    // Two empty paragraphs split by a page break give two pages, so the borders are checked on
    // more than the first page.
    const std::string line = R"({"block":{"kind":"paragraph","id":1,"runs":[]},)"
                             R"("measure":{"kind":"paragraph","lines":[],"totalHeight":10}})";
    const std::string page_break =
        R"({"block":{"kind":"pageBreak","id":2},"measure":{"kind":"pageBreak"}})";
    // EXPECT_ is used because gtest's ASSERT_ macros only work in functions returning void, and
    // this lambda returns a display list.
    const auto laid_out = [&](std::string_view options) {
        auto input = Input::deserialize(fmt::format(R"({{"measured":[{},{},{}],"options":{}}})",
                                                    line, page_break, line, options));
        EXPECT_TRUE(input);
        auto laid = layout_document(std::move(*input));
        EXPECT_TRUE(laid);
        return std::move(laid->display_list);
    };
    // Space 24 from the page edge lands at 32 px (24 × 96/72) and size 12 at width 2. The bare
    // FF0000 colour gains a '#'.
    const DisplayList bordered = laid_out(
        R"({"pageBorders":{"offsetFrom":"page","top":{"style":"single","size":12,"space":24,)"
        R"("color":"FF0000"},"left":{"style":"single","size":12,"space":24}}})");
    ASSERT_EQ(bordered.pages.size(), 2u);
    for (const DisplayPage& page : bordered.pages) {
        ASSERT_EQ(page.page_borders.size(), 1u);
        const PageBorderPrimitive& border = page.page_borders[0];
        EXPECT_EQ(border.x, DisplayNumber(32));
        EXPECT_EQ(border.y, DisplayNumber(32));
        ASSERT_TRUE(border.top);
        EXPECT_EQ(border.top->color, "#FF0000");
        EXPECT_EQ(border.top->width, DisplayNumber(2));
    }
    const DisplayList plain = laid_out("{}");
    EXPECT_TRUE(plain.pages[0].page_borders.empty());
    // An explicit null pageBorders builds the same list as options without the key.
    EXPECT_EQ(plain, laid_out(R"({"pageBorders":null})"));
    // A value that does not read as page borders draws none and fails nothing.
    EXPECT_EQ(plain, laid_out(R"({"pageBorders":7})"));
}

// The first page's margins exceed both sides: 50 + 60 = 110 > 100.5 and 150 + 70 = 220 > 200, so
// content keeps the left and top margins as its corner with zero size. The second page's width
// 0.12345 rounds to 0.123, and without a sectionId it has none.
TEST(DisplayPages, FieldsComeFromTheirPage) {
    const DisplayList list = build(R"({"contractVersion": 3, "layout": {"pages": [
        {"number": 5, "size": {"w": 100.5, "h": 200},
         "margins": {"top": 150, "right": 60, "bottom": 70, "left": 50},
         "sectionId": "s1", "sectionIndex": 2, "sectionPageIndex": 0,
         "sectionPageNumber": 4, "pageLabel": "iv", "background": "#ffeeee"},
        {"number": 5, "size": {"w": 0.12345, "h": 10}}]}})");
    EXPECT_EQ(list.contract_version, 3u);
    ASSERT_EQ(list.pages.size(), 2u);
    const DisplayPage& first = list.pages[0];
    EXPECT_EQ(first.page_index, 0u);
    EXPECT_EQ(first.width, DisplayNumber(100.5));
    // Margins wider than the page leave an empty content area, never a negative one.
    EXPECT_EQ(*first.content_bounds, bounds(50, 150, 0, 0));
    EXPECT_EQ(first.section_id, "s1");
    EXPECT_EQ(first.section_index, 2u);
    EXPECT_EQ(first.section_page_index, 0u);
    EXPECT_EQ(first.section_page_number, 4u);
    EXPECT_EQ(first.page_label, "iv");
    EXPECT_EQ(first.background, "#ffeeee");
    // Indexes count the list, whatever numbers the pages carry.
    EXPECT_EQ(list.pages[1].page_index, 1u);
    EXPECT_EQ(list.pages[1].width, DisplayNumber(0.123));
    EXPECT_FALSE(list.pages[1].section_id);

    // An empty page list builds no pages yet still carries the contract version.
    const DisplayList none = build(R"({"contractVersion": 1, "layout": {"pages": []}})");
    EXPECT_TRUE(none.pages.empty());
    EXPECT_EQ(none.contract_version, 1u);
}

// render_options_page_borders answers non-null for an object with a non-null pageBorders, or a
// bare array whose elements are all objects. Strings, numbers, null, an empty array, an object
// without the key and an array holding a non-object give null.
TEST(DisplayPages, OptionsNamePageBordersOnlyWhenWellFormed) {
    struct Case {
        const char* options;
        bool borders;
    };
    const Case cases[] = {
        {R"("x")", false},
        {"null", false},
        {"12", false},
        {"{}", false},
        {R"({"pageBorders": null})", false},
        {R"({"other": 1, "pageBorders": {"display": "allPages"}})", true},
        {"[]", false},
        {R"([{"display": "allPages"}])", true},
        {R"([{"display": "allPages"}, 1])", false},
    };
    for (const Case& c : cases) {
        // Each options text must parse, so a failing case points at the border reading rather than
        // the JSON.
        auto options = platform::json::parse_value(c.options);
        ASSERT_TRUE(options) << c.options;
        EXPECT_EQ(render_options_page_borders(*options) != nullptr, c.borders) << c.options;
    }
}

// round3_number keeps three decimals. Whole results become integers, unsigned when not negative
// and signed when negative; −0.0, −0.0001 and NaN all become unsigned 0. 2.0005 comes out as
// 2.001, and 9e15 stays a double.
TEST(DisplayRounding, ThreeDecimalsAndIntegerKinds) {
    EXPECT_EQ(round3_number(0.12345), DisplayNumber(0.123));
    EXPECT_EQ(round3_number(1.0), DisplayNumber(std::uint64_t{1}));
    EXPECT_EQ(round3_number(-2.0), DisplayNumber(std::int64_t{-2}));
    EXPECT_EQ(round3_number(-0.0), DisplayNumber(std::uint64_t{0}));
    EXPECT_EQ(round3_number(-0.0001), DisplayNumber(std::uint64_t{0}));
    EXPECT_EQ(round3_number(std::nan("")), DisplayNumber(std::uint64_t{0}));
    EXPECT_EQ(round3_number(2.0005), DisplayNumber(2.001));
    EXPECT_EQ(round3_number(9e15), DisplayNumber(9e15));
}

// The numeric 7 and the string "7" both find the first block, so ids compare by their written text
// and the earlier of two equal ids wins. 2.5 is found as written. The page break id "br" and a
// boolean find nothing, and src would throw on a non-image block, so "none" here means not found.
TEST(BlockIndex, FirstOfEqualIdTextsAndNumbersAsWritten) {
    const DisplayBuildInput input = read_input(R"({"layout": {"pages": []}, "measured": [
        {"block": {"kind": "image", "id": 7, "src": "first"}, "measure": {"kind": "image"}},
        {"block": {"kind": "image", "id": "7", "src": "second"}, "measure": {"kind": "image"}},
        {"block": {"kind": "image", "id": 2.5, "src": "float"}, "measure": {"kind": "image"}},
        {"block": {"kind": "pageBreak", "id": "br"}, "measure": {"kind": "pageBreak"}}]})");
    const BlockIndex index(input.measured);
    const auto src = [&](const platform::json::Value& id) -> std::string {
        const MeasuredBlockIn* found = index.find(id);
        if (!found) return "none";
        return std::get<ImageBlockIn>(found->block.kind).src;
    };
    EXPECT_EQ(src(platform::json::Value(std::uint64_t{7})), "first");
    EXPECT_EQ(src(platform::json::Value("7")), "first");
    EXPECT_EQ(src(platform::json::Value(2.5)), "float");
    EXPECT_EQ(src(platform::json::Value("br")), "none");
    EXPECT_EQ(src(platform::json::Value(true)), "none");
}

// Only runs wrapped "behind" are gathered; "square" is left out. Order is by relativeHeight
// ascending, and among equal heights the run with pmStart 9 comes before the one with none. Each
// item takes its fragment's y, 40.
TEST(PageFragments, BehindItemsSortByZOrderThenPosition) {
    const DisplayBuildInput input = read_input(R"({"layout": {"pages": [{"fragments": [
        {"kind": "paragraph", "blockId": "p", "y": 40}]}]}, "measured": [
        {"block": {"kind": "paragraph", "id": "p", "runs": [
            {"kind": "image", "src": "five", "wrapType": "behind", "pmStart": 1,
             "position": {"relativeHeight": 5}},
            {"kind": "image", "src": "unplaced", "wrapType": "behind",
             "position": {"relativeHeight": 2}},
            {"kind": "image", "src": "square", "wrapType": "square", "pmStart": 0},
            {"kind": "image", "src": "two", "wrapType": "behind", "pmStart": 9,
             "position": {"relativeHeight": 2}}]},
         "measure": {"kind": "paragraph"}}]})");
    const BlockIndex index(input.measured);
    std::vector<std::string> order;
    for (const BehindItem& item : behind_document_items(input.layout.pages[0], index)) {
        ASSERT_TRUE(item.run);
        EXPECT_EQ(item.y, 40);
        order.push_back(item.run->src);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"two", "unplaced", "five"}));
}

// A paragraph begins where the block above it in its column ends, or at the
// top of the page's text: a picture placed against it stands there, above
// the paragraph's space before, behind the text or in front of it. Boxes
// placed by their anchors are not blocks of the flow.
TEST(PageFragments, PicturesAgainstTheirParagraphStandAboveItsSpaceBefore) {
    // Each picture is 40 by 20 and anchored vertically to its paragraph with offset 0, so its y is
    // the paragraph's top as this code works it out.
    const auto picture = [](const char* src, const char* wrap) {
        return fmt::format(R"({{"kind": "image", "src": "{}", "wrapType": "{}", "width": 40,
            "height": 20, "position": {{"vertical": {{"relativeTo": "paragraph",
            "posOffset": 0}}}}}})",
                           src, wrap);
    };
    // Worked numbers: "first" ends at 96 + 15.5 = 111.5. The floating text box at 150 is not in
    // the flow, so "spaced" (same column, x 96) begins at 111.5 despite its text at 202.167.
    // "column", alone at x 420, begins at the page's text top, 96.
    const std::string text = fmt::format(
        R"({{"layout": {{"pages": [{{"size": {{"w": 816, "h": 1056}},
            "margins": {{"top": 96, "right": 96, "bottom": 96, "left": 96}}, "fragments": [
        {{"kind": "paragraph", "blockId": "first", "x": 96, "y": 96, "width": 300,
          "height": 15.5, "toLine": 0}},
        {{"kind": "textBox", "blockId": "box", "x": 96, "y": 150, "width": 300,
          "height": 20, "isFloating": true}},
        {{"kind": "paragraph", "blockId": "spaced", "x": 96, "y": 202.167, "width": 300,
          "height": 15.5}},
        {{"kind": "paragraph", "blockId": "column", "x": 420, "y": 186.667, "width": 300,
          "height": 15.5}}]}}]}},
        "measured": [
        {{"block": {{"kind": "paragraph", "id": "first", "runs": []}},
          "measure": {{"kind": "paragraph"}}}},
        {{"block": {{"kind": "paragraph", "id": "spaced", "runs": [{}, {}]}},
          "measure": {{"kind": "paragraph"}}}},
        {{"block": {{"kind": "paragraph", "id": "column", "runs": [{}]}},
          "measure": {{"kind": "paragraph"}}}}]}})",
        picture("front", "inFront"), picture("behind", "behind"), picture("top", "inFront"));
    const DisplayList list = build(text);
    ASSERT_EQ(list.pages.size(), 1u);
    std::vector<std::pair<std::string, double>> found;
    for (const Primitive& primitive : list.pages[0].primitives)
        if (const auto* image = std::get_if<ImagePrimitive>(&primitive.kind))
            found.emplace_back(image->rel_id, image->y.to_double());
    // The behind picture comes before the in-front one from the same paragraph, though its run is
    // listed second.
    EXPECT_EQ(found, (std::vector<std::pair<std::string, double>>{
                         {"behind", 111.5}, {"front", 111.5}, {"top", 96}}));
}

// A paragraph begins where the space after of the block above it ends: a
// picture placed against it stands there, but never below the paragraph's
// first line (where contextual spacing took that space away). The space
// after counts only once its paragraph's last line is placed, and only as a
// length; a table keeps none.
TEST(PageFragments, TheParagraphTopIsBelowTheSpaceAfterOfTheBlockAbove) {
    struct Case {
        const char* above;  // the fragment above, its block "first"
        const char* after;  // the block's spacing
        double y;           // the anchored paragraph's first line
        double top;
    };
    constexpr const char* PARAGRAPH = R"("kind": "paragraph", "toLine": 1)";
    // Worked numbers with "first" ending at 111.5: after 13.333 gives a top of 124.833, equal to
    // the first line in case one and above a far lower line in case two. After 40 would reach
    // 151.5, past the line at 111.5, so the top is clamped there. Negative space, a paragraph
    // carried to the next page and a table each add nothing, giving 111.5.
    const Case cases[] = {
        {PARAGRAPH, R"("after": 13.333)", 124.833, 124.833},
        {PARAGRAPH, R"("after": 13.333, "before": 0)", 202.167, 124.833},
        {PARAGRAPH, R"("after": 40)", 111.5, 111.5},
        {PARAGRAPH, R"("after": -20)", 150, 111.5},
        {R"("kind": "paragraph", "toLine": 1, "carriedToNext": true)", R"("after": 13.333)", 150,
         111.5},
        {R"("kind": "table")", R"("after": 13.333)", 150, 111.5},
    };
    for (const Case& c : cases) {
        // Arguments fill in order: the upper fragment's kind fields, the anchored paragraph's y,
        // then the upper block's spacing.
        const std::string text = fmt::format(
            R"({{"layout": {{"pages": [{{"size": {{"w": 816, "h": 1056}},
            "margins": {{"top": 96, "right": 96, "bottom": 96, "left": 96}}, "fragments": [
        {{{}, "blockId": "first", "x": 96, "y": 96, "width": 300, "height": 15.5}},
        {{"kind": "paragraph", "blockId": "anchor", "x": 96, "y": {}, "width": 300,
          "height": 15.5}}]}}]}},
        "measured": [
        {{"block": {{"kind": "paragraph", "id": "first", "runs": [],
                     "attrs": {{"spacing": {{{}}}}}}}, "measure": {{"kind": "paragraph"}}}},
        {{"block": {{"kind": "paragraph", "id": "anchor", "runs": [{{"kind": "image",
            "src": "p", "wrapType": "inFront", "width": 40, "height": 20, "position":
            {{"vertical": {{"relativeTo": "paragraph", "posOffset": 0}}}}}}]}},
          "measure": {{"kind": "paragraph"}}}}]}})",
            c.above, c.y, c.after);
        const DisplayList list = build(text);
        ASSERT_EQ(list.pages.size(), 1u);
        std::vector<double> found;
        for (const Primitive& primitive : list.pages[0].primitives)
            if (const auto* image = std::get_if<ImagePrimitive>(&primitive.kind))
                found.push_back(image->y.to_double());
        // Each case must paint exactly one image, the anchored picture.
        EXPECT_EQ(found, std::vector<double>{c.top}) << c.above << " " << c.after;
    }
}

// A fragment whose block is missing still paints: empty relId, docStart from the fragment's
// pmStart and the id's text under blockKey. With the block found, relId, opacity, alt text and doc
// range come from the block, its numeric id goes under blockId, and both flips are written false.
TEST(PageFragments, ImageFragmentWithoutBlockStillPaintsItsBox) {
    const DisplayList list = build(R"({"layout": {"pages": [{"fragments": [
        {"kind": "image", "blockId": "missing", "x": 10.5, "y": 20, "width": 30, "height": 40,
         "pmStart": 3},
        {"kind": "image", "blockId": 4, "x": 0, "y": 0, "width": 1, "height": 1}]}]},
        "measured": [{"block": {"kind": "image", "id": 4, "src": "rId4", "alt": "a cat",
                                "opacity": 0.25, "decorative": true, "pmStart": 8, "pmEnd": 9},
                      "measure": {"kind": "image"}}]})");
    ASSERT_EQ(list.pages[0].primitives.size(), 2u);
    EXPECT_EQ(written(list.pages[0].primitives[0]),
              R"({"kind":"image","relId":"","x":10.5,"y":20,"w":30,"h":40,)"
              R"("docStart":3,"blockKey":"missing"})");
    EXPECT_EQ(written(list.pages[0].primitives[1]),
              R"({"kind":"image","relId":"rId4","x":0,"y":0,"w":1,"h":1,"opacity":0.25,)"
              R"("decorative":true,"altText":"a cat","docStart":8,"docEnd":9,"blockId":4,)"
              R"("flipH":false,"flipV":false})");
}

// A page of 816 px with 96 px margins: 624 px of content.
PageIn columns_page(std::string_view columns) {
    // Returns the first page as read, or a default PageIn when reading yields no pages.
    const DisplayBuildInput input = read_input(fmt::format(
        R"({{"layout": {{"pages": [{{"size": {{"w": 816, "h": 1056}},
            "margins": {{"top": 96, "right": 96, "bottom": 96, "left": 96}},
            "columns": {}}}]}}}})",
        columns));
    return input.layout.pages.empty() ? PageIn{} : input.layout.pages[0];
}

// Collects each separator's x1; every pushed primitive is read as a line, so any other kind
// throws.
std::vector<double> separator_xs(const PageIn& page) {
    std::vector<Primitive> primitives;
    push_column_separators(primitives, page);
    std::vector<double> xs;
    for (const Primitive& p : primitives)
        xs.push_back(std::get<LinePrimitive>(p.kind).x1.to_double());
    return xs;
}

// Worked numbers: (624 − 2 × 48) / 3 = 176 per column, at 96, 96 + 176 + 48 = 320 and 544. Each
// separator sits mid-gap, 96 + 176 + 24 = 296 and 520, running from the content top 96 to its
// bottom 960. Three columns give two lines.
TEST(PageColumns, EqualColumnsAndTheirSeparators) {
    const PageIn page = columns_page(R"({"count": 3, "gap": 48, "separator": true})");
    EXPECT_EQ(page_column_bounds(page),
              (std::vector<DisplayBounds>{bounds(96, 96, 176, 864), bounds(320, 96, 176, 864),
                                          bounds(544, 96, 176, 864)}));
    std::vector<Primitive> primitives;
    push_column_separators(primitives, page);
    ASSERT_EQ(primitives.size(), 2u);
    EXPECT_EQ(written(primitives[0]),
              R"({"kind":"line","x1":296,"y1":96,"x2":296,"y2":960,"strokeWidth":0.5,)"
              R"("color":"#000000","role":"separator","borderStyle":"solid"})");
    EXPECT_EQ(separator_xs(page), (std::vector<double>{296, 520}));
}

// Bounds stop at 45 columns while lines follow the count, 99 for 100 columns. A count of
// 4294967295 yields exactly MAX_COLUMN_SEPARATORS lines. Counts 0 and 1 both give one full-width
// column and no lines.
TEST(PageColumns, CountsAreCappedForBoundsAndLines) {
    const PageIn hundred = columns_page(R"({"count": 100, "gap": 1, "separator": true})");
    EXPECT_EQ(page_column_bounds(hundred).size(), 45u);
    EXPECT_EQ(separator_xs(hundred).size(), 99u);
    // A count in the billions must neither allocate nor loop that many lines.
    const PageIn huge = columns_page(R"({"count": 4294967295, "gap": 0, "separator": true})");
    EXPECT_EQ(page_column_bounds(huge).size(), 45u);
    EXPECT_EQ(separator_xs(huge).size(), MAX_COLUMN_SEPARATORS);

    for (const char* one : {R"({"count": 0, "gap": 10, "separator": true})",
                            R"({"count": 1, "gap": 10, "separator": true})"}) {
        const PageIn page = columns_page(one);
        EXPECT_EQ(page_column_bounds(page), (std::vector<DisplayBounds>{bounds(96, 96, 624, 864)}))
            << one;
        EXPECT_TRUE(separator_xs(page).empty()) << one;
    }
}

// Worked numbers: 200 + 24 leaves 400 for the second column at 320, the separator at mid-gap 96 +
// 200 + 12 = 308. In the shrunk case 600 + 24 + 200 = 824 exceeds 624, and the widths scale by
// 600/800 to 450 and 150, keeping their 3:1 ratio, which puts the second column at 96 + 450 + 24 =
// 570. With gap −20 each column is 624 / 2 = 312, and the line lands at 408, the second column's
// left edge.
TEST(PageColumns, ExplicitWidths) {
    // The column without a width takes what the other and the space leave.
    const PageIn filled = columns_page(
        R"({"count": 2, "gap": 24, "equalWidth": false, "separator": true,
            "columns": [{"width": 200, "space": 24}, {"space": 24}]})");
    EXPECT_EQ(page_column_bounds(filled),
              (std::vector<DisplayBounds>{bounds(96, 96, 200, 864), bounds(320, 96, 400, 864)}));
    EXPECT_EQ(separator_xs(filled), (std::vector<double>{308}));
    // Widths past the content shrink together until widths and spaces fill it.
    const PageIn shrunk = columns_page(
        R"({"count": 2, "gap": 24, "equalWidth": false,
            "columns": [{"width": 600, "space": 24}, {"width": 200}]})");
    EXPECT_EQ(page_column_bounds(shrunk),
              (std::vector<DisplayBounds>{bounds(96, 96, 450, 864), bounds(570, 96, 150, 864)}));
    // A negative gap counts 0 for bounds but stands as given for the lines.
    const PageIn negative = columns_page(R"({"count": 2, "gap": -20, "separator": true})");
    EXPECT_EQ(page_column_bounds(negative),
              (std::vector<DisplayBounds>{bounds(96, 96, 312, 864), bounds(408, 96, 312, 864)}));
    EXPECT_EQ(separator_xs(negative), (std::vector<double>{408}));
}

}  // namespace
