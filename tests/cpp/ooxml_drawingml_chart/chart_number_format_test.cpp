// Numbers through chart format codes: sections, brackets, placeholders,
// grouping, percent and literal text; the default texts; the label fields.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ooxml_drawingml/chart/scale/label_fields.hpp"
#include "ooxml_drawingml/chart/scale/number_format.hpp"

namespace {

using namespace ooxml_drawingml::chart;

// Each case runs one code on one value; an empty optional means the function gives no text at all,
// which differs from an empty string: "0;;" on -3 gives "" through its empty second section. The
// cases also show that -0.001 under "#,##0.00" prints "0.00" without a minus sign, and that
// "#,##0;(#,##0)" falls back to its first section for zero.
TEST(ChartNumberFormat, Codes) {
    struct Case {
        std::string code;
        double value;
        std::optional<std::string> expected;  // nothing: not supported
    };
    const Case cases[] = {
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", -5, "-5.00"},
        {"#,##0.00", -0.001, "0.00"},
        {"0%", 0.256, "26%"},
        {"0.0%", 0.5, "50.0%"},
        {"#,##0;(#,##0)", -1234, "(1,234)"},
        {"#,##0;(#,##0)", 0, "0"},
        {"0;-0;\\n\\i\\l", 0, "nil"},
        {"0;;", -3, ""},
        {"[Red]0.0", 2.25, "2.3"},
        {"[Blue]General", 1, std::nullopt},
        {"General", -2.5, "-2.5"},
        {"[$\xE2\x82\xAC-407]#,##0.00", 1000, "\xE2\x82\xAC" "1,000.00"},
        {"[$-409]0", 7, "7"},
        {"[Color10]0", 7, "7"},
        {"0.##", 3, "3."},
        {"0.#?", 1.5, "1.5 "},
        {"#.00", 0.5, ".50"},
        {"00000", 42, "00042"},
        {"0 \\k\\g", 12, "12 kg"},
        {"0 \\u\\n\\i\\t\\s", 12, std::nullopt},
        {"0% off", 0.12, "12 off%"},
        {"0% done", 0.12, std::nullopt},
        {"\\N/\\A", 5, "N/A"},
        {"\"a\"0\" b\"", 3, "a3 b"},
        {"yyyy-mm-dd", 1, std::nullopt},
        {"0.00E+00", 1, std::nullopt},
        {"h:mm", 1, std::nullopt},
        {"mm/dd", 1, std::nullopt},
        {"[>=100]0", 1, std::nullopt},
        {"[Red0", 1, std::nullopt},
        {"", 1, std::nullopt},
        {"0", std::numeric_limits<double>::infinity(), std::nullopt},
        // Too large for the digits asked: no label rather than "inf".
        {"0.000000000", 1e300, std::nullopt},
        {"0%", 1e307, std::nullopt},
        {"0", 1e20, "100000000000000000000"},
    };
    for (const Case& c : cases) {
        // std::to_string prints six decimals, so the trace shows 0.256 as "0.256000" and 1e300 in
        // full.
        SCOPED_TRACE(c.code + " with " + std::to_string(c.value));
        // Comparing optionals keeps "not supported" apart from "supported but empty".
        EXPECT_EQ(format_number_with_code(c.code, c.value), c.expected);
    }
}

// The table pins the exact default texts. 0.125 and 0.25 come out as "0.1" and "0.2", -0.004 keeps
// its sign as "-0", and 0.0299999999 gives "0.0" as a number but "3%" as a percent.
TEST(ChartNumberFormat, DefaultTextsAndPieces) {
    struct Case {
        double value;
        std::string number, percent;
    };
    const Case cases[] = {
        {1234.7, "1235", "123470%"}, {0.26, "0.3", "26%"},     {3.004, "3", "300%"},
        {42, "42", "4200%"},         {0.125, "0.1", "12.5%"},  {-0.004, "-0", "-0.4%"},
        {0.25, "0.2", "25%"},        {1.5, "1.5", "150%"},     {0.0299999999, "0.0", "3%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(default_number_text(c.value), c.number);
        EXPECT_EQ(default_percent_text(c.value), c.percent);
    }
    using Affixes = std::pair<std::string, std::string>;
    // The pair is the literal text before and after the number part. Escaped and quoted characters
    // join it, while "_(" and "* " add nothing, so "_(\"$\"* #" leaves only "$" in front.
    EXPECT_EQ(split_literal_affixes("0.0 \\k\\g"), (Affixes{"", " kg"}));
    EXPECT_EQ(split_literal_affixes("(#,##0)"), (Affixes{"(", ")"}));
    EXPECT_EQ(split_literal_affixes("_(\"$\"* #"), (Affixes{"$", ""}));
    // Commas go into the integer part only, and leading zeros count as digits: "0001234" becomes
    // "0,001,234". Text with no integer part, as ".5", passes unchanged.
    EXPECT_EQ(group_thousands("1234567.5"), "1,234,567.5");
    EXPECT_EQ(group_thousands("0001234"), "0,001,234");
    EXPECT_EQ(group_thousands(".5"), ".5");
}

TEST(ChartLabelFields, CategoriesAndFields) {
    ChartSeries first;
    first.name = "North";
    first.categories = {"Q1", "Q2"};
    // The NaN at index 1 stays in the values, so its VALUE field below prints "0". The finite
    // points 10 and 30 give the 25% and 75% shares of the total 40.
    first.values = {10, std::nan(""), 30};
    ChartSeries second;
    second.categories = {"a", "b", "", "d"};
    const std::vector<ChartSeries> series{first, second};
    ChartBudget budget;
    // The indexes are built under a budget and are what CategoryLabels and label_field_text read.
    const auto indexes = index_series_list(series, budget);
    // Labels come from the series' category lists. Index 2 takes the second series' empty entry
    // and gives "", index 3 takes "d", and index 4, beyond every list, falls back to the one-based
    // number "5".
    const CategoryLabels labels(indexes);
    EXPECT_EQ(labels.label(1), "Q2");
    EXPECT_EQ(labels.label(2), "");
    EXPECT_EQ(labels.label(3), "d");
    EXPECT_EQ(labels.label(4), "5");

    const std::optional<std::string> percent = "0%";
    const std::optional<std::string> none;
    const SeriesPointIndex& north = indexes.front();
    // The arguments after the series are the labels, the point index, the total used for shares,
    // and an optional format code. With no code, VALUE prints the plain number.
    EXPECT_EQ(label_field_text("VALUE", north, labels, 0, 40, none), "10");
    EXPECT_EQ(label_field_text("VALUE", north, labels, 1, 40, none), "0");
    EXPECT_EQ(label_field_text("PERCENTAGE", north, labels, 0, 40, none), "25%");
    EXPECT_EQ(label_field_text("PERCENTAGE", north, labels, 2, 40, percent), "75%");
    // A zero total yields "0%" rather than a division result.
    EXPECT_EQ(label_field_text("PERCENTAGE", north, labels, 2, 0, none), "0%");
    EXPECT_EQ(label_field_text("SERIESNAME", north, labels, 0, 0, none), "North");
    // The second series has no name, so SERIESNAME gives an empty text.
    EXPECT_EQ(label_field_text("SERIESNAME", indexes[1], labels, 0, 0, none), "");
    EXPECT_EQ(label_field_text("CATEGORYNAME", north, labels, 3, 0, none), "d");
    // Field names match only as written: lower-case "value" is not VALUE and gives "".
    EXPECT_EQ(label_field_text("value", north, labels, 0, 0, none), "");
}

}  // namespace
