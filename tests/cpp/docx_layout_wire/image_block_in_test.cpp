// Picture blocks and text-box blocks read back from the build input, beneath
// their block kind.
#include "docx_layout/wire/image_block_in.hpp"

#include <gtest/gtest.h>

#include "docx_layout/wire/block_in.hpp"
#include "docx_layout/wire/text_box_block_in.hpp"
#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

using wire_test::read_buffered;
using wire_test::WireCase;

// Each case reads its input through read_buffered as an image block and compares the text written
// back, or "error: " and the refusal. Members are written in the block's own order, lengths as
// floats, and absent optional members are left out.
TEST(ImageBlockIn, FieldsDefaultsAndRefusals) {
    // The block as written back when only the id is given: sdtGroups and effects default to empty
    // lists, src to an empty string, and width and height to 0.0.
    const std::string seven = R"({"sdtGroups":[],"id":7,"src":"","width":0.0,"height":0.0,"effects":[]})";
    // In the array form the first position is sdtGroups and the second the id, so [[],7] equals
    // {"id":7}, and an array that stops before the id is refused. A key the block does not read,
    // such as anchor, is skipped unchecked even when repeated or of a wrong type. A repeated key
    // it does read, such as src, is refused. A null crop or outline reads as absent. The id takes
    // any value, null included, and outline and effects come back as given, so outline keeps its
    // integer 1 while width 120 becomes 120.0.
    const WireCase cases[] = {
        {R"({"id":7})", seven},
        {R"([[],7])", seven},
        {R"({"id":7,"anchor":{"isAnchored":true},"anchor":5,"crop":null,"outline":null})", seven},
        {R"({"id":null,"src":"a.png","width":120,"pmStart":12,"crop":{"left":1,"top":2},"rotationBounds":{"width":3,"offsetY":null},"outline":{"width":1},"effects":[{"k":1}]})",
         R"({"sdtGroups":[],"id":null,"src":"a.png","width":120.0,"height":0.0,"rotationBounds":{"width":3.0},"crop":{"top":2.0,"left":1.0},"effects":[{"k":1}],"outline":{"width":1},"pmStart":12})"},
        {"{}", "error: missing field `id`"},
        {"[]", "error: invalid length 1, expected struct ImageBlockIn with 21 elements"},
        {"[[]]", "error: invalid length 1, expected struct ImageBlockIn with 21 elements"},
        {R"({"id":1,"effects":null})", "error: invalid type: null, expected a sequence"},
        {R"({"id":1,"width":null})", "error: invalid type: null, expected f64"},
        {R"({"id":1,"src":"a","src":"b"})", "error: duplicate field `src`"},
        {R"({"id":1,"flipH":1})", "error: invalid type: integer `1`, expected a boolean"},
        {R"({"id":1,"rotationBounds":"big"})",
         R"(error: invalid type: string "big", expected struct RotationBoundsIn)"},
        {R"({"id":1,"pmStart":"3"})", R"(error: invalid type: string "3", expected i64)"},
        {"true", "error: invalid type: boolean `true`, expected struct ImageBlockIn"},
    };
    // The input is attached to each failure so the broken case is named.
    for (const auto& c : cases)
        EXPECT_EQ(read_buffered(c.input, IMAGE_BLOCK_IN), c.expected) << c.input;
    // Read as a block, the kind tag is written first and the image's own members follow;
    // seven.substr(1) drops the leading brace so the two join into one object.
    EXPECT_EQ(read_buffered(R"({"kind":"image","id":7})", BLOCK_IN), R"({"kind":"image",)" + seven.substr(1));
    // A numeric kind is taken too: 2 selects the image kind, and the block is written back with
    // the kind's name.
    EXPECT_EQ(read_buffered(R"({"kind":2,"id":7})", BLOCK_IN), R"({"kind":"image",)" + seven.substr(1));
}

// Each case reads a text-box block through read_buffered and compares the written-back text or the
// refusal.
TEST(TextBoxBlockIn, FieldsDefaultsAndRefusals) {
    // A text box read from its id alone, with empty sdtGroups and content.
    const std::string four = R"({"sdtGroups":[],"id":4,"content":[]})";
    // Keys the text box does not read (width, height, distLeft, wrapText, anchorTarget) are
    // skipped whatever their type, and null margins or position read as absent. Each content
    // element is read as a paragraph with its own required id, gaining sdtGroups and runs, so an
    // element without an id refuses the box. Margins come back as top, bottom, left, right
    // whatever the input order, behindDoc is dropped from position, at most 14 array positions are
    // taken, and pmStart must be an integer, so 40.0 is refused.
    const WireCase cases[] = {
        {R"({"id":4})", four},
        {R"([[],4])", four},
        {R"({"id":4,"width":5,"height":"x","distLeft":null,"wrapText":1,"anchorTarget":[],"margins":null,"position":null})",
         four},
        {R"({"id":"t","outlineWidth":2,"margins":{"top":1,"right":2,"bottom":3,"left":4},"content":[{"id":1}],"position":{"vertical":{"relativeTo":"paragraph","posOffset":12},"behindDoc":true},"pmStart":40})",
         R"({"sdtGroups":[],"id":"t","outlineWidth":2.0,"margins":{"top":1.0,"bottom":3.0,"left":4.0,"right":2.0},"content":[{"sdtGroups":[],"id":1,"runs":[]}],"position":{"vertical":{"relativeTo":"paragraph","posOffset":12.0}},"pmStart":40})"},
        {"{}", "error: missing field `id`"},
        {"[]", "error: invalid length 1, expected struct TextBoxBlockIn with 14 elements"},
        {"[[]]", "error: invalid length 1, expected struct TextBoxBlockIn with 14 elements"},
        {R"({"id":1,"content":null})", "error: invalid type: null, expected a sequence"},
        {R"({"id":1,"content":[],"content":[]})", "error: duplicate field `content`"},
        {R"({"id":1,"content":[{"runs":[]}]})", "error: missing field `id`"},
        {R"({"id":1,"pmStart":40.0})", "error: invalid type: floating point `40.0`, expected i64"},
        {R"({"id":1,"margins":{"top":null}})", "error: invalid type: null, expected f64"},
        {"[[],1,null,null,null,null,null,[],null,null,null,null,null,null,null]",
         "error: invalid length 15, expected 14 elements in sequence"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_buffered(c.input, TEXT_BOX_BLOCK_IN), c.expected) << c.input;
    // The kind "textBox" leads the written text, joined to the box's members the same way as the
    // image's.
    EXPECT_EQ(read_buffered(R"({"kind":"textBox","id":4})", BLOCK_IN),
              R"({"kind":"textBox",)" + four.substr(1));
}

}  // namespace
}  // namespace docx_layout
