/*
 * Checks how layout options are read from JSON, written back and refused. options_outcome gives
 * the written text or error for an options record, and envelope_outcome fills an Input that the
 * second test inspects directly. The cases cover integer ranges, free maps, nested section records
 * and their array forms.
 */
#include "docx_layout/input/layout_options.hpp"

#include <gtest/gtest.h>

#include <string>

#include "envelope_outcome.hpp"

namespace docx_layout {
namespace {

using testing::Case;
using testing::envelope_outcome;
using testing::options_outcome;

// Builds an array of seventeen elements, 7 followed by sixteen nulls. The options reader refuses
// it as trailing characters, although shorter arrays such as [7] are read.
std::string seventeen_elements() {
    std::string text = "[7";
    for (int i = 1; i < 17; ++i) text += ", null";
    return text + "]";
}

TEST(LayoutOptions, FieldsAndRefusals) {
    // contractVersion is a u32, so 4294967295 is accepted and 4294967296 is refused, as are
    // negatives, fractions and strings. Unknown or wrongly cased keys are ignored, and struct
    // members refuse duplicates. Free maps such as footnoteReservedHeights instead keep the last
    // of two equal keys and write their keys sorted. Array forms of nested records, such as [5,
    // false] for a page restart, are written back as objects.
    const Case cases[] = {
        {"{}", "{}"},
        {"[]", "{}"},
        {"[7]", R"({"contractVersion":7})"},
        {seventeen_elements(), "error: trailing characters"},
        {R"({"PageSize": 5, "extra": [1, {"x": 2}]})", "{}"},
        {R"({"pageSize": null, "pageSize": {"w": 100, "h": 200}})",
         "error: duplicate field `pageSize`"},
        {R"({"contractVersion": 4294967295})", R"({"contractVersion":4294967295})"},
        {R"({"contractVersion": 4294967296})",
         "error: invalid value: integer `4294967296`, expected u32"},
        {R"({"contractVersion": -1})", "error: invalid value: integer `-1`, expected u32"},
        {R"({"contractVersion": 1.5})", "error: invalid type: floating point `1.5`, expected u32"},
        {R"({"contractVersion": "7"})", "error: invalid type: string \"7\", expected u32"},
        {R"({"pageGap": 12, "defaultLineHeight": 1.5e1})",
         R"({"pageGap":12.0,"defaultLineHeight":15.0})"},
        {R"({"pageGap": "12"})", "error: invalid type: string \"12\", expected f64"},
        {R"({"titlePage": 1})", "error: invalid type: integer `1`, expected a boolean"},
        {R"({"headerContentHeights": {"b": 1, "a": [2.5]}, "footerContentHeights": null})",
         R"({"headerContentHeights":{"a":[2.5],"b":1}})"},
        {R"({"footnoteReservedHeights": {"2": 30, "02": 40, "2": 50}})",
         R"({"footnoteReservedHeights":{"02":40.0,"2":50.0}})"},
        {R"({"footnoteReservedHeights": {"1": null}})", "error: invalid type: null, expected f64"},
        {R"({"footnoteReservedHeights": []})", "error: invalid type: sequence, expected a map"},
        {R"({"sectionPageRestarts": [null, {"start": 1, "alignParity": true}, [5, false]]})",
         R"({"sectionPageRestarts":[null,{"start":1,"alignParity":true},{"start":5,"alignParity":false}]})"},
        {R"({"sectionPageRestarts": [{}]})", "error: missing field `start`"},
        {R"({"sectionPageRestarts": [{"start": 1}]})", "error: missing field `alignParity`"},
        {R"({"sectionPageRestarts": [[1]]})",
         "error: invalid length 1, expected struct SectionPageRestart with 2 elements"},
        {R"({"sectionPageRestarts": [[1, true, 3]]})", "error: trailing characters"},
        {R"({"sectionPageRestarts": [{"start": -1, "alignParity": true}]})",
         "error: invalid value: integer `-1`, expected u64"},
        {R"({"sectionPageRestarts": [{"start": 1.0, "alignParity": true}]})",
         "error: invalid type: floating point `1.0`, expected u64"},
        {R"({"sectionPageRestarts": [true]})",
         "error: invalid type: boolean `true`, expected struct SectionPageRestart"},
        {R"({"sectionPageRestarts": {}})", "error: invalid type: map, expected a sequence"},
        {R"({"sections": [null]})",
         "error: invalid type: null, expected struct SectionLayoutContract"},
        {R"({"sections": {}})", "error: invalid type: map, expected a sequence"},
        {R"({"sections": [["s1"]]})", R"({"sections":[{"sectionId":"s1"}]})"},
        {R"({"sections": [{"pageSize": "letter", "watermark": {"kind": "text"}}]})",
         R"({"sections":[{"pageSize":"letter","watermark":{"kind":"text"}}]})"},
        {R"({"sections": [[null, null, null, null, null, null, null, 1, 2]]})",
         R"({"sections":[{"watermark":1,"noteSettings":2}]})"},
        {R"({"sections": [[null, null, null, null, null, null, null, 1, 2, 3]]})",
         "error: trailing characters"},
        {R"({"sections": [{"columns": {"count": 2}}]})", "error: missing field `gap`"},
        {R"({"sections": [{"sectionId": 5}]})",
         "error: invalid type: integer `5`, expected a string"},
        {R"({"sections": [{"sectionId": "a", "sectionId": "b"}]})",
         "error: duplicate field `sectionId`"},
        // Page borders are held unread for the display-list build; the array
        // form has no place for them.
        {R"({"pageBorders": {"top": 5, "display": ["x"]}})",
         R"({"pageBorders":{"display":["x"],"top":5}})"},
        {R"({"pageBorders": null})", "{}"},
        {R"({"pageBorders": 1, "pageBorders": 2})", "error: duplicate field `pageBorders`"},
    };
    for (const auto& c : cases) EXPECT_EQ(options_outcome(c.input), c.expected) << c.input;
}

// Inspects the parsed map rather than the written text. From the keys "2", "02", "2" it holds two
// entries: "2" and "02" stay apart as strings, and "2" takes the later value 50.
TEST(LayoutOptions, FootnoteKeysAreHeldAsGiven) {
    Input input;
    ASSERT_EQ(
        envelope_outcome(
            R"({"measured": [], "options": {"footnoteReservedHeights": {"2": 30, "02": 40, "2": 50}}})",
            &input),
        "ok");
    // The optional map is dereferenced directly because the envelope above supplies it and parsing
    // was asserted ok.
    const auto& heights = *input.options.footnote_reserved_heights;
    EXPECT_EQ(heights.size(), 2u);
    EXPECT_EQ(heights.at("2"), 50.0);
    EXPECT_EQ(heights.at("02"), 40.0);
    EXPECT_FALSE(heights.contains("1"));
}

}  // namespace
}  // namespace docx_layout
