/*
 * Checks the w14 text effects that read_run_properties_with_effects reads with no theme. The tests
 * cover how DrawingML units turn into pixels, degrees and fractions, which colours and fills win,
 * and when the effects record exists. The last test checks which run children are kept as written.
 * effects_of returns an empty effects value when no record comes back, so each test can compare
 * one field at a time.
 */
#include <gtest/gtest.h>

#include "docx_parse/properties/run_properties.hpp"
#include "docx_parse_properties/xml_fixture.hpp"
#include "ooxml_drawingml/theme/default_theme.hpp"

namespace docx_parse {
namespace {

TextModernEffects effects_of(std::string_view inner) {
    auto fixture = tdx_test::parse_fragment("w:rPr", inner);
    auto f = read_run_properties_with_effects(&fixture.root(), nullptr);
    if (!f || !f->modernEffects) return {};
    return *f->modernEffects;
}

TEST(TextEffects, UnitConversions) {
    // Lengths are EMUs, 9525 to a pixel: 50800 gives about 5.33 and is expected as 5, 38100 gives
    // 4, and 12700 gives about 1.33 and 1. A dir of 5400000, in 60000ths of a degree, is 90. An
    // stA of 52000, in thousandths of a percent, is 0.52; an endA of 150000 is held at 1, a
    // negative dist at 0, and x gives no blur.
    auto e = effects_of(R"(
        <w14:glow w14:rad="50800"/>
        <w14:shadow w14:blurRad="38100" w14:dist="12700" w14:dir="5400000"/>
        <w14:reflection w14:stA="52000" w14:endA="150000" w14:dist="-5" w14:blurRad="x"/>
        <w14:textOutline w14:w="12700"/>)");
    EXPECT_EQ(e.glow, (TextGlow{std::nullopt, 5}));
    EXPECT_EQ(e.shadow, (TextShadow{std::nullopt, 4, 1, 90}));
    ASSERT_TRUE(e.reflection);
    EXPECT_DOUBLE_EQ(*e.reflection->startOpacity, 0.52);
    EXPECT_EQ(e.reflection->endOpacity, 1);
    EXPECT_EQ(e.reflection->distance, 0);
    EXPECT_EQ(e.reflection->blurRadius, std::nullopt);
    EXPECT_EQ(e.textOutline->width, 1);
}

TEST(TextEffects, LengthsThatOverflowOnScalingAreAbsent) {
    const std::string huge(308, '9');  // finite as read, infinite once scaled to pixels
    auto e = effects_of("<w14:glow w14:rad=\"" + huge + "\"/><w14:textOutline w14:w=\"-" + huge +
                        "\"/>");
    // The glow and outline records survive even though their lengths are dropped.
    ASSERT_TRUE(e.glow);
    EXPECT_EQ(e.glow->radius, std::nullopt);
    ASSERT_TRUE(e.textOutline);
    EXPECT_EQ(e.textOutline->width, std::nullopt);
}

TEST(TextEffects, Colours) {
    // A three-digit srgbClr is not read, so the second colour is used, written lowercase after a
    // #. accent7 is not read, and tx1 resolves to the default theme's dk1 colour.
    auto e = effects_of(R"(
        <w14:glow><w14:srgbClr w14:val="FFF"/><w14:srgbClr w14:val="FF00AA"/></w14:glow>
        <w14:shadow><w14:schemeClr w14:val="accent7"/><w14:schemeClr w14:val="tx1"/></w14:shadow>)");
    EXPECT_EQ(e.glow->color, "#ff00aa");
    auto dark = ooxml_drawingml::resolve_scheme_color_name(nullptr, "dk1");
    EXPECT_EQ(e.shadow->color, "#" + dark);
}

TEST(TextEffects, Fills) {
    // Twenty stops are written and only sixteen kept; an ang of 2700000 is 45 degrees, and a pos
    // of 50000 is 0.5.
    std::string stops;
    for (int i = 0; i < 20; ++i)
        stops += R"(<w14:gs w14:pos="50000"><w14:srgbClr w14:val="000000"/></w14:gs>)";
    auto gradient =
        effects_of("<w14:textFill><w14:gradFill><w14:gsLst>" + stops +
                   R"(</w14:gsLst><w14:lin w14:ang="2700000"/></w14:gradFill></w14:textFill>)");
    ASSERT_TRUE(gradient.textFill && gradient.textFill->stops);
    EXPECT_EQ(gradient.textFill->stops->size(), 16u);
    EXPECT_EQ(gradient.textFill->angle, 45);
    EXPECT_EQ(gradient.textFill->stops->front().position, 0.5);

    // noFill wins over a solidFill written before it.
    auto none_wins = effects_of(R"(<w14:textFill><w14:solidFill/><w14:noFill/></w14:textFill>)");
    EXPECT_EQ(none_wins.textFill->kind, "none");

    // An outline with noFill sets only its fourth field.
    auto outline = effects_of(R"(<w14:textOutline><w14:noFill/></w14:textOutline>)");
    EXPECT_EQ(outline.textOutline, (TextOutline{std::nullopt, std::nullopt, std::nullopt, true}));
    auto solid = effects_of(
        R"(<w14:textOutline><w14:solidFill><w14:srgbClr w14:val="112233"/></w14:solidFill></w14:textOutline>)");
    EXPECT_EQ(solid.textOutline->color, "#112233");
}

TEST(TextEffects, PresenceOfTheRecord) {
    // An empty glow is enough for a record, and the formatting then holds nothing else; an empty
    // textFill gives no fill.
    auto fixture = tdx_test::parse_fragment("w:rPr", R"(<w14:glow/>)");
    auto f = read_run_properties_with_effects(&fixture.root(), nullptr);
    ASSERT_TRUE(f && f->modernEffects);
    EXPECT_EQ(f->modernEffects->glow, TextGlow{});
    TextFormatting only_effects;
    only_effects.modernEffects = f->modernEffects;
    EXPECT_EQ(*f, only_effects);
    EXPECT_EQ(effects_of(R"(<w14:textFill/>)").textFill, std::nullopt);
}

// Children no reader takes are kept as written, in order; read ones are not.
TEST(RunProperties, UnreadChildrenKeptInOrder) {
    struct Case {
        const char* xml;
        std::vector<std::string> kept;
    };
    // The first case reads every child, both shadow forms included; fitText and a foreign element
    // are kept in the order written.
    const Case cases[] = {
        {R"(<w:b/><w:sz w:val="20"/><w14:shadow/><w:shadow/>)", {}},
        {R"(<w:fitText w:val="10"/><w:b/><zz:custom xmlns:zz="urn:zz"/>)",
         {R"(<w:fitText w:val="10"/>)", R"(<zz:custom xmlns:zz="urn:zz"/>)"}},
        {R"(<w:b/><w14:ligatures w14:val="standard"/>)",
         {R"(<w14:ligatures w14:val="standard"/>)"}},
    };
    for (const Case& c : cases) {
        auto fixture = tdx_test::parse_fragment("w:rPr", c.xml);
        EXPECT_EQ(tdx_test::kept(read_run_properties_with_effects(&fixture.root(), nullptr)),
                  c.kept)
            << c.xml;
    }
}

}  // namespace
}  // namespace docx_parse
