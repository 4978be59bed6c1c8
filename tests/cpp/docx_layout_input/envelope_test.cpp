/*
 * Checks Input::deserialize on whole envelopes. It covers the object and array forms of the top
 * level and of each measured element, the error each refusal yields, the position an error message
 * carries, and the nesting depth the reader allows. Outcomes come from envelope_outcome and
 * block_outcome, which turn a read into "ok", written text, or the error detail. The last test
 * reads block ids in both their forms and writes them with write_block_id_entry.
 */
#include "docx_layout/input/envelope.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "envelope_outcome.hpp"

namespace docx_layout {
namespace {

using testing::block_outcome;
using testing::Case;
using testing::envelope_outcome;

// Builds `levels` empty arrays nested in one another, each adding one level of depth. For example,
// 2 gives "[[]]".
std::string nested_arrays(std::size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

// The top-level array has two positions, measured then options, and only measured is required.
// Whitespace around the value is accepted, and unknown keys such as "note" are ignored. Trailing
// text and trailing commas are refused. options may be left out but may not be null. NaN is not
// JSON and is refused.
TEST(Envelope, FormsAndRefusals) {
    const Case cases[] = {
        {R"({"measured": []})", "ok"},
        {R"({"measured": [], "note": {"a": [1, null]}})", "ok"},
        {"[[]]", "ok"},
        {"[[], {}]", "ok"},
        {"[[], []]", "ok"},
        {" \n{\"measured\": []} \t\r\n", "ok"},
        {"[]", "error: invalid length 0, expected struct Input with 2 elements"},
        {"[[], {}, 1]", "error: trailing characters"},
        {"[[], {},]", "error: trailing comma"},
        {R"({"options": {}})", "error: missing field `measured`"},
        {R"({"measured": [], "options": null})",
         "error: invalid type: null, expected struct LayoutOptions"},
        {R"({"measured": null})", "error: invalid type: null, expected a sequence"},
        {R"({"measured": {}})", "error: invalid type: map, expected a sequence"},
        {R"({"measured": [], "measured": []})", "error: duplicate field `measured`"},
        {R"({"measured": [], "options": {}, "options": {}})", "error: duplicate field `options`"},
        {R"("measured")", "error: invalid type: string \"measured\", expected struct Input"},
        {R"({"measured": []} x)", "error: trailing characters"},
        {"", "error: EOF while parsing a value"},
        {R"({"measured": [NaN]})", "error: expected value"},
    };
    for (const auto& c : cases) EXPECT_EQ(envelope_outcome(c.input), c.expected) << c.input;

    // Reading [[]] gives an Input equal to a default-constructed one.
    Input input;
    ASSERT_EQ(envelope_outcome("[[]]", &input), "ok");
    EXPECT_EQ(input, Input{});
}

TEST(Envelope, ErrorsCarryThePositionTheReaderReached) {
    auto missing = Input::deserialize("{\"options\": {}\n}");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "missing field `measured` at line 2 column 1");
    // A block is buffered whole before its record is read, so its error
    // stands just past it.
    auto no_id = Input::deserialize(
        "{\"measured\": [\n {\"block\": {\"kind\": \"pageBreak\"}, \"measure\": []}]}");
    ASSERT_FALSE(no_id);
    EXPECT_EQ(no_id.error().message(), "missing field `id` at line 2 column 32");
}

// 126 nested arrays plus the envelope object make 127 levels, which pass. 127 arrays make 128
// levels, which fail, so the budget is 127 levels.
TEST(Envelope, NestingStopsAtTheReadersBudget) {
    // The envelope's own object is the first level.
    const std::string deep_ok = R"({"measured": [], "x": )" + nested_arrays(126) + "}";
    EXPECT_EQ(envelope_outcome(deep_ok), "ok");
    const std::string too_deep = R"({"measured": [], "x": )" + nested_arrays(127) + "}";
    EXPECT_EQ(envelope_outcome(too_deep), "error: recursion limit exceeded");
    // Levels inside a buffered block count the same.
    const std::string deep_block = R"({"measured": [{"block": {"kind": "heading", "x": )" +
                                   nested_arrays(123) + R"(}, "measure": ["pageBreak"]}]})";
    // Above the arrays sit the envelope object, the measured array, its element and the block
    // object, four levels in all. So 123 arrays reach 127 levels, and 124 arrays go past the
    // budget.
    EXPECT_EQ(envelope_outcome(deep_block), "ok");
    const std::string too_deep_block = R"({"measured": [{"block": {"kind": "heading", "x": )" +
                                       nested_arrays(124) + R"(}, "measure": ["pageBreak"]}]})";
    EXPECT_EQ(envelope_outcome(too_deep_block), "error: recursion limit exceeded");
}

// A measured element is either an object with block and measure, in any order and with unknown
// keys ignored, or an array [block, measure]. That array must have exactly two elements, and a
// third is reported as trailing characters. A block in array form still needs a measure beside it.
// A null element, block or measure is refused with the type each position expects.
TEST(Envelope, MeasuredElements) {
    const Case cases[] = {
        {R"({"measured": [{"measure": {"kind": "pageBreak"}, "block": {"kind": "pageBreak", "id": 1}, "note": 5}]})",
         "ok"},
        {R"({"measured": [[{"kind": "pageBreak", "id": 1}, {"kind": "pageBreak"}]]})", "ok"},
        {R"({"measured": [[{"kind": "pageBreak", "id": 1}, {"kind": "pageBreak"}, 3]]})",
         "error: trailing characters"},
        {R"({"measured": [[{"kind": "pageBreak", "id": 1}]]})",
         "error: invalid length 1, expected struct MeasuredBlock with 2 elements"},
        {R"({"measured": [[]]})",
         "error: invalid length 0, expected struct MeasuredBlock with 2 elements"},
        {R"({"measured": [{}]})", "error: missing field `block`"},
        {R"({"measured": [{"block": ["pageBreak", null, 1, null, null]}]})",
         "error: missing field `measure`"},
        {R"({"measured": [{"block": ["heading"], "block": ["heading"], "measure": ["x"]}]})",
         "error: duplicate field `block`"},
        {R"({"measured": [{"block": ["heading"], "measure": ["x"], "measure": ["x"]}]})",
         "error: duplicate field `measure`"},
        {R"({"measured": [null]})", "error: invalid type: null, expected struct MeasuredBlock"},
        {R"({"measured": [{"block": null, "measure": ["x"]}]})",
         "error: invalid type: null, expected internally tagged enum LayoutBlock"},
        {R"({"measured": [{"block": ["x"], "measure": 5}]})",
         "error: invalid type: integer `5`, expected internally tagged enum BlockExtent"},
    };
    for (const auto& c : cases) EXPECT_EQ(envelope_outcome(c.input), c.expected) << c.input;

    // The object form and the array form of the same element read to equal Input values.
    Input both;
    ASSERT_EQ(envelope_outcome(cases[0].input, &both), "ok");
    Input arrays;
    ASSERT_EQ(envelope_outcome(cases[1].input, &arrays), "ok");
    EXPECT_EQ(both, arrays);
    ASSERT_EQ(both.measured.size(), 1u);
    // The block's kind and the measure's kind are both variants, and a page break is alternative 7
    // in each, so these checks depend on the order of the alternatives.
    EXPECT_EQ(both.measured[0].block.kind.index(), 7u);  // a page break
    EXPECT_EQ(both.measured[0].measure.kind.index(), 7u);
}

// Keys are case sensitive, so "Paragraph" reads as unsupported, and "Id" is unknown, which leaves
// id missing. An unsupported kind such as heading takes no members in array form. Here kind must
// be a name, unlike in measures nested in table cells. id may be a number or a string but not a
// boolean or null, and it is written back in the form given. In the array form, null comes first
// after the kind, then id, pmStart and pmEnd.
TEST(Envelope, BlockKinds) {
    const Case cases[] = {
        {R"({"kind": "pageBreak", "id": 3})", R"({"kind":"pageBreak","id":3.0})"},
        {R"({"id": 3, "pmEnd": 9, "kind": "pageBreak"})",
         R"({"kind":"pageBreak","id":3.0,"pmEnd":9.0})"},
        {R"(["pageBreak", null, "p3", 1, 2])",
         R"({"kind":"pageBreak","id":"p3","pmStart":1.0,"pmEnd":2.0})"},
        {R"({"kind": "Paragraph", "runs": 5})", R"({"kind":"unsupported"})"},
        {R"({"kind": "unsupported"})", R"({"kind":"unsupported"})"},
        {R"(["heading"])", R"({"kind":"unsupported"})"},
        {R"(["heading", 1])", "error: invalid length 1, expected 0 elements in sequence"},
        {R"({"kind": 3})", "error: invalid type: integer `3`, expected variant identifier"},
        {R"({"id": 3})", "error: missing field `kind`"},
        {"[]", "error: missing field `kind`"},
        {R"({"kind": "pageBreak", "kind": "pageBreak", "id": 1})", "error: duplicate field `kind`"},
        {R"({"kind": "pageBreak", "Id": 1})", "error: missing field `id`"},
        {R"({"kind": "columnBreak", "id": "3"})", R"({"kind":"columnBreak","id":"3"})"},
        {R"({"kind": "columnBreak", "id": true})",
         "error: data did not match any variant of untagged enum BlockId"},
        {R"({"kind": "columnBreak", "id": null})",
         "error: data did not match any variant of untagged enum BlockId"},
        {R"({"kind": "columnBreak", "id": 1, "pmStart": "0"})",
         "error: invalid type: string \"0\", expected f64"},
        {R"(["columnBreak", null, 1, null])",
         "error: invalid length 3, expected struct ColumnBreakBlock with 4 elements"},
        {R"(["columnBreak", null, 1, null, null, null])",
         "error: invalid length 5, expected 4 elements in sequence"},
    };
    for (const auto& c : cases) EXPECT_EQ(block_outcome(c.input), c.expected) << c.input;
}

TEST(Envelope, BlockIdsKeepTheirForm) {
    Input input;
    ASSERT_EQ(
        envelope_outcome(
            R"({"measured": [[["pageBreak", null, 3, null, null], ["pageBreak"]], [["pageBreak", null, "3", null, null], ["pageBreak"]]]})",
            &input),
        "ok");
    // std::get requires the variant to hold PageBreakBlock, which the read above guarantees for
    // both elements.
    const auto& number = std::get<PageBreakBlock>(input.measured[0].block.kind).id;
    const auto& text = std::get<PageBreakBlock>(input.measured[1].block.kind).id;
    // The same 3 given as a number and as a string stay distinct: one id holds a double and the
    // other a string.
    EXPECT_NE(number, text);
    EXPECT_EQ(number, BlockId{3.0});
    EXPECT_EQ(text, BlockId{std::string("3")});

    // write_block_id_entry writes a number id as a double and a text id as a string. An infinite
    // number has no JSON form, so it comes out as null.
    platform::json::TextWriter writer;
    writer.begin_object();
    write_block_id_entry(writer, "id", number);
    write_block_id_entry(writer, "blockId", text);
    write_block_id_entry(writer, "x", BlockId{std::numeric_limits<double>::infinity()});
    writer.end_object();
    EXPECT_EQ(std::move(writer).take(), R"({"id":3.0,"blockId":"3","x":null})");
}

}  // namespace
}  // namespace docx_layout
