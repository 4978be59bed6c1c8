/*
 * Tests reading colours, shading and borders from WordprocessingML attributes.
 * color_value_from_attrs records attribute texts as written and turns only an exact "auto" into
 * the automatic flag. read_shading and read_border_spec each read one element, and read_border_set
 * collects the side children of a border element, giving nothing when none of the sides it reads
 * is present. parse_fragment builds a root element with the given name around the XML text, and
 * the readers take its children.
 */
#include <gtest/gtest.h>

#include "docx_parse/properties/borders.hpp"
#include "docx_parse/properties/color_shading.hpp"
#include "docx_parse_properties/xml_fixture.hpp"

namespace docx_parse {
namespace {

using tdx_test::parse_fragment;

// These builders set one field each, matching what the readers produce for an rgb value, a theme
// colour or auto.
ColorValue rgb(std::string value) {
    ColorValue color;
    color.rgb = std::move(value);
    return color;
}

ColorValue theme(std::string name) {
    ColorValue color;
    color.themeColor = std::move(name);
    return color;
}

ColorValue automatic() {
    ColorValue color;
    color.auto_ = true;
    return color;
}

TEST(ColorValueFromAttrs, RecordsWhatIsWrittenWithoutResolving) {
    // No attributes give an empty colour. Only lowercase auto sets the flag; other letter cases
    // stay as rgb text.
    EXPECT_EQ(color_value_from_attrs({}, {}, {}, {}), ColorValue{});
    EXPECT_EQ(color_value_from_attrs("auto", {}, {}, {}), automatic());
    EXPECT_EQ(color_value_from_attrs("AUTO", {}, {}, {}), rgb("AUTO"));
    EXPECT_EQ(color_value_from_attrs("ff0000", {}, {}, {}), rgb("ff0000"));
    // Arguments are rgb, theme colour, tint and shade; the empty rgb and tint are dropped, while
    // the theme colour and shade are kept.
    ColorValue themed = color_value_from_attrs("", "accent1", "", "BF");
    EXPECT_EQ(themed.rgb, std::nullopt);
    EXPECT_EQ(themed.themeColor, "accent1");
    EXPECT_EQ(themed.themeTint, std::nullopt);
    EXPECT_EQ(themed.themeShade, "BF");
}

struct ShadingCase {
    const char* shd;
    std::optional<ShadingProperties> expected;
};

TEST(ReadShading, FollowsTheAttributeRules) {
    // Fields are colour, fill and pattern value, in that order.
    ShadingProperties clear{automatic(), rgb("FFFF00"), "clear"};
    ColorValue auto_text1 = automatic();
    auto_text1.themeColor = "text1";
    ColorValue tint_kept = theme("accent1");
    tint_kept.themeTint = "";
    ColorValue fill_shaded = rgb("FFFFFF");
    fill_shaded.themeShade = "80";
    // A bare element, an empty val, and a tint or shade with no theme colour or fill to apply to
    // all read as no shading.
    const ShadingCase cases[] = {
        {R"(<w:shd/>)", std::nullopt},
        {R"(<w:shd w:val="clear" w:color="auto" w:fill="FFFF00"/>)", clear},
        {R"(<w:shd w:color="auto" w:themeColor="text1"/>)", ShadingProperties{auto_text1, {}, {}}},
        // An empty tint beside a theme colour is what the document wrote.
        {R"(<w:shd w:themeColor="accent1" w:themeTint=""/>)", ShadingProperties{tint_kept, {}, {}}},
        // Tint and shade need a theme colour; fill tints do not, but an
        // empty one is ignored.
        {R"(<w:shd w:themeShade="80"/>)", std::nullopt},
        {R"(<w:shd w:themeFill="accent1" w:themeFillTint=""/>)",
         ShadingProperties{{}, theme("accent1"), {}}},
        {R"(<w:shd w:fill="FFFFFF" w:themeFillShade="80"/>)",
         ShadingProperties{{}, fill_shaded, {}}},
        {R"(<w:shd w:themeFillTint="33"/>)", std::nullopt},
        {R"(<w:shd w:val=""/>)", std::nullopt},
    };
    for (const auto& c : cases) {
        auto fixture = parse_fragment("w:rPr", c.shd);
        EXPECT_EQ(read_shading(fixture.root().child("w", "shd")), c.expected) << c.shd;
    }
    // A missing element also reads as no shading.
    EXPECT_EQ(read_shading(nullptr), std::nullopt);
}

TEST(ReadBorderSpec, ReadsOneSide) {
    auto fixture = parse_fragment("w:pBdr", R"(
        <w:top/>
        <w:bottom w:val="single" w:sz="4.5" w:space="0" w:color="auto" w:shadow="true" w:frame="on"/>
        <w:left w:val="nil" w:shadow="True"/>
        <w:right w:themeColor="accent1" w:color=""/>
        <w:between w:color=""/>)");
    const auto& root = fixture.root();

    // A bare side still gives a spec with every field unset, unlike a bare shading element.
    EXPECT_EQ(read_border_spec(root.child("w", "top")), BorderSpec{});
    // The size 4.5 is cut to 4 and shadow "true" is read as on. On the left side, "True" with a
    // capital leaves shadow unset, so only the style remains.
    BorderSpec bottom{"single", automatic(), 4, 0, true, std::nullopt};
    EXPECT_EQ(read_border_spec(root.child("w", "bottom")), bottom);
    BorderSpec left;
    left.style = "nil";
    EXPECT_EQ(read_border_spec(root.child("w", "left")), left);
    // An empty color next to a theme colour is dropped in favour of the theme colour; an empty
    // color on its own gives no colour.
    EXPECT_EQ(read_border_spec(root.child("w", "right"))->color, theme("accent1"));
    EXPECT_EQ(read_border_spec(root.child("w", "between"))->color, std::nullopt);
    EXPECT_EQ(read_border_spec(nullptr), std::nullopt);
}

TEST(ReadBorderSet, ReadsTheTenTableSides) {
    auto only_between = parse_fragment("w:tblBorders", R"(<w:between w:val="single"/>)");
    // between alone does not make a border set, and an empty element does not either.
    EXPECT_EQ(read_border_set(&only_between.root()), std::nullopt);
    auto empty = parse_fragment("w:tcBorders", "");
    EXPECT_EQ(read_border_set(&empty.root()), std::nullopt);

    auto both = parse_fragment("w:tcBorders", R"(
        <w:top w:val="double"/><w:top w:val="single"/>
        <w:left w:val="dotted"/><w:start w:val="dashed"/><w:bar w:val="single"/>)");
    // When a side repeats, its first element is read. left and start are separate fields, and bar
    // stays unset here.
    auto borders = read_border_set(&both.root());
    ASSERT_TRUE(borders);
    EXPECT_EQ(borders->top->style, "double");
    EXPECT_EQ(borders->left->style, "dotted");
    EXPECT_EQ(borders->start->style, "dashed");
    EXPECT_EQ(borders->bar, std::nullopt);
}

}  // namespace
}  // namespace docx_parse
