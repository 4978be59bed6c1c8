// The small records blocks and runs share: content-control groups and cell
// borders (runs' own records are in run_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "docx_layout/input/cell_borders.hpp"
#include "docx_layout/input/sdt_group.hpp"
#include "envelope_outcome.hpp"

namespace docx_layout {
namespace {

using testing::block_outcome;
using testing::Case;

// Wraps the groups in a pageBreak block and cuts out the text between the written prefix and
// suffix. The null case expects the whole block, because sdtGroups is then not written and the cut
// finds no markers. Error outcomes come back whole.
std::string groups_outcome(std::string_view groups) {
    const std::string outcome = block_outcome(R"({"kind": "pageBreak", "id": 1, "sdtGroups": )" +
                                              std::string(groups) + "}");
    return testing::between(outcome, R"({"kind":"pageBreak","sdtGroups":)", R"(,"id":1.0})");
}

// id and sdtType are required strings, so a numeric id is refused. The array form takes eight to
// twelve elements: seven and thirteen fail. controlId is an i64, which refuses 3.5 and 2^63.
// controlState keys are written sorted, and a null properties member is left out. The groups
// themselves must be a sequence, not a map.
TEST(SdtGroup, FormsAndRefusals) {
    const Case cases[] = {
        {"[]", "[]"},
        {"null", R"({"kind":"pageBreak","id":1.0})"},
        {R"([{"id": "c1", "sdtType": "richText", "tag": "t", "foo": 1}])",
         R"([{"id":"c1","sdtType":"richText","tag":"t"}])"},
        {R"([{"sdtType": "x"}])", "error: missing field `id`"},
        {R"([{"id": "a"}])", "error: missing field `sdtType`"},
        {R"([{}])", "error: missing field `id`"},
        {R"([{"id": 5, "sdtType": "x"}])", "error: invalid type: integer `5`, expected a string"},
        {R"([{"id": "a", "sdtType": "x", "tag": "1", "tag": "2"}])",
         "error: duplicate field `tag`"},
        {R"([["a", "x", null, null, null, null, null, null]])", R"([{"id":"a","sdtType":"x"}])"},
        {R"([["a", "x", null, null, null, null, null]])",
         "error: invalid length 7, expected struct SdtGroup with 12 elements"},
        {R"([["a", "x", null, null, null, null, null, null, null, null, null, null, null]])",
         "error: invalid length 13, expected 12 elements in sequence"},
        {R"([{"id": "a", "sdtType": "x", "controlId": 3.5}])",
         "error: invalid type: floating point `3.5`, expected i64"},
        {R"([{"id": "a", "sdtType": "x", "controlId": 9223372036854775808}])",
         "error: invalid value: integer `9223372036854775808`, expected i64"},
        {R"([{"id": "a", "sdtType": "x", "controlId": -4, "controlState": {"b": 1, "a": 2.5}, "properties": null, "checked": false}])",
         R"([{"id":"a","sdtType":"x","checked":false,"controlId":-4,"controlState":{"a":2.5,"b":1}}])"},
        {"{}", "error: invalid type: map, expected a sequence"},
        {"[5]", "error: invalid type: integer `5`, expected struct SdtGroup"},
    };
    for (const auto& c : cases) EXPECT_EQ(groups_outcome(c.input), c.expected) << c.input;
}

// Reads cell borders directly with the CELL_BORDERS descriptor rather than through a block, so the
// outcome is the borders alone.
TEST(CellBorders, FormsAndRefusals) {
    namespace json = platform::json;
    auto read = [](std::string_view text) -> std::string {
        auto content = json::parse_content(text);
        // A fixture that is not valid JSON is reported apart, so it cannot pass for a reader
        // refusal.
        if (!content) return "bad fixture";
        auto borders = json::read_content(*content, CELL_BORDERS);
        if (!borders) return "error: " + borders.error().detail;
        return json::to_text(*borders, CELL_BORDERS);
    };
    // The array form of the borders needs exactly four elements. Each side is a CellBorderSpec
    // whose array form is width, color and style. A null side is left out, and integer widths are
    // written as 2.0.
    const Case cases[] = {
        {"[null, null, null]",
         "error: invalid length 3, expected struct CellBorders with 4 elements"},
        {"[null, null, null, null, null]",
         "error: invalid length 5, expected 4 elements in sequence"},
        {R"({"top": {"width": 2}})", R"({"top":{"width":2.0}})"},
        {R"({"left": [1, "red", "single"], "top": null})",
         R"({"left":{"width":1.0,"color":"red","style":"single"}})"},
        {R"({"left": [1, "red"]})",
         "error: invalid length 2, expected struct CellBorderSpec with 3 elements"},
        {R"({"left": {}, "left": {}})", "error: duplicate field `left`"},
        {R"("none")", "error: invalid type: string \"none\", expected struct CellBorders"},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace docx_layout
