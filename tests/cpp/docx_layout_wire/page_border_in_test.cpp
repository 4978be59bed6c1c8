/*
 * Tests page borders read as part of the render options through read_back; the options' other
 * keys, such as pageGap and sections, are dropped.
 */
#include "docx_layout/wire/page_border_in.hpp"

#include <gtest/gtest.h>

#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

using wire_test::read_back;
using wire_test::WireCase;

TEST(PageBordersIn, ReadThroughTheRenderOptions) {
    // A border spec's array form is style, color, size, space, at most four positions. color is
    // kept as given, whether string, object or number, shadow and frame are dropped, and a null
    // side reads as absent. In the borders' own array form, position 0 is top, 1 is right and 5 is
    // offsetFrom.
    const WireCase cases[] = {
        // Missing, null and {} all draw nothing.
        {R"({"pageGap":8,"sections":[]})", "{}"},
        {R"({"pageBorders":null})", "{}"},
        {R"({"pageBorders":{}})", R"({"pageBorders":{}})"},
        {R"({"pageBorders":{"top":{"style":"single","size":4,"space":24}}})",
         R"({"pageBorders":{"top":{"style":"single","size":4.0,"space":24.0}}})"},
        {R"({"pageBorders":{"top":null,"left":{"style":"none","shadow":true,"frame":false},"display":"firstPage","zOrder":"back"}})",
         R"({"pageBorders":{"left":{"style":"none"},"display":"firstPage","zOrder":"back"}})"},
        {R"({"pageBorders":{"bottom":["double",{"rgb":"FF0000"},12]}})",
         R"({"pageBorders":{"bottom":{"style":"double","color":{"rgb":"FF0000"},"size":12.0}}})"},
        {R"({"pageBorders":[["dotted","auto"],[null,5],null,null,null,"page"]})",
         R"({"pageBorders":{"top":{"style":"dotted","color":"auto"},"right":{"color":5},"offsetFrom":"page"}})"},
        {R"({"pageBorders":{"top":{"size":"4"}}})", R"(error: invalid type: string "4", expected f64)"},
        {R"({"pageBorders":{"display":1}})", "error: invalid type: integer `1`, expected a string"},
        {R"({"pageBorders":{"top":true}})",
         "error: invalid type: boolean `true`, expected struct PageBorderSpecIn"},
        {R"({"pageBorders":"all"})", R"(error: invalid type: string "all", expected struct PageBordersIn)"},
        {R"({"pageBorders":{"top":["single",null,1,2,3]}})",
         "error: invalid length 5, expected fewer elements in array"},
    };
    // Each case is read as whole render options.
    for (const auto& c : cases)
        EXPECT_EQ(read_back(c.input, RENDER_OPTIONS_IN), c.expected) << c.input;
}

}  // namespace
}  // namespace docx_layout
