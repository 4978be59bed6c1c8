/*
 * Tests the VML style parser and value converters. parse_vml_style splits a style attribute into
 * ordered key and value pairs under caps. vml_length turns CSS-like lengths into pixels, and
 * px_to_emu converts pixels to EMU. vml_color_text normalises colour text with a fallback, and
 * parse_leading_float reads a number from the start of text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "docx_parse/vml/vml_style.hpp"
#include "docx_parse/vml/vml_values.hpp"

namespace docx_parse::vml {
namespace {

TEST(VmlStyle, KeysTrimmedLowerCasedAndReplacedInPlace) {
    // Keys are trimmed and lowercased, and empty declarations or ones with no colon are dropped.
    // The later width replaces the earlier value in its first position, so width stays ahead of
    // height.
    const VmlStyle style = parse_vml_style("Width : 10pt ; ;height:5pt;width:20pt;noColon");
    ASSERT_EQ(style.items().size(), 2u);
    EXPECT_EQ(style.items()[0].first, "width");
    EXPECT_EQ(style.items()[0].second, "20pt");
    EXPECT_EQ(style.items()[1].first, "height");
}

TEST(VmlStyle, RefusedAndOversizedKeysAreDropped) {
    const std::string long_key(200, 'k');
    // The refused names are dropped in any letter case, as Constructor shows, along with a
    // 200-byte key and an empty key.
    const VmlStyle style =
        parse_vml_style("__proto__:1;Constructor:2;prototype:3;" + long_key + ":4;:5;ok:6");
    ASSERT_EQ(style.items().size(), 1u);
    EXPECT_EQ(style.find("ok"), "6");
}

TEST(VmlStyle, CapsValuesAndDeclarations) {
    const VmlStyle big = parse_vml_style("v:" + std::string(5000, 'x'));
    // Values are cut to 4096 bytes.
    EXPECT_EQ(big.find("v")->size(), 4096u);

    // A two-byte character straddling the value cap is dropped whole.
    const VmlStyle split = parse_vml_style("v:" + std::string(4095, 'x') + "\xC3\xA9");
    EXPECT_EQ(split.find("v")->size(), 4095u);

    std::string many;
    for (int i = 0; i < 600; ++i) many.append("k").append(std::to_string(i)).append(":1;");
    const VmlStyle capped = parse_vml_style(many);
    // Of 600 declarations, only the first 512 are kept.
    EXPECT_EQ(capped.items().size(), 512u);
    EXPECT_TRUE(parse_vml_style(std::nullopt).empty());
}

TEST(VmlValues, Lengths) {
    struct Case {
        std::optional<std::string> text;
        bool bare_points;
        std::optional<double> px;
    };
    // A bare number is pixels, or points when bare_points is set, so 72 becomes 96 px, and pc is
    // refused in that mode. Units are case-sensitive, and whitespace may surround the value but
    // not split it. A leading minus is allowed and a plus is not, while 1-2pt, percentages, em and
    // 2e12 yield nothing.
    const Case cases[] = {
        {"1.5pt", false, 2.0},
        {"1in", false, 96.0},
        {"72", false, 72.0},
        {"72", true, 96.0},
        {"2pc", false, 32.0},
        {"2pc", true, std::nullopt},
        {"2.54cm", false, 96.0},
        {"25.4mm", false, 96.0},
        {"10px", true, 10.0},
        {" 3pt ", false, 4.0},
        {"1 pt", false, std::nullopt},
        {"+5pt", false, std::nullopt},
        {"5%", false, std::nullopt},
        {"5em", false, std::nullopt},
        {"5PT", false, std::nullopt},
        {"", false, std::nullopt},
        {std::nullopt, false, std::nullopt},
        {"1-2pt", false, std::nullopt},
        {"-3pt", false, -4.0},
        {"2e12", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("<absent>"));
        const auto px = vml_length(c.text ? std::optional<std::string_view>(*c.text) : std::nullopt,
                                   c.bare_points);
        ASSERT_EQ(px.has_value(), c.px.has_value());
        if (px) {
            EXPECT_DOUBLE_EQ(*px, *c.px);
        }
    }
}

TEST(VmlValues, EmuRoundsHalfUpWithinMagnitudeLimit) {
    // One pixel is 9525 EMU.
    EXPECT_EQ(px_to_emu(624.0), 624.0 * 9525);
    EXPECT_EQ(px_to_emu(0.5), 4763.0);  // 4762.5 rounds up
    // Rounding goes half up, so -4762.5 becomes -4762. 2e8 px is past the magnitude limit and
    // yields nothing.
    EXPECT_EQ(px_to_emu(-0.5), -4762.0);
    EXPECT_EQ(px_to_emu(2e8), std::nullopt);
}

TEST(VmlValues, Colours) {
    struct Case {
        std::optional<std::string> text;
        std::string colour;
    };
    // Six hex digits without a hash gain one, and three-digit hex is kept only with its hash.
    // Known names are trimmed and lowercased. Anything else falls back to #C0C0C0, including a
    // value with a bracketed suffix.
    const Case cases[] = {
        {"#a0a0a0", "#a0a0a0"},
        {"A0A0A0", "#A0A0A0"},
        {"abc", "#C0C0C0"},
        {"#abc", "#abc"},
        {"Red", "red"},
        {" silver ", "silver"},
        {"#a0a0a0 [3212]", "#C0C0C0"},
        {std::nullopt, "#C0C0C0"},
        {"orange", "#C0C0C0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("<absent>"));
        EXPECT_EQ(vml_color_text(c.text ? std::optional<std::string_view>(*c.text) : std::nullopt),
                  c.colour);
    }
}

TEST(VmlValues, LeadingFloat) {
    struct Case {
        std::string text;
        std::optional<double> value;
    };
    // A number is read from the start and the rest is ignored. Leading space and a plus sign are
    // accepted, and an exponent with no digits is left off. Underflow gives 0, while overflow or
    // text with no digits gives nothing.
    const Case cases[] = {
        {"19661f", 19661.0},     {" 315", 315.0},       {"-5", -5.0},
        {"+5.5", 5.5},           {".5x", 0.5},          {"5.", 5.0},
        {"1e3", 1000.0},         {"2e", 2.0},           {"1e-400", 0.0},
        {"1e400", std::nullopt}, {"abc", std::nullopt}, {".", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_leading_float(c.text), c.value);
    }
}

}  // namespace
}  // namespace docx_parse::vml
