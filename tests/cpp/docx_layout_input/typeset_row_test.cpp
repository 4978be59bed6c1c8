/*
 * Checks how a typeset line (TypesetRow) inside a paragraph's measure is read and written back:
 * its object and array forms, the types and ranges of its members, and its optional lists of
 * segments, cluster and run advances and bidi slices. line_outcome wraps one line in a paragraph
 * measure with totalHeight 1 and cuts the written line back out. The last test writes a row
 * directly and shows that non-finite numbers come out as null.
 */
#include "docx_layout/input/typeset_row.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "envelope_outcome.hpp"

namespace docx_layout {
namespace {

using testing::Case;
using testing::measure_outcome;

// One line read in a paragraph's measure, and written back.
std::string line_outcome(std::string_view line) {
    // Errors return whole, because the cut markers are not found in them.
    const std::string outcome = measure_outcome(
        R"({"kind": "paragraph", "totalHeight": 1, "lines": [)" + std::string(line) + "]}");
    return testing::between(outcome, R"({"kind":"paragraph","lines":[)", R"(],"totalHeight":1.0})");
}

// Gives the eight required members by position, with the same values as ROW_KEYS, then pads with
// nulls up to `elements`. With 8 or fewer, no padding is added.
std::string array_of(int elements) {
    std::string text = "[0, 0, 1, 4, 12, 10, 3, 15";
    for (int i = 8; i < elements; ++i) text += ", null";
    return text + "]";
}

// Written form: run and char indices stay integers, and measures become f64 (12 → 12.0).
const std::string ROW =
    R"("headRun":0,"headChar":0,"tailRun":1,"tailChar":4,"width":12.0,"ascent":10.0,"descent":3.0,"lineHeight":15.0)";
const std::string ROW_KEYS =
    R"("headRun": 0, "headChar": 0, "tailRun": 1, "tailChar": 4, "width": 12, "ascent": 10, "descent": 3, "lineHeight": 15)";

// The array form takes thirteen to sixteen elements: twelve is refused as too short, seventeen as
// too long. Indices are usize, which refuses 3.0 and -1. "HeadRun" differs from "headRun" only by
// case, is dropped, and so headRun is missing. A segment's array form needs seven elements. A
// cluster advance has only optional members, so {} and [] both read, eight elements are too many,
// and bidiLevel is a u8 that refuses 256. Null lists are left out when written.
TEST(TypesetRow, FormsAndRefusals) {
    const Case cases[] = {
        {"{" + ROW_KEYS + "}", "{" + ROW + "}"},
        {array_of(13), "{" + ROW + "}"},
        {array_of(16), "{" + ROW + "}"},
        {array_of(12), "error: invalid length 12, expected struct TypesetRow with 16 elements"},
        {array_of(17), "error: invalid length 17, expected 16 elements in sequence"},
        {R"({"headRun": 0, "headChar": 0, "tailRun": 1, "tailChar": 4, "width": 12, "ascent": 10, "lineHeight": 15})",
         "error: missing field `descent`"},
        {R"({"HeadRun": 0, "headChar": 0, "tailRun": 1, "tailChar": 4, "ascent": 10, "descent": 3, "lineHeight": 15})",
         "error: missing field `headRun`"},
        {R"({"headRun": 0, "headChar": 3.0})",
         "error: invalid type: floating point `3.0`, expected usize"},
        {R"({"headRun": -1})", "error: invalid value: integer `-1`, expected usize"},
        {"{" + ROW_KEYS + R"(, "leftOffset": null, "leftOffset": 2})",
         "error: duplicate field `leftOffset`"},
        {"{" + ROW_KEYS + R"(, "syntheticFallback": 0})",
         "error: invalid type: integer `0`, expected a boolean"},
        {"{" + ROW_KEYS + R"(, "segments": null, "bidiSlices": null})", "{" + ROW + "}"},
        {"{" + ROW_KEYS + R"(, "segments": [], "floatSkipBefore": 4, "syntheticFallback": false})",
         "{" + ROW + R"(,"syntheticFallback":false,"segments":[],"floatSkipBefore":4.0})"},
        {"{" + ROW_KEYS + R"(, "segments": {}})", "error: invalid type: map, expected a sequence"},
        {"{" + ROW_KEYS + R"(, "segments": [[0, 0, 1, 4, 0, 100, 12]]})",
         "{" + ROW +
             R"(,"segments":[{"headRun":0,"headChar":0,"tailRun":1,"tailChar":4,"leftOffset":0.0,"availableWidth":100.0,"width":12.0}]})"},
        {"{" + ROW_KEYS + R"(, "segments": [[0, 0, 1, 4, 0, 100]]})",
         "error: invalid length 6, expected struct TypesetRowSegment with 7 elements"},
        {"{" + ROW_KEYS + R"(, "segments": [{"headRun": 0}]})", "error: missing field `headChar`"},
        {"{" + ROW_KEYS + R"(, "clusterAdvances": [{}, [], [1, 0, 2, 7.5, -1, 255, 3]]})",
         "{" + ROW +
             R"(,"clusterAdvances":[{},{},{"runIndex":1,"startChar":0,"endChar":2,"advance":7.5,"xOffset":-1.0,"bidiLevel":255,"logicalOrder":3}]})"},
        {"{" + ROW_KEYS + R"(, "clusterAdvances": [{"bidiLevel": 256}]})",
         "error: invalid value: integer `256`, expected u8"},
        {"{" + ROW_KEYS + R"(, "clusterAdvances": [[1, 2, 3, 4, 5, 6, 7, 8]]})",
         "error: invalid length 8, expected 7 elements in sequence"},
        {"{" + ROW_KEYS + R"(, "bidiSlices": [[0, 0, 1, 2.5, 1, 0]], "runAdvances": [[0]]})",
         "{" + ROW +
             R"(,"runAdvances":[{"runIndex":0}],"bidiSlices":[{"runIndex":0,"startChar":0,"endChar":1,"advance":2.5,"bidiLevel":1,"visualOrder":0}]})"},
        {"{" + ROW_KEYS + R"(, "runAdvances": [{"logicalOrder": -2}]})",
         "error: invalid value: integer `-2`, expected u64"},
        {"5", "error: invalid type: integer `5`, expected struct TypesetRow"},
    };
    // Each case is read as the paragraph's only line.
    for (const auto& c : cases) EXPECT_EQ(line_outcome(c.input), c.expected) << c.input;
}

TEST(TypesetRow, NonFiniteNumbersAreWrittenNull) {
    // Members left at their defaults are written as 0 or 0.0. width is NaN and leftOffset
    // infinite, and both come out as null rather than as invalid JSON numbers.
    TypesetRow row{.width = NAN, .left_offset = INFINITY};
    EXPECT_EQ(
        platform::json::to_text(row, TYPESET_ROW),
        R"({"headRun":0,"headChar":0,"tailRun":0,"tailChar":0,"width":null,"ascent":0.0,"descent":0.0,"lineHeight":0.0,"leftOffset":null})");
}

}  // namespace
}  // namespace docx_layout
