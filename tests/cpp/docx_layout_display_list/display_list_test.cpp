/*
 * Checks that a whole display list survives being read from text and written again, and that each
 * refusal names its cause and a line and column. Pages, borders, header and footer regions and
 * note areas accept an object or a positional array and are written back as objects in a fixed key
 * order. Unknown keys and null optional fields are left out of what is written. The last test pins
 * the nesting limit.
 */
#include "docx_layout/display_list/display_list.hpp"

#include <gtest/gtest.h>

#include "record_test_support.hpp"

namespace docx_layout {
namespace {

using testing::ReadCase;

// The text read whole and written again, or the error with its position.
std::string round_trip(std::string_view text) {
    // Unlike read_then_write, this goes through DisplayList::deserialize on the raw text, and its
    // errors carry the line and column that RefusalsCarryTheirPosition looks for.
    auto list = DisplayList::deserialize(text);
    if (!list) return "error: " + list.error().message();
    return list->write_json();
}

// Builds a list with one page holding only its required fields. extra is spliced in before the
// page's closing brace, so it must start with a comma, and a key repeated there, such as width, is
// a duplicate.
std::string page(std::string_view extra) {
    return std::string(R"({"pages":[{"pageIndex":0,"width":800,"height":600,"primitives":[])") +
           std::string(extra) + "}]}";
}

// A null contractVersion is dropped like an absent one, while 0 is kept. The eleven-element page
// array fills pageIndex through primitives in the order its output shows. Kind tags given as
// single-key maps, such as {"header":null}, come back as plain strings.
TEST(DisplayList, ReadsAndWritesTheWholeList) {
    const ReadCase cases[] = {
        {R"({"pages":[]})", R"({"pages":[]})"},
        {R"({"contractVersion":0,"pages":[]})", R"({"contractVersion":0,"pages":[]})"},
        {R"({"contractVersion":null,"pages":[]})", R"({"pages":[]})"},
        {" {\"pages\":[]} \n\t\r", R"({"pages":[]})"},
        {page(R"(,"sectionIndex":null,"columnBounds":[],"foo":{"a":[1]})"),
         R"({"pages":[{"pageIndex":0,"width":800,"height":600,"primitives":[]}]})"},
        {R"({"pages":[{"pageIndex":1,"width":800.0,"height":6e2,"primitives":[]}]})",
         R"({"pages":[{"pageIndex":1,"width":800.0,"height":600.0,"primitives":[]}]})"},
        {R"({"pages":[[0,8,9,[0,0,10,20],[[1,2,3,4]],"s",1,2,3,"iii",[{"kind":"rect","x":0,"y":0,"w":1,"h":1,"fill":"red"}]]]})",
         R"({"pages":[{"pageIndex":0,"width":8,"height":9,"contentBounds":{"x":0,"y":0,"width":10,"height":20},"columnBounds":[{"x":1,"y":2,"width":3,"height":4}],"sectionId":"s","sectionIndex":1,"sectionPageIndex":2,"sectionPageNumber":3,"pageLabel":"iii","primitives":[{"kind":"rect","x":0,"y":0,"w":1,"h":1,"fill":"red"}]}]})"},
        {page(
             R"(,"background":"white","pageBorders":[[0,0,10,10,{"back":null},[1,"red","single"]]],"header":{"rId":"rId1","kind":{"header":null},"y":5,"height":20,"primitives":[]},"footer":["rId2","footer",580,20,[]],"noteAreas":[{},["footnote","s1",500,40,1,[],[],[1,-2],[{"id":1,"label":"1"}]]])"),
         R"({"pages":[{"pageIndex":0,"width":800,"height":600,"primitives":[],"background":"white","pageBorders":[{"x":0,"y":0,"w":10,"h":10,"zOrder":"back","top":{"width":1,"color":"red","style":"single"}}],"header":{"rId":"rId1","kind":"header","y":5,"height":20,"primitives":[]},"footer":{"rId":"rId2","kind":"footer","y":580,"height":20,"primitives":[]},"noteAreas":[{},{"kind":"footnote","sectionId":"s1","y":500,"height":40,"columns":1,"noteIds":[1,-2],"notes":[{"id":1,"label":"1"}]}]}]})"},
    };
    for (const auto& c : cases) EXPECT_EQ(round_trip(c.input), c.expected) << c.input;
}

TEST(DisplayList, RefusalsCarryTheirPosition) {
    struct Case {
        std::string input;
        // The start of the error text. Read straight from the text, an array
        // longer than its record stops at the element it has no room for.
        std::string message;
    };
    // A ten-element page array fails on length, so primitives at position eleven is the last
    // required one. A nine-element note area is whole, and a tenth element is left over. The
    // contract version 2^32 is refused as a value, not as a wrong type.
    const Case cases[] = {
        {R"({"contractVersion":4294967296,"pages":[]})", "invalid value: integer `4294967296`"},
        {"{}", "missing field `pages`"},
        {"[]", "invalid length 0, expected struct DisplayList with 2 elements"},
        {R"({"pages":[{"pageIndex":0,"width":1,"height":1}]})", "missing field `primitives`"},
        {R"({"pages":[[0,1,1,null,[],null,null,null,null,null]]})",
         "invalid length 10, expected struct DisplayPage with 16 elements"},
        {R"({"pages":[[0,1,1,null,[],null,null,null,null,null,[],null,[],null,null,[],1]]})",
         "trailing characters"},
        {page(R"(,"columnBounds":null)"), "invalid type: null, expected a sequence"},
        {R"({"pages":[{"pageIndex":1.5,"width":1,"height":1,"primitives":[]}]})",
         "invalid type: floating point `1.5`, expected u64"},
        {R"({"pages":[{"pageIndex":-1,"width":1,"height":1,"primitives":[]}]})",
         "invalid value: integer `-1`, expected u64"},
        {page(R"(,"width":1)"), "duplicate field `width`"},
        {page(R"(,"contentBounds":{"x":0,"y":0,"width":10})"), "missing field `height`"},
        {page(R"(,"pageBorders":[{"x":0,"y":0,"w":1,"h":1,"zOrder":"middle"}])"),
         "unknown variant `middle`, expected `front` or `back`"},
        {page(R"(,"pageBorders":[[0,0,1]])"),
         "invalid length 3, expected struct PageBorderPrimitive with 9 elements"},
        {page(R"(,"pageBorders":[{"x":0,"y":0,"w":1,"h":1,"top":[1,"red"]}])"),
         "invalid length 2, expected struct PageBorderSide with 3 elements"},
        {page(R"(,"header":["rId1","header",0,1])"),
         "invalid length 4, expected struct HfRegion with 5 elements"},
        {page(R"(,"header":{"rId":"r","kind":"side","y":0,"height":1,"primitives":[]})"),
         "unknown variant `side`, expected `header` or `footer`"},
        {page(R"(,"noteAreas":[[null,null,null,null,null,[],[],[],[],1]])"), "trailing characters"},
        {page(R"(,"noteAreas":[7])"), "invalid type: integer `7`, expected struct NoteRegion"},
        {R"({"pages":[]} x)", "trailing characters"},
    };
    for (const auto& c : cases) {
        const std::string got = round_trip(c.input);
        // rfind at position 0 matches only a prefix, so whatever follows the message, including
        // the position, may vary.
        EXPECT_EQ(got.rfind("error: " + c.message, 0), 0u) << c.input << "\n" << got;
        EXPECT_NE(got.find("line 1 column"), std::string::npos) << got;
    }
}

TEST(DisplayList, NestingIsBoundedAt127Levels) {
    // The unknown key x holds depth-1 nested arrays, and with the outer object that makes depth
    // levels; for example, 127 gives 126 arrays inside one object.
    auto nested = [](int depth) {
        return std::string(R"({"pages":[],"x":)") + std::string(depth - 1, '[') +
               std::string(depth - 1, ']') + "}";
    };
    // At 127 levels the list reads and the unknown key is dropped. One more level is refused even
    // though the deep value would be thrown away.
    EXPECT_EQ(round_trip(nested(127)), R"({"pages":[]})");
    EXPECT_EQ(round_trip(nested(128)).rfind("error: ", 0), 0u);
}

}  // namespace
}  // namespace docx_layout
