/*
 * Checks parse_css_color against a table of accepted color texts and a table of refused ones.
 * Accepted texts must give a Color equal to the expected channel bytes scaled into 0–1 floats.
 * Refused texts must fail with "bad color: " followed by the entire input. Both tests are
 * table-driven loops, so a new case is one more row.
 */
#include "docx_raster/colors/css_color.hpp"

#include <gtest/gtest.h>

#include <string>

namespace docx_raster {
namespace {

// Builds the expected Color from 0–255 byte values by dividing each by 255, so rows read in the
// same units as hex digits; for example, bytes(0xAA, …) gives a red of 170/255.
Color bytes(int red, int green, int blue, int alpha) {
    return Color{red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
}

TEST(CssColor, AcceptedFormsGiveTheirBytes) {
    struct Case {
        std::string text;
        Color expected;
    };
    // The rows set the rules. The keyword is matched in any case. Hex takes 3, 4, 6 or 8 digits,
    // with short digits doubled (#ABC → AA BB CC) and alpha 255 when absent. Channels are clamped
    // to 0–255 and rounded (127.5 → 128). Percentages scale by 255 (1% → 2.55 → 3). Alpha is a 0–1
    // number or a percent (0.5 → 127.5 → 128). Signs, exponents and leading dots are accepted, and
    // overflowing or underflowing exponents clamp rather than fail.
    const Case cases[] = {
        {"transparent", bytes(0, 0, 0, 0)},
        {"TRANSPARENT", bytes(0, 0, 0, 0)},
        {"TransParent", bytes(0, 0, 0, 0)},
        {"#ABC", bytes(0xAA, 0xBB, 0xCC, 255)},
        {"#abcd", bytes(0xAA, 0xBB, 0xCC, 0xDD)},
        {"#0a1B2c", bytes(0x0A, 0x1B, 0x2C, 255)},
        {"#0a1B2c80", bytes(0x0A, 0x1B, 0x2C, 0x80)},
        {"rgb(10,20,30)", bytes(10, 20, 30, 255)},
        {"rgb( 10 , 20 , 30 )", bytes(10, 20, 30, 255)},
        {"rgb(300, -5, 127.5)", bytes(255, 0, 128, 255)},
        {"rgb(50%, 100%, 1%)", bytes(128, 255, 3, 255)},
        {"rgb(-10%, 200%, 0.5%)", bytes(0, 255, 1, 255)},
        {"rgb(+1e2, 2.5e-1, .5)", bytes(100, 0, 1, 255)},
        {"rgb(1e40, -1e40, 1e-50)", bytes(255, 0, 0, 255)},
        {"rgba(0, 0, 0, 0.5)", bytes(0, 0, 0, 128)},
        {"rgba(0, 0, 0, 50%)", bytes(0, 0, 0, 128)},
        {"rgba(0, 0, 0, 2)", bytes(0, 0, 0, 255)},
        {"rgba(1, 2, 3, -1)", bytes(1, 2, 3, 0)},
    };
    for (const auto& c : cases) {
        auto color = parse_css_color(c.text);
        // ASSERT stops the test at the first refused row, since the next line dereferences the
        // result; the streamed error message shows why that row was refused.
        ASSERT_TRUE(color.has_value()) << c.text << ": " << color.error().message();
        EXPECT_EQ(*color, c.expected) << c.text;
    }
}

TEST(CssColor, RefusedTextsNameTheWholeInput) {
    // These rows show what the parser refuses: surrounding whitespace, named colors other than
    // transparent, capitalised function names, any argument count but three for rgb and four for
    // rgba, trailing commas, a space before %, and inf, nan, hex or incomplete numbers.
    const std::string refused[] = {
        "",
        "#12345",
        "#1234567",
        "#",
        "#12g",
        "#ggHHii",
        " #abc",
        "transparent ",
        " transparent",
        "transparen",
        "red",
        "white",
        "RGB(1,2,3)",
        "Rgba(1,2,3,1)",
        "rgb(10,20)",
        "rgb(1,2,3,4)",
        "rgba(1,2,3)",
        "rgba(1,2,3,4,5)",
        "rgb(10, 20, 30",
        "rgb(10, , 30)",
        "rgb(10, 20, 30,)",
        "rgb()",
        "rgb(50 %, 1, 1)",
        "rgb(1x, 2, 3)",
        "rgb(inf, 2, 3)",
        "rgb(nan, 2, 3)",
        "rgb(0x10, 2, 3)",
        "rgb(1e, 2, 3)",
        "rgb(., 2, 3)",
        "rgb(1, 2, 3) ",
        "hsl(0, 0%, 0%)",
    };
    for (const auto& text : refused) {
        auto color = parse_css_color(text);
        ASSERT_FALSE(color.has_value()) << "accepted: " << text;
        // The message carries the whole input rather than the offending token; for example,
        // "rgb(10, , 30)" gives "bad color: rgb(10, , 30)".
        EXPECT_EQ(color.error().message(), "bad color: " + text);
    }
}

}  // namespace
}  // namespace docx_raster
