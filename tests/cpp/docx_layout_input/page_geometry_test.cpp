/*
 * Reads page geometry records (page size, margins, columns and break type) both from an options
 * record and from a section-break block, and compares the two results row by row. The two readers
 * mostly agree. Over-long arrays, however, are refused as trailing characters in the options and
 * as a sequence-length error in a section break, and a break-type map holding {} is refused only
 * in the options. A second test writes records straight from C++ values to check float forms, null
 * for NaN and omitted members.
 */
#include "docx_layout/input/page_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "envelope_outcome.hpp"

namespace docx_layout {
namespace {

using testing::block_outcome;
using testing::Case;
using testing::options_outcome;

// A record is read from the text in the options and from buffered content in
// a section break; rows give what each says, the written form when read.
struct GeometryCase {
    std::string option_key;  // the key in the options
    std::string block_key;   // the key in a section break
    // The JSON text placed under both keys.
    std::string value;
    // The expected text after the options key. Where the key is absent from the written outcome,
    // as for null or an error, the whole outcome is expected instead.
    std::string in_options;
    // The expected text after the section-break key, under the same whole-outcome rule; a null
    // page size leaves just the kind and id.
    std::string in_section_break;
};

// Wraps the value in a one-key options object and cuts out the text that follows "key": up to the
// closing brace.
std::string in_options(const GeometryCase& c) {
    const std::string outcome = options_outcome("{\"" + c.option_key + "\": " + c.value + "}");
    return testing::between(outcome, "{\"" + c.option_key + "\":", "}");
}

// Places the value under the block key in a section break with id 1. The block's kind and id come
// back first in the written text, so they form the prefix to cut away.
std::string in_section_break(const GeometryCase& c) {
    const std::string outcome = block_outcome(R"({"kind": "sectionBreak", "id": 1, ")" +
                                              c.block_key + "\": " + c.value + "}");
    return testing::between(outcome,
                            R"({"kind":"sectionBreak","id":1.0,")" + c.block_key + "\":", "}");
}

TEST(PageGeometry, ReadInBothFlavours) {
    // Shared by the options rows whose arrays carry more elements than the record has.
    const std::string trailing = "error: trailing characters";
    // Margins read from a six-slot array allow negative values, and columns accept a fractional
    // count such as 1.5. Column definitions mix object, array and empty forms. The break type
    // reads a plain string or a one-key map, and its variant names are case-sensitive.
    const GeometryCase cases[] = {
        {"pageSize", "pageSize", "[816, 1056]", R"({"w":816.0,"h":1056.0})",
         R"({"w":816.0,"h":1056.0})"},
        {"pageSize", "pageSize", R"({"h": 1056, "w": 816, "W": 3, "depth": [1]})",
         R"({"w":816.0,"h":1056.0})", R"({"w":816.0,"h":1056.0})"},
        {"pageSize", "pageSize", "null", "{}", R"({"kind":"sectionBreak","id":1.0})"},
        {"pageSize", "pageSize", R"({"w": 816})", "error: missing field `h`",
         "error: missing field `h`"},
        {"pageSize", "pageSize", "{}", "error: missing field `w`", "error: missing field `w`"},
        {"pageSize", "pageSize", R"({"w": 1, "w": 2, "h": 3})", "error: duplicate field `w`",
         "error: duplicate field `w`"},
        {"pageSize", "pageSize", "[816]",
         "error: invalid length 1, expected struct Size with 2 elements",
         "error: invalid length 1, expected struct Size with 2 elements"},
        {"pageSize", "pageSize", "[816, 1056, 1]", trailing,
         "error: invalid length 3, expected 2 elements in sequence"},
        {"pageSize", "pageSize", R"("letter")",
         "error: invalid type: string \"letter\", expected struct Size",
         "error: invalid type: string \"letter\", expected struct Size"},
        {"pageSize", "pageSize", R"({"w": "1", "h": 2})",
         "error: invalid type: string \"1\", expected f64",
         "error: invalid type: string \"1\", expected f64"},
        {"margins", "margins",
         R"({"top": 72, "right": 72, "bottom": 72, "left": 72, "header": null})",
         R"({"top":72.0,"right":72.0,"bottom":72.0,"left":72.0})",
         R"({"top":72.0,"right":72.0,"bottom":72.0,"left":72.0})"},
        {"margins", "margins",
         R"({"top": 1, "right": 1, "bottom": 1, "left": 1, "header": null, "header": 36})",
         "error: duplicate field `header`", "error: duplicate field `header`"},
        {"margins", "margins", R"({"left": 1, "right": 1})", "error: missing field `top`",
         "error: missing field `top`"},
        {"margins", "margins", R"({"top": 1, "right": 1, "left": 1})",
         "error: missing field `bottom`", "error: missing field `bottom`"},
        {"margins", "margins", "[-72, 72, 72, 72, 36, null]",
         R"({"top":-72.0,"right":72.0,"bottom":72.0,"left":72.0,"header":36.0})",
         R"({"top":-72.0,"right":72.0,"bottom":72.0,"left":72.0,"header":36.0})"},
        {"margins", "margins", "[72, 72, 72, 72]",
         "error: invalid length 4, expected struct PageMargins with 6 elements",
         "error: invalid length 4, expected struct PageMargins with 6 elements"},
        {"columns", "columns", R"({"count": 2})", "error: missing field `gap`",
         "error: missing field `gap`"},
        {"columns", "columns", R"({"gap": 48})", "error: missing field `count`",
         "error: missing field `count`"},
        {"columns", "columns", "[1.5, 48, null, null]", R"({"count":1.5,"gap":48.0})",
         R"({"count":1.5,"gap":48.0})"},
        {"columns", "columns", "[2, 48, null]",
         "error: invalid length 3, expected struct ColumnLayout with 5 elements",
         "error: invalid length 3, expected struct ColumnLayout with 5 elements"},
        {"columns", "columns",
         R"([2, 48, true, null, [{"width": 300}, {"space": 12}, {}, [200, 24], []]])",
         R"({"count":2.0,"gap":48.0,"equalWidth":true,"columns":[{"width":300.0},{"space":12.0},{},{"width":200.0,"space":24.0},{}]})",
         R"({"count":2.0,"gap":48.0,"equalWidth":true,"columns":[{"width":300.0},{"space":12.0},{},{"width":200.0,"space":24.0},{}]})"},
        {"columns", "columns", R"({"count": 2, "gap": 48, "separator": true, "columns": []})",
         R"({"count":2.0,"gap":48.0,"separator":true,"columns":[]})",
         R"({"count":2.0,"gap":48.0,"separator":true,"columns":[]})"},
        {"columns", "columns", R"({"count": 2, "gap": 48, "columns": [5]})",
         "error: invalid type: integer `5`, expected struct ColumnDefinition",
         "error: invalid type: integer `5`, expected struct ColumnDefinition"},
        {"columns", "columns", R"({"count": 2, "gap": 48, "columns": {}})",
         "error: invalid type: map, expected a sequence",
         "error: invalid type: map, expected a sequence"},
        {"columns", "columns", R"({"count": 2, "gap": 48, "columns": [[1, 2, 3]]})", trailing,
         "error: invalid length 3, expected 2 elements in sequence"},
        {"bodyBreakType", "type", R"("nextPage")", R"("nextPage")", R"("nextPage")"},
        {"bodyBreakType", "type", R"({"oddPage": null})", R"("oddPage")", R"("oddPage")"},
        {"bodyBreakType", "type", R"({"evenPage": {}})", "error: invalid type: map, expected unit",
         R"("evenPage")"},
        {"bodyBreakType", "type", R"("NextPage")",
         "error: unknown variant `NextPage`, expected one of `continuous`, `nextPage`, "
         "`evenPage`, `oddPage`, `nextColumn`",
         "error: unknown variant `NextPage`, expected one of `continuous`, `nextPage`, "
         "`evenPage`, `oddPage`, `nextColumn`"},
        {"bodyBreakType", "type", "2", "error: invalid type: integer `2`, expected string or map",
         "error: invalid type: integer `2`, expected string or map"},
        {"bodyBreakType", "type", "{}", "error: invalid value: map, expected map with a single key",
         "error: invalid value: map, expected map with a single key"},
    };
    // Each row is checked against both readers, and each failure message names the key that reader
    // used.
    for (const auto& c : cases) {
        EXPECT_EQ(in_options(c), c.in_options) << c.option_key << ": " << c.value;
        EXPECT_EQ(in_section_break(c), c.in_section_break) << c.block_key << ": " << c.value;
    }
}

// Writes values built in C++ through their descriptors: whole numbers gain .0, and members left
// unset are not written, so ColumnDefinition{} gives {}.
TEST(PageGeometry, WrittenWithFloatFormsAndPresentMembers) {
    namespace json = platform::json;
    EXPECT_EQ(json::to_text(Size{816, 1056}, SIZE), R"({"w":816.0,"h":1056.0})");
    // NaN has no JSON number form, so null is written in its place.
    EXPECT_EQ(json::to_text(Size{NAN, 1}, SIZE), R"({"w":null,"h":1.0})");
    EXPECT_EQ(json::to_text(ColumnLayout{.count = 2, .gap = 48, .separator = true}, COLUMN_LAYOUT),
              R"({"count":2.0,"gap":48.0,"separator":true})");
    EXPECT_EQ(json::to_text(ColumnDefinition{}, COLUMN_DEFINITION), "{}");
}

}  // namespace
}  // namespace docx_layout
