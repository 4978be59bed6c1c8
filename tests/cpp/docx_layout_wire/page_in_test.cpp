/*
 * Tests reading laid-out pages through read_back: fragments tagged by kind, column layouts, pages,
 * the layout that holds them, and note items. Each case compares the written-back text, defaults
 * filled in, or the refusal. A whole float such as 4.0 or 7.0 is taken as an integer. An unknown
 * kind tag becomes an entry holding only "kind":"unsupported", for fragments, note blocks and note
 * measures alike.
 */
#include "docx_layout/wire/page_in.hpp"

#include <gtest/gtest.h>

#include "docx_layout/wire/column_layout_in.hpp"
#include "docx_layout/wire/fragment_in.hpp"
#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

using wire_test::read_back;
using wire_test::WireCase;

// Fragments are tagged by kind, in first position when given as an array. Each kind keeps only its
// own members: the image drops zIndex and isAnchored, and the table drops isFloating and pmStart.
// The shape keeps isAnchored false and a negative zIndex, and the text box keeps isFloating.
TEST(FragmentIn, KindsDefaultsAndRefusals) {
    // Kind names match by case, so "Paragraph" is unsupported, and the unsupported kind takes no
    // array positions, so ["footnote",1] is refused. A paragraph array holds the kind and then
    // eleven members: blockId, x, y, width, height, fromLine, toLine, pmStart, pmEnd,
    // carriedFromPrev, carriedToNext. A twelfth is refused. Unlike a block's kind, the number 3 is
    // refused as a kind. A docEnd one past the i64 maximum is refused.
    const WireCase cases[] = {
        {R"({"kind":"paragraph","blockId":7})",
         R"({"kind":"paragraph","blockId":7,"x":0.0,"y":0.0,"width":0.0,"height":0.0,"fromLine":0,"toLine":0})"},
        {R"(["paragraph","p1",10,20])",
         R"({"kind":"paragraph","blockId":"p1","x":10.0,"y":20.0,"width":0.0,"height":0.0,"fromLine":0,"toLine":0})"},
        {R"({"blockId":1,"kind":"image","pmStart":4.0,"zIndex":3,"isAnchored":true})",
         R"({"kind":"image","blockId":1,"x":0.0,"y":0.0,"width":0.0,"height":0.0,"pmStart":4})"},
        {R"({"kind":"table","blockId":null,"rowStart":1,"rowEnd":3,"isFloating":true,"pmStart":2,"headerRowCount":1.0,"clipTop":2.5})",
         R"({"kind":"table","blockId":null,"x":0.0,"y":0.0,"width":0.0,"height":0.0,"rowStart":1,"rowEnd":3,"clipTop":2.5,"headerRowCount":1})"},
        {R"({"kind":"shape","blockId":"s","docStart":1,"docEnd":2,"isAnchored":false,"zIndex":-3})",
         R"({"kind":"shape","blockId":"s","x":0.0,"y":0.0,"width":0.0,"height":0.0,"docStart":1,"docEnd":2,"isAnchored":false,"zIndex":-3})"},
        {R"({"kind":"textBox","blockId":1,"isFloating":true,"pmStart":null})",
         R"({"kind":"textBox","blockId":1,"x":0.0,"y":0.0,"width":0.0,"height":0.0,"isFloating":true})"},
        {R"({"kind":"Paragraph","blockId":1})", R"({"kind":"unsupported"})"},
        {R"({"kind":"footnote","notes":[1,2]})", R"({"kind":"unsupported"})"},
        {R"(["footnote",1])", "error: invalid length 1, expected 0 elements in sequence"},
        {R"(["chart"])", "error: invalid length 0, expected struct ChartFragmentIn with 9 elements"},
        {R"(["paragraph",1,0,0,0,0,0,0,0,0,true,true])",
         R"({"kind":"paragraph","blockId":1,"x":0.0,"y":0.0,"width":0.0,"height":0.0,"fromLine":0,"toLine":0,"pmStart":0,"pmEnd":0,"carriedFromPrev":true,"carriedToNext":true})"},
        {R"(["paragraph",1,0,0,0,0,0,0,0,0,true,true,null])",
         "error: invalid length 12, expected 11 elements in sequence"},
        {R"({"blockId":1})", "error: missing field `kind`"},
        {R"({"kind":3})", "error: invalid type: integer `3`, expected variant identifier"},
        {R"({"kind":"paragraph"})", "error: missing field `blockId`"},
        {R"({"kind":"paragraph","blockId":1,"x":null})",
         "error: invalid type: null, expected f64"},
        {R"({"kind":"paragraph","blockId":1,"fromLine":2.5})",
         "error: invalid type: floating point `2.5`, expected usize"},
        {R"({"kind":"paragraph","blockId":1,"fromLine":-1})",
         "error: invalid value: integer `-1`, expected usize"},
        {R"({"kind":"paragraph","blockId":1,"pmStart":12.5})",
         "error: invalid type: floating point `12.5`, expected i64"},
        {R"({"kind":"chart","blockId":1,"docEnd":9223372036854775808})",
         "error: invalid value: integer `9223372036854775808`, expected i64"},
        {"7", "error: invalid type: integer `7`, expected internally tagged enum FragmentIn"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_back(c.input, FRAGMENT_IN), c.expected) << c.input;
}

TEST(ColumnLayoutIn, CountsAndSpecs) {
    // A column layout starts with count then gap, which default to 0 and 0.0. A column spec is
    // width then space, at most two positions, and a null width reads as absent, so {"width":null}
    // comes back as {}. count takes 2.0 as 2 but refuses 1.5.
    const WireCase cases[] = {
        {"[2, 48]", R"({"count":2,"gap":48.0,"columns":[]})"},
        {"[2.0, 48]", R"({"count":2,"gap":48.0,"columns":[]})"},
        {"{}", R"({"count":0,"gap":0.0,"columns":[]})"},
        {R"({"gap":36,"separator":true,"columns":[{"width":200,"space":36},{}]})",
         R"({"count":0,"gap":36.0,"separator":true,"columns":[{"width":200.0,"space":36.0},{}]})"},
        {R"({"columns":[[300,36],[300],[],{"width":null}]})",
         R"({"count":0,"gap":0.0,"columns":[{"width":300.0,"space":36.0},{"width":300.0},{},{}]})"},
        {"[2, 48, true, false, [], 9]", "error: invalid length 6, expected fewer elements in array"},
        {R"({"columns":[[1,2,3]]})", "error: invalid length 3, expected fewer elements in array"},
        {R"({"columns":[5]})", "error: invalid type: integer `5`, expected struct ColumnSpecIn"},
        {R"({"count":1.5})", "error: invalid type: floating point `1.5`, expected usize"},
        {R"({"gap":null})", "error: invalid type: null, expected f64"},
        {R"({"equalWidth":1})", "error: invalid type: integer `1`, expected a boolean"},
        {R"({"columns":null})", "error: invalid type: null, expected a sequence"},
        {"true", "error: invalid type: boolean `true`, expected struct ColumnLayoutIn"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_back(c.input, COLUMN_LAYOUT_IN), c.expected) << c.input;
}

TEST(PageIn, FieldsByKeyAndPosition) {
    // size and margins are always written, as zeros by default, along with the empty note areas
    // and fragments.
    const std::string empty_page = R"({"size":{"w":0.0,"h":0.0},"margins":{"top":0.0,"right":0.0,"bottom":0.0,"left":0.0},"noteAreas":[],"fragments":[]})";
    // size and margins refuse null, unlike the optional members. The array form begins size,
    // margins, number. In margins' array form the first four are top, right, bottom, left and
    // position 5 is footer. orientation and watermark are not written back, a null columns reads
    // as absent, and null header or footer refs are left out.
    const WireCase cases[] = {
        {"{}", empty_page},
        {"[]", empty_page},
        {R"([{"w":816,"h":1056},{},7])",
         R"({"size":{"w":816.0,"h":1056.0},"margins":{"top":0.0,"right":0.0,"bottom":0.0,"left":0.0},"number":7,"noteAreas":[],"fragments":[]})"},
        {R"({"margins":[96,96,96,96,null,48],"orientation":"landscape","watermark":{"x":1},"columns":null,"headerFooterRefs":{"headerDefault":null,"footerEven":"x"}})",
         R"({"size":{"w":0.0,"h":0.0},"margins":{"top":96.0,"right":96.0,"bottom":96.0,"left":96.0,"footer":48.0},"headerFooterRefs":{"footerEven":"x"},"noteAreas":[],"fragments":[]})"},
        {R"({"number":7.0})", R"({"size":{"w":0.0,"h":0.0},"margins":{"top":0.0,"right":0.0,"bottom":0.0,"left":0.0},"number":7,"noteAreas":[],"fragments":[]})"},
        {R"({"number":-1})", "error: invalid value: integer `-1`, expected u64"},
        {R"({"number":7.5})", "error: invalid type: floating point `7.5`, expected u64"},
        {R"({"size":{"w":816,"h":null}})", "error: invalid type: null, expected f64"},
        {R"({"size":[816,1056,0]})", "error: invalid length 3, expected fewer elements in array"},
        {R"({"size":null})", "error: invalid type: null, expected struct SizeIn"},
        {R"({"margins":null})", "error: invalid type: null, expected struct MarginsIn"},
        {R"({"fragments":null})", "error: invalid type: null, expected a sequence"},
        {R"({"noteAreas":null})", "error: invalid type: null, expected a sequence"},
        {R"({"headerFooterRefs":7})",
         "error: invalid type: integer `7`, expected struct PageHeaderFooterRefsIn"},
        {R"({"parityFiller":"yes"})",
         R"(error: invalid type: string "yes", expected a boolean)"},
        {"[[],[],null,null,null,null,null,null,null,null,null,null,[],[],1]",
         "error: invalid length 15, expected fewer elements in array"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_back(c.input, PAGE_IN), c.expected) << c.input;
}

// Only pages is read, so pageSize is dropped, and each page must be an object or an array.
TEST(LayoutIn, ReadsOnlyPages) {
    const WireCase cases[] = {
        {R"({"pageSize":{"w":816,"h":1056},"pages":[]})", R"({"pages":[]})"},
        {"{}", R"({"pages":[]})"},
        {"[]", R"({"pages":[]})"},
        {R"({"pages":[{},5]})", "error: invalid type: integer `5`, expected struct PageIn"},
        {R"({"pages":{}})", "error: invalid type: map, expected a sequence"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_back(c.input, LAYOUT_IN), c.expected) << c.input;
}

TEST(NoteItemIn, ContentListsAndPositions) {
    // A note item's id is an i64, so 3.0 reads as 3 and 3.5 is refused. kind and customMarkFollows
    // are not written back. blocks and measures default to empty lists, and an unknown kind in
    // either becomes unsupported, whether given by key or, for a measure, in first position.
    const WireCase cases[] = {
        {R"({"id":3,"height":24.5,"displayLabel":"1"})",
         R"({"id":3,"blocks":[],"measures":[],"height":24.5,"displayLabel":"1"})"},
        {R"({"id":3.0,"kind":"footnote","customMarkFollows":true,"blocks":[{"kind":"x"}],"measures":[["x"]]})",
         R"({"id":3,"blocks":[{"kind":"unsupported"}],"measures":[{"kind":"unsupported"}]})"},
        {R"({"id":3.5})", "error: invalid type: floating point `3.5`, expected i64"},
        {R"({"blocks":{}})", "error: invalid type: map, expected a sequence"},
        {R"([1,[],[],1,2,3,"a",4])", "error: invalid length 8, expected fewer elements in array"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_back(c.input, NOTE_ITEM_IN), c.expected) << c.input;
}

}  // namespace
}  // namespace docx_layout
