/*
 * Feeds one input to both the cell-padding reader and the picture-crop reader through
 * read_buffered and checks that each gives the same written-back form or error. The only
 * difference is the struct name in a top-level type error.
 */
#include "docx_layout/wire/edge_lengths_in.hpp"

#include <gtest/gtest.h>

#include <string>

#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

using wire_test::read_buffered;

// One input with its expected result under each of the two codecs.
struct EdgeCase {
    std::string input;
    std::string padding;  // read as a cell's padding and written back
    std::string crop;     // read as a picture's crop
};

// Padding and crop arrive beneath a block's tag, so buffered.
TEST(EdgeLengthsIn, PaddingAndCropReadAlike) {
    // The array form fills top, then right, and holds at most four slots. Integers print as
    // doubles, and a null field or an unknown key such as "l" leaves nothing behind. A string
    // value or a repeated key fails under both codecs.
    const EdgeCase cases[] = {
        {R"({"top": 4, "left": 4.5})", R"({"top":4.0,"left":4.5})", R"({"top":4.0,"left":4.5})"},
        {"[1, 2]", R"({"top":1.0,"right":2.0})", R"({"top":1.0,"right":2.0})"},
        {"[]", "{}", "{}"},
        {R"({"top": null, "l": 10})", "{}", "{}"},
        {"[1, 2, 3, 4, 5]", "error: invalid length 5, expected 4 elements in sequence",
         "error: invalid length 5, expected 4 elements in sequence"},
        {R"({"top": "5"})", R"(error: invalid type: string "5", expected f64)",
         R"(error: invalid type: string "5", expected f64)"},
        {R"({"bottom": 1, "bottom": 2})", "error: duplicate field `bottom`",
         "error: duplicate field `bottom`"},
        {"5", "error: invalid type: integer `5`, expected struct CellPaddingIn",
         "error: invalid type: integer `5`, expected struct CropIn"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read_buffered(c.input, CELL_PADDING_IN), c.padding) << c.input;
        EXPECT_EQ(read_buffered(c.input, CROP_IN), c.crop) << c.input;
    }
}

}  // namespace
}  // namespace docx_layout
