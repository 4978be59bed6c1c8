/*
 * Tests build_page_border, which turns a page-border JSON value, a page and a page number into an
 * optional border that is written through PAGE_BORDER so each case compares one JSON string. The
 * cases cover measuring from the page edge or from the text, the side styles and widths,
 * page-number display rules, zOrder, and how side colours are normalised. A result of nothing is
 * rendered as the word "none", so "no border" and "a border" are checked the same way.
 */
#include "docx_layout/display_build/page_border.hpp"

#include <gtest/gtest.h>

#include "furniture_support.hpp"
#include "platform/json/text_reader.hpp"

namespace docx_layout {
namespace {

using furniture_test::read_wire;

// Letter paper with one-inch margins.
constexpr auto PAGE_BORDER_PAGE =
    R"({"size":{"w":816,"h":1056},"margins":{"top":96,"right":96,"bottom":96,"left":96}})";

// Parses the borders text, builds against the given page (letter with one-inch margins by default)
// and returns the written border, or "none" when build_page_border yields nothing.
std::string page_border_json(std::string_view borders, std::uint64_t page_number,
                             std::string_view page_json = PAGE_BORDER_PAGE) {
    auto value = platform::json::parse_value(borders);
    EXPECT_TRUE(value) << borders;
    auto border = build_page_border(*value, read_wire<PageIn>(page_json, PAGE_IN), page_number);
    if (!border) return "none";
    platform::json::TextWriter writer;
    PAGE_BORDER.write(writer, *border);
    return std::move(writer).take();
}

// Worked numbers: from the page edge, space 24 sits 32 px in (24 × 96/72), so w = 816 − 64 = 752
// and h = 1056 − 64 = 992. From the text, top space 12 is 16 px above the 96 margin, so y = 80;
// left space 200 would pass the edge and clamps to x 0, the width then running to the text's right
// edge at 720. "Back" with a capital letter still gives "front". "everywhere" draws on page 2 like
// all pages, "firstPage" draws nothing on page 2, and "notFirstPage" draws nothing on page 1.
TEST(PageBorders, BoxSidesAndWhenTheyApply) {
    struct Case {
        const char* borders;
        std::uint64_t page_number;
        const char* expected;
    } cases[] = {
        // Measured from the page edge; "triple" and a thin "double" both
        // draw as a 3 px double line.
        {R"({"offsetFrom":"page","top":{"style":"double","size":8,"space":24},"right":{"style":"triple","space":24},"bottom":{"space":24,"size":24},"left":{"style":"threeDEmboss","space":24,"size":4}})",
         1,
         R"({"x":32,"y":32,"w":752,"h":992,"zOrder":"front","top":{"width":3,"color":"#000000","style":"double"},"right":{"width":3,"color":"#000000","style":"double"},"bottom":{"width":4,"color":"#000000","style":"solid"},"left":{"width":1,"color":"#000000","style":"ridge"}})"},
        // From the text: the spacing outside the margin, never past the edge.
        {R"({"zOrder":"back","top":{"style":"single","space":12},"left":{"style":"dashSmallGap","space":200}})",
         1,
         R"({"x":0,"y":80,"w":720,"h":880,"zOrder":"back","top":{"width":1,"color":"#000000","style":"solid"},"left":{"width":1,"color":"#000000","style":"dashed"}})"},
        {R"({"zOrder":"Back","bottom":{}})", 1,
         R"({"x":96,"y":96,"w":624,"h":864,"zOrder":"front","bottom":{"width":1,"color":"#000000","style":"solid"}})"},
        // Sides styled "none" or "nil" draw nothing, nor does a border of only them.
        {R"({"top":{"style":"none"},"right":{"style":"nil"},"bottom":{"style":"none","size":24},"left":{"style":"none"}})",
         1, "none"},
        {R"({"top":{"style":"none"},"left":{"style":"dotted"}})", 1,
         R"({"x":96,"y":96,"w":624,"h":864,"zOrder":"front","left":{"width":1,"color":"#000000","style":"dotted"}})"},
        {"{}", 1, "none"},
        {R"({"display":"notFirstPage","top":{}})", 1, "none"},
        {R"({"display":"notFirstPage","top":{}})", 3,
         R"({"x":96,"y":96,"w":624,"h":864,"zOrder":"front","top":{"width":1,"color":"#000000","style":"solid"}})"},
        {R"({"display":"firstPage","top":{}})", 2, "none"},
        {R"({"display":"everywhere","top":{}})", 2,
         R"({"x":96,"y":96,"w":624,"h":864,"zOrder":"front","top":{"width":1,"color":"#000000","style":"solid"}})"},
        // Borders that do not read as borders are dropped.
        {R"("box")", 1, "none"},
        {R"({"top":{"size":"8"}})", 1, "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(page_border_json(c.borders, c.page_number), c.expected) << c.borders;
}

// Colour rules as the cases show: null, non-strings and "auto" in any case give black; exactly six
// hex digits without '#' gain one; any other string passes unchanged, even an empty one. An object
// with auto false takes its string rgb with '#', while auto true or a non-string rgb gives black.
TEST(PageBorders, ColoursPassAsGivenButForAutoAndBareHex) {
    struct Case {
        const char* color;  // the side's "color" value, JSON
        const char* expected;
    } cases[] = {
        {"null", "#000000"},
        {R"("auto")", "#000000"},
        {R"("AUTO")", "#000000"},
        {R"("00ff00")", "#00ff00"},
        {R"("00FFzz")", "00FFzz"},
        {R"("12345")", "12345"},
        {R"("#abc")", "#abc"},
        {R"x("rgb(1,2,3)")x", "rgb(1,2,3)"},
        {R"("transparent")", "transparent"},
        {R"("")", ""},
        {"7", "#000000"},
        {R"({"auto":true,"rgb":"ff0000"})", "#000000"},
        {R"({"auto":false,"rgb":"ff0000"})", "#ff0000"},
        {R"({"rgb":7})", "#000000"},
    };
    for (const auto& c : cases) {
        // Wraps each colour as the top side's only field, so every case draws exactly one side.
        std::string borders = std::string(R"({"top":{"color":)") + c.color + "}}";
        std::string json = page_border_json(borders, 1);
        std::string expected = std::string(R"("color":")") + c.expected + "\"";
        // Only looks for the colour field inside the written border, so the other fields of the
        // output are not checked here.
        EXPECT_NE(json.find(expected), std::string::npos) << c.color << " gives " << json;
    }
}

}  // namespace
}  // namespace docx_layout
