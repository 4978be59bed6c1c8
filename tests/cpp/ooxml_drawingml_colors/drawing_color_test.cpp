// DrawingML colour choices read from the children of a container, with the
// order of forms, the modifier ranges and the tint and shade bytes.

#include "ooxml_drawingml/colors/drawing_color.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "docx_parse_properties/xml_fixture.hpp"

namespace {

using ooxml_drawingml::ColorValue;
using ooxml_drawingml::read_drawing_color;

// Wraps the given markup in an a:solidFill fragment and hands the fragment root's children to
// read_drawing_color, so each case controls exactly which sibling forms the reader sees.
std::optional<ColorValue> color_in(const std::string& inner) {
    const auto fixture = tdx_test::parse_fragment("a:solidFill", inner);
    return read_drawing_color(fixture.root().children());
}

// Only rgb is set; every other field keeps its default, so an expected value built here matches
// only when the reader also leaves alpha, luminance and tint fields unset.
ColorValue rgb(std::string value) {
    ColorValue color;
    color.rgb = std::move(value);
    return color;
}

// Builds an expected colour that carries only a theme colour name, with no rgb and no modifiers.
ColorValue scheme(std::string name) {
    ColorValue color;
    color.themeColor = std::move(name);
    return color;
}

// The cases show that scheme names are mapped, not copied: bg1 becomes background1, tx2 becomes
// text2, folHlink is kept, and phClr or a wrongly cased name falls back to dk1. Modifier values
// are read in hundred-thousandths, so lumMod 75000 becomes 0.75.
TEST(DrawingColor, FormsAndNames) {
    ColorValue accent = scheme("accent1");
    accent.luminanceModulation = 0.75;
    accent.luminanceOffset = 0.25;
    // An empty val still yields an rgb form holding an empty string, while a srgbClr with no val
    // at all is passed over in favour of the next form.
    ColorValue empty_rgb = rgb("");

    struct Case {
        const char* inner;
        std::optional<ColorValue> expected;
    };
    const Case cases[] = {
        {R"(<a:schemeClr val="accent1"><a:lumMod val="75000"/><a:lumOff val="25000"/></a:schemeClr>)",
         accent},
        {R"(<a:schemeClr val="bg1"/>)", scheme("background1")},
        {R"(<a:schemeClr val="tx2"/>)", scheme("text2")},
        {R"(<a:schemeClr val="folHlink"/>)", scheme("folHlink")},
        {R"(<a:schemeClr val="phClr"/>)", scheme("dk1")},
        {R"(<a:schemeClr val="Accent1"/>)", scheme("dk1")},
        // The order of forms decides, not the document order.
        {R"(<a:schemeClr val="accent2"/><a:srgbClr val="112233"/>)", rgb("112233")},
        {R"(<a:srgbClr/><a:schemeClr val="tx2"/>)", scheme("text2")},
        {R"(<a:srgbClr val=""/>)", empty_rgb},
        {R"(<a:srgbClr val="abcdeF"/>)", rgb("abcdeF")},
        // System and preset colours take no modifiers.
        {R"(<a:sysClr val="windowText"><a:alpha val="5000"/></a:sysClr>)", rgb("000000")},
        {R"(<a:sysClr val="window" lastClr="FfFfFf"/>)", rgb("FfFfFf")},
        {R"(<a:prstClr val="white"><a:lumMod val="5000"/></a:prstClr>)", rgb("FFFFFF")},
        {R"(<a:prstClr val="orange"/>)", std::nullopt},
        {R"(<a:prstClr val="orange"/><a:sysClr/>)", rgb("000000")},
        {R"(<a:hslClr hue="0" sat="0" lum="0"/>)", std::nullopt},
        {R"(<a:scrgbClr r="0" g="0" b="0"/>)", std::nullopt},
        {R"(<x:srgbClr val="112233"/>)", std::nullopt},
        {R"(<srgbClr val="112233"/>)", std::nullopt},
        {"", std::nullopt},
    };
    // Streaming the markup into the failure message shows which case failed.
    for (const Case& c : cases) EXPECT_EQ(color_in(c.inner), c.expected) << c.inner;
}

// alpha is read in hundred-thousandths and accepted only from 0 to 1000000, giving 0 to 10. The
// fraction is dropped before scaling, so 50000.9 gives 0.5. A negative lumOff is dropped, and a
// modifier under another prefix is ignored.
TEST(DrawingColor, ModifierRanges) {
    struct Case {
        const char* modifiers;
        std::optional<double> alpha;
        std::optional<double> luminance_offset;
    };
    const Case cases[] = {
        {R"(<a:alpha val="0"/>)", 0.0, std::nullopt},
        {R"(<a:alpha val="1000000"/>)", 10.0, std::nullopt},
        {R"(<a:alpha val="1000001"/>)", std::nullopt, std::nullopt},
        {R"(<a:alpha val="-1"/>)", std::nullopt, std::nullopt},
        {R"(<a:alpha val="50000.9"/>)", 0.5, std::nullopt},
        // Only the first of a name counts, even when it does not read.
        {R"(<a:alpha val="x"/><a:alpha val="50000"/>)", std::nullopt, std::nullopt},
        {R"(<a:lumOff val="-25000"/>)", std::nullopt, std::nullopt},
        {R"(<a:lumOff val="25000"/><b:alpha val="5"/>)", std::nullopt, 0.25},
    };
    for (const Case& c : cases) {
        // Every case uses the same readable srgbClr so that only the modifiers vary.
        const auto color =
            color_in(std::string("<a:srgbClr val=\"000000\">") + c.modifiers + "</a:srgbClr>");
        // ASSERT ends the whole test here, before a missing colour could be dereferenced.
        ASSERT_TRUE(color) << c.modifiers;
        EXPECT_EQ(color->alpha, c.alpha) << c.modifiers;
        EXPECT_EQ(color->luminanceOffset, c.luminance_offset) << c.modifiers;
    }
}

// Tint and shade become hex bytes of value / 100000 * 255: 40000 gives 102, which is 66, and 50000
// gives 127.5, which rounds up to 128, which is 80.
TEST(DrawingColor, TintAndShadeBytes) {
    const auto color = color_in(
        R"(<a:schemeClr val="accent1"><a:tint val="40000"/><a:shade val="50000"/></a:schemeClr>)");
    ASSERT_TRUE(color);
    EXPECT_EQ(color->themeTint, "66");
    EXPECT_EQ(color->themeShade, "80");
    // A scheme colour with tint and shade still carries no rgb value.
    EXPECT_EQ(color->rgb, std::nullopt);

    struct Case {
        double value;
        const char* text;
    };
    // The result is not clamped to one byte. 200000 gives 510, which is 1FE. -100000 gives -255,
    // printed as a 64-bit two's complement value. 1e300 saturates at the largest signed 64-bit
    // value.
    for (const Case& c : {Case{0, "00"}, Case{100000, "FF"}, Case{200000, "1FE"},
                          Case{-100000, "FFFFFFFFFFFFFF01"}, Case{1e300, "7FFFFFFFFFFFFFFF"}}) {
        EXPECT_EQ(ooxml_drawingml::tint_shade_byte(c.value), c.text) << c.value;
    }
    // A tint that does not parse is left unset, while the colour itself still reads; a one-digit
    // srgbClr value is accepted.
    const auto unreadable = color_in(R"(<a:srgbClr val="1"><a:tint val="pale"/></a:srgbClr>)");
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(unreadable->themeTint, std::nullopt);
}

}  // namespace
