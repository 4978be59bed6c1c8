/*
 * Checks the named value sets. Each one reads from a plain string, or from an object with a single
 * key whose value is null or an empty object, and writes back as the bare string. An unknown name
 * is refused with a message that lists the set's names in order. It also checks name() on enum
 * values, and a read through parse_content and read_content that yields the enum itself.
 */
#include "docx_layout/display_list/value_names.hpp"

#include <gtest/gtest.h>

#include "record_test_support.hpp"

namespace docx_layout {
namespace {

using testing::read_then_write;
using testing::ReadCase;

// Matching is case sensitive, so "Underline" is unknown. The value under the single key must be
// unit-like, either null or {}. An object with zero keys or two keys is refused as a map before
// any key is looked up.
TEST(ValueNames, ReadFromStringOrOneKeyObject) {
    const ReadCase cases[] = {
        {R"("underline")", R"("underline")"},
        {R"({"underline":null})", R"("underline")"},
        {R"({"underline":{}})", R"("underline")"},
        {R"("comment-range")", R"("comment-range")"},
        {R"({"underline":1})", "error: invalid type: integer `1`, expected unit"},
        {R"({"underline":{"a":1}})", "error: invalid type: map, expected unit"},
        {"{}", "error: invalid value: map, expected map with a single key"},
        {R"({"underline":null,"strike":null})",
         "error: invalid value: map, expected map with a single key"},
        {"0", "error: invalid type: integer `0`, expected string or map"},
        {"null", "error: invalid type: null, expected string or map"},
        {R"(["underline"])", "error: invalid type: sequence, expected string or map"},
        {R"("Underline")",
         "error: unknown variant `Underline`, expected one of `underline`, `strike`, "
         "`highlight`, `comment-range`, `spell`"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_then_write(c.input, DECORATION_KIND), c.expected) << c.input;
}

// The error text lists the names in declaration order, so each expected string fixes both the
// spelling and the order of its set. Adding or reordering a value changes these messages.
TEST(ValueNames, EverySetKnowsItsNamesInOrder) {
    const ReadCase cases[] = {
        {R"("Solid")",
         "error: unknown variant `Solid`, expected one of `solid`, `double`, `dotted`, "
         "`dashed`, `dashDot`, `dashDotDot`, `triple`, `thinThick`, `thickThin`, `wave`, "
         "`doubleWave`, `groove`, `ridge`, `inset`, `outset`"},
        {R"("thickThin")", R"("thickThin")"},
        {R"({"outset":{}})", R"("outset")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_then_write(c.input, BORDER_LINE_STYLE), c.expected) << c.input;
    EXPECT_EQ(read_then_write(R"("x")", LINE_ROLE),
              "error: unknown variant `x`, expected one of `border`, `table-border`, "
              "`table-cut`, `separator`");
    EXPECT_EQ(read_then_write(R"("x")", BORDER_OWNER),
              "error: unknown variant `x`, expected one of `cell`, `fragment`, `paragraph`, "
              "`textBox`");
    // name() turns an enum value into the same text the reader accepts; for example DashDotDot
    // gives "dashDotDot".
    EXPECT_EQ(BORDER_LINE_STYLE.name(BorderLineStyle::DashDotDot), "dashDotDot");
    EXPECT_EQ(LINE_ROLE.name(LineRole::TableCut), "table-cut");
    EXPECT_EQ(BORDER_OWNER.name(BorderOwner::TextBox), "textBox");
    // parse_content followed by read_content gives the enum value itself rather than text, so this
    // checks that the one-key object form reaches DecorationKind::Spell.
    auto content = platform::json::parse_content(R"({"spell":null})");
    ASSERT_TRUE(content);
    EXPECT_EQ(platform::json::read_content(*content, DECORATION_KIND), DecorationKind::Spell);
}

}  // namespace
}  // namespace docx_layout
