/*
 * Tests reading a typeset line and its three kinds of advance list, by key and by array position,
 * on both roads: buffered, and through a value tree. expect_both_paths takes an input, its
 * expected written-back text or refusal, and a second expectation where the value road differs.
 * The cases show three such differences: a whole float such as 2.0 passes as an integer there, a
 * repeated key keeps its last value, and an overlong array is refused with "fewer elements in
 * array". The last test writes a resident row into the build input and reads it back both ways.
 */
#include "docx_layout/wire/line_in.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "docx_layout/input/typeset_row.hpp"
#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

namespace json = platform::json;
using wire_test::expect_both_paths;
using wire_test::TwoPathCase;

// A line with nothing set, as written back.
const std::string BARE_LINE =
    R"({"headRun":0,"headChar":0,"tailRun":0,"tailChar":0,"width":0.0,"ascent":0.0,"lineHeight":0.0,"syntheticFallback":false,"runAdvances":[],"clusterAdvances":[],"bidiSlices":[]})";

// Every member in the array form, and one element more.
const std::string LONG_LINE = "[0, 0, 0, 0, 0, 0, 0, false, null, null, null, [], [], [], 0]";

// Every line member has a default, so {} and [] both read as BARE_LINE. The array positions follow
// the written order, with headRun, headChar, tailRun and tailChar first.
TEST(LineIn, DefaultsNumberKindsAndRefusals) {
    // LONG_LINE puts null in the three offsets' slots and empty lists in the three advance lists'
    // slots, so the trailing 0 is its only fault. Keys match by case, so "Width" is skipped. A
    // negative or null count is refused on both roads. A leftOffset of 0 is kept as 0.0, apart
    // from an absent one.
    const TwoPathCase cases[] = {
        {"{}", BARE_LINE},
        {"[]", BARE_LINE},
        {"[3, 0, 3, 5]",
         R"({"headRun":3,"headChar":0,"tailRun":3,"tailChar":5,"width":0.0,"ascent":0.0,"lineHeight":0.0,"syntheticFallback":false,"runAdvances":[],"clusterAdvances":[],"bidiSlices":[]})"},
        {LONG_LINE, "error: invalid length 15, expected 14 elements in sequence",
         "error: invalid length 15, expected fewer elements in array"},
        // Descent and segments are written for every line but drawing never
        // reads them, nor a key of its own.
        {R"({"descent": 3, "segments": [{"headRun": 0}], "Width": "x"})", BARE_LINE},
        // Only buffered reading meets an unnormalised whole float.
        {R"({"headChar": 2.0})", "error: invalid type: floating point `2.0`, expected usize",
         R"({"headRun":0,"headChar":2,"tailRun":0,"tailChar":0,"width":0.0,"ascent":0.0,"lineHeight":0.0,"syntheticFallback":false,"runAdvances":[],"clusterAdvances":[],"bidiSlices":[]})"},
        {R"({"headChar": -1})", "error: invalid value: integer `-1`, expected usize"},
        {R"({"tailRun": null})", "error: invalid type: null, expected usize"},
        {R"({"width": null})", "error: invalid type: null, expected f64"},
        {R"({"lineHeight": "15"})", R"(error: invalid type: string "15", expected f64)"},
        {R"({"syntheticFallback": 1})", "error: invalid type: integer `1`, expected a boolean"},
        {R"({"leftOffset": null, "rightOffset": null, "floatSkipBefore": null})", BARE_LINE},
        {R"({"runAdvances": null})", "error: invalid type: null, expected a sequence"},
        // A value tree holds a key once, its last value.
        {R"({"width": 1, "width": 2})", "error: duplicate field `width`",
         R"({"headRun":0,"headChar":0,"tailRun":0,"tailChar":0,"width":2.0,"ascent":0.0,"lineHeight":0.0,"syntheticFallback":false,"runAdvances":[],"clusterAdvances":[],"bidiSlices":[]})"},
        {"5", "error: invalid type: integer `5`, expected struct LineIn"},
        // A line whose head run comes after its tail run is drawing's to handle.
        {R"({"headRun": 4, "tailRun": 1, "width": 12, "leftOffset": 0, "syntheticFallback": true})",
         R"({"headRun":4,"headChar":0,"tailRun":1,"tailChar":0,"width":12.0,"ascent":0.0,"lineHeight":0.0,"syntheticFallback":true,"leftOffset":0.0,"runAdvances":[],"clusterAdvances":[],"bidiSlices":[]})"},
    };
    // Each case is run on both roads.
    for (const auto& c : cases) expect_both_paths(c, LINE_IN);
}

// Each advance kind has its own array order. Run advances take five positions (runIndex,
// startChar, endChar, advance, logicalOrder). Cluster advances take seven, with xOffset and
// bidiLevel before logicalOrder. Bidi slices take seven, with bidiLevel and visualOrder where
// clusters have xOffset and bidiLevel. Every member is optional, so {} reads as {}.
TEST(LineIn, AdvancesAndSlices) {
    // xOffset is not a run-advance member and is skipped even as a string. A null startChar reads
    // as absent. With runIndex given as null and then 1, the value road keeps the 1.
    const TwoPathCase runs[] = {
        {"[2, 0, 4, 13.5, 7]",
         R"({"runIndex":2,"startChar":0,"endChar":4,"advance":13.5,"logicalOrder":7})"},
        {"[2, 0, 4, 13.5, 7, 1]", "error: invalid length 6, expected 5 elements in sequence",
         "error: invalid length 6, expected fewer elements in array"},
        {"{}", "{}"},
        {"[]", "{}"},
        {R"({"advance": 12, "xOffset": "skipped", "startChar": null})", R"({"advance":12.0})"},
        {R"({"advance": "12"})", R"(error: invalid type: string "12", expected f64)"},
        {R"({"runIndex": -1})", "error: invalid value: integer `-1`, expected usize"},
        {R"({"endChar": 1.5})", "error: invalid type: floating point `1.5`, expected usize"},
        {R"({"logicalOrder": -1})", "error: invalid value: integer `-1`, expected u64"},
        {R"({"runIndex": null, "runIndex": 1})", "error: duplicate field `runIndex`",
         R"({"runIndex":1})"},
        {"true", "error: invalid type: boolean `true`, expected struct TypesetRunAdvanceIn"},
    };
    for (const auto& c : runs) expect_both_paths(c, TYPESET_RUN_ADVANCE_IN);

    // bidiLevel is a u8, so 255 is the largest taken and 256 or -1 is refused. visualOrder is not
    // a cluster member and is skipped.
    const TwoPathCase clusters[] = {
        {"[1, 0, 2, 7.5, -1, 255, 3]",
         R"({"runIndex":1,"startChar":0,"endChar":2,"advance":7.5,"xOffset":-1.0,"bidiLevel":255,"logicalOrder":3})"},
        {R"({"bidiLevel": 256})", "error: invalid value: integer `256`, expected u8"},
        {R"({"bidiLevel": -1})", "error: invalid value: integer `-1`, expected u8"},
        {R"({"bidiLevel": 1.0})", "error: invalid type: floating point `1.0`, expected u8",
         R"({"bidiLevel":1})"},
        {R"({"visualOrder": 3, "bidiLevel": 1})", R"({"bidiLevel":1})"},
        {"[0, 0, 0, 0, 0, 0, 0, 0]", "error: invalid length 8, expected 7 elements in sequence",
         "error: invalid length 8, expected fewer elements in array"},
        {"5", "error: invalid type: integer `5`, expected struct TypesetClusterAdvanceIn"},
    };
    for (const auto& c : clusters) expect_both_paths(c, TYPESET_CLUSTER_ADVANCE_IN);

    // xOffset is skipped for a slice, and a slice must be an object or an array, never null.
    const TwoPathCase slices[] = {
        {"[0, 1, 3, 4.25, 1, 2, 0]",
         R"({"runIndex":0,"startChar":1,"endChar":3,"advance":4.25,"bidiLevel":1,"visualOrder":2,"logicalOrder":0})"},
        {R"({"visualOrder": -2})", "error: invalid value: integer `-2`, expected u64"},
        {R"({"xOffset": 3})", "{}"},
        {"null", "error: invalid type: null, expected struct TypesetBidiSliceIn"},
    };
    for (const auto& c : slices) expect_both_paths(c, TYPESET_BIDI_SLICE_IN);

    // A list that is no list, inside a line.
    expect_both_paths({R"({"bidiSlices": {}})", "error: invalid type: map, expected a sequence"},
                      LINE_IN);
    // A fault deep in a list, here the second cluster's bidiLevel of 300, refuses the whole line
    // with the inner message unchanged.
    expect_both_paths(
        {R"({"clusterAdvances": [{}, {"bidiLevel": 300}]})",
         "error: invalid value: integer `300`, expected u8"},
        LINE_IN);
}

// The resident writer puts a line into the build input; the wire reads it
// back with everything drawing uses, on either road.
TEST(LineIn, ResidentLinesReadBack) {
    // The row carries descent and segments, which a line never reads, so the expected line below
    // lacks them. A left_offset of 0.0 and a default-constructed second run advance check that set
    // but empty values survive the trip.
    TypesetRow row{.head_run = 1,
                   .head_char = 2,
                   .tail_run = 3,
                   .tail_char = 4,
                   .width = 100.5,
                   .ascent = 12,
                   .descent = 3,
                   .line_height = 16,
                   .synthetic_fallback = true,
                   .left_offset = 0.0,
                   .right_offset = 7.5,
                   .segments = std::vector<TypesetRowSegment>{{0, 0, 1, 1, 2, 3, 4}},
                   .float_skip_before = 9,
                   .run_advances = std::vector<TypesetRunAdvance>{{.advance = 12}, {}},
                   .cluster_advances = std::vector<TypesetClusterAdvance>{
                       {.run_index = 0, .advance = 12, .x_offset = 1, .bidi_level = 1}},
                   .bidi_slices = std::vector<TypesetBidiSlice>{
                       {.run_index = 0, .bidi_level = 2, .visual_order = 1, .logical_order = 0}}};
    // The row without descent and segments, member for member.
    const LineIn expected{.head_run = 1,
                          .head_char = 2,
                          .tail_run = 3,
                          .tail_char = 4,
                          .width = 100.5,
                          .ascent = 12,
                          .line_height = 16,
                          .synthetic_fallback = true,
                          .left_offset = 0.0,
                          .right_offset = 7.5,
                          .float_skip_before = 9,
                          .run_advances = {{.advance = 12}, {}},
                          .cluster_advances = {{.run_index = 0,
                                                .advance = 12,
                                                .x_offset = 1,
                                                .bidi_level = 1}},
                          .bidi_slices = {{.run_index = 0,
                                           .bidi_level = 2,
                                           .visual_order = 1,
                                           .logical_order = 0}}};

    // Written: integers as integers, lengths as floats, an empty advance as {}.
    const std::string written = json::to_text(json::to_value(row, TYPESET_ROW), json::JSON_VALUE);
    // The advance with only advance set writes 12.0, and the default-constructed one writes {}.
    EXPECT_NE(written.find(R"("runAdvances":[{"advance":12.0},{}])"), std::string::npos) << written;
    // bidi_level is written as a bare integer, not a float, and another member follows it.
    EXPECT_NE(written.find(R"("bidiLevel":1,)"), std::string::npos) << written;
    // A left offset of zero is still written, as a float, because it is set.
    EXPECT_NE(written.find(R"("leftOffset":0.0)"), std::string::npos) << written;

    // Value road: the row's value tree is read straight into a line.
    auto by_value = json::read_value(json::to_value(row, TYPESET_ROW), LINE_IN);
    // ASSERT stops the test before a failed result is dereferenced.
    ASSERT_TRUE(by_value) << by_value.error().detail;
    EXPECT_EQ(*by_value, expected);
    // Buffered road: the same tree is first turned into buffered content.
    auto buffered = json::read_content(json::to_content(json::to_value(row, TYPESET_ROW)), LINE_IN);
    ASSERT_TRUE(buffered) << buffered.error().detail;
    EXPECT_EQ(*buffered, expected);

    // Absent offsets are left out, and a metric that is not finite is
    // written as null, which the wire refuses.
    row.left_offset.reset();
    // segments, float_skip_before and run_advances are unset too; only the absence of leftOffset
    // is checked.
    row.segments.reset();
    row.float_skip_before.reset();
    row.run_advances.reset();
    // Here the row goes to text directly, without the value step.
    EXPECT_EQ(json::to_text(row, TYPESET_ROW).find("leftOffset"), std::string::npos);
    // NaN has no JSON number, so it is written as null, and the required f64 lineHeight refuses it
    // on the value road.
    row.line_height = NAN;
    auto refused = json::read_value(json::to_value(row, TYPESET_ROW), LINE_IN);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().detail, "invalid type: null, expected f64");
}

}  // namespace
}  // namespace docx_layout
