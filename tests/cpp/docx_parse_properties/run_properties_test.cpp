/*
 * Tests read_run_properties on rPr children built by parse_fragment: on/off toggles, numbers taken
 * from their leading digits, sizes with units converted to half-points, underline, colours, fonts
 * resolved against an optional theme, language tags checked by validate_language_tag, and the
 * shadow toggle kept apart from the effect element by namespace. Attribute texts the reader
 * converts or refuses go into keptAttributes under the element's local name. Only the first child
 * of each name counts, and the record is absent unless some known element is present.
 */
#include <gtest/gtest.h>

#include "docx_parse/properties/run_properties.hpp"
#include "docx_parse_properties/xml_fixture.hpp"
#include "ooxml_drawingml/theme/default_theme.hpp"

namespace docx_parse {
namespace {

using tdx_test::parse_fragment;

// The theme is used only to resolve font references; without one they stay as written.
std::optional<TextFormatting> read(std::string_view inner,
                                   const ooxml_drawingml::Theme* theme = nullptr) {
    auto fixture = parse_fragment("w:rPr", inner);
    return read_run_properties(&fixture.root(), theme);
}

TEST(ReadRunProperties, OnOffValues) {
    struct Case {
        const char* xml;
        std::optional<bool> bold;
    };
    // Only exact 0, off and false turn a toggle off. b is matched by local name, so x:b in another
    // namespace is still bold.
    const Case cases[] = {
        {R"(<w:b/>)", true},
        {R"(<w:b w:val="0"/>)", false},
        {R"(<w:b w:val="off"/>)", false},
        {R"(<w:b w:val="false"/>)", false},
        {R"(<w:b w:val="False"/>)", true},  // case-sensitive
        {R"(<w:b w:val=""/>)", true},
        {R"(<w:b w:val="no"/>)", true},
        {R"(<w:b w:val="0"/><w:b/>)", false},  // the first one counts
        {R"(<x:b xmlns:x="urn:x"/>)", true},   // any prefix
    };
    for (const auto& c : cases) {
        auto formatting = read(c.xml);
        ASSERT_TRUE(formatting) << c.xml;
        EXPECT_EQ(formatting->bold, c.bold) << c.xml;
    }
}

TEST(ReadRunProperties, NumbersAreLeadingDigitsUnconverted) {
    // 80% gives 80 because only leading digits are read; x2 has none, so szCs stays unset.
    auto f = read(R"(<w:sz w:val="21.5"/><w:szCs w:val="x2"/><w:spacing w:val="-40"/>
                     <w:position w:val="6"/><w:w w:val="80%"/><w:kern w:val="28"/>)");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->fontSize, 21);  // 10.5 pt, cut at the decimal point
    EXPECT_EQ(f->fontSizeCs, std::nullopt);
    EXPECT_EQ(f->spacing, -40);
    EXPECT_EQ(f->position, 6);
    EXPECT_EQ(f->scale, 80);
    EXPECT_EQ(f->kerning, 28);
}

TEST(ReadRunProperties, SizesWithAUnitAreHalfPoints) {
    struct Case {
        const char* val;
        std::optional<double> half_points;
        bool kept;
    };
    // 12pt is 24 half-points, 0.5in is 36 pt or 72, 6pc and 6pi are 72 pt or 144, and 2.54cm is
    // one inch or 144; surrounding spaces are allowed. A bare number is not kept, but any other
    // text is, even when it reads only as its leading number.
    const Case cases[] = {
        {"24", 24, false},
        {"12pt", 24, true},
        {"0.5in", 72, true},
        {"6pc", 144, true},
        {"6pi", 144, true},
        {"2.54cm", 144, true},
        {"10.25pt", 21, true},  // 20.5 half-points: whole ones, half away from zero
        {" 9pt ", 18, true},
        // Not a measure: the leading number, as any text without a unit.
        {"12PT", 12, true},
        {"1e3pt", 1, true},
        {"12 pt", 12, true},
        {"pt", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.val);
        auto f = read(std::string(R"(<w:sz w:val=")") + c.val + R"("/>)");
        ASSERT_TRUE(f);
        EXPECT_EQ(f->fontSize, c.half_points);
        // The save writes back the text it read, not the half-points.
        if (!c.kept) {
            EXPECT_FALSE(f->keptAttributes);
            continue;
        }
        ASSERT_TRUE(f->keptAttributes);
        EXPECT_EQ(*f->keptAttributes, (std::vector<KeptAttributes>{{"sz", {{"w:val", c.val}}}}));
    }

    // Every half-point measure of a run, and its spacing in twips.
    auto f = read(R"(<w:szCs w:val="0.5in"/><w:kern w:val="8pt"/><w:position w:val="-1.5pt"/>)"
                  R"(<w:spacing w:val="-0.5pt"/>)");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->fontSizeCs, 72);
    EXPECT_EQ(f->kerning, 16);
    EXPECT_EQ(f->position, -3);
    EXPECT_EQ(f->spacing, -10);
}

TEST(ReadRunProperties, Underline) {
    // No val: no underline; the element goes back as written.
    auto unstyled = read(R"(<w:u w:color="FF0000"/>)");
    ASSERT_TRUE(unstyled && unstyled->keptAttributes);
    EXPECT_EQ(unstyled->underline, std::nullopt);
    EXPECT_EQ(*unstyled->keptAttributes,
              (std::vector<KeptAttributes>{{"u", {{"w:color", "FF0000"}}}}));
    // themeColor alone gives a colour record with its theme field set.
    auto themed = read(R"(<w:u w:val="single" w:themeColor="accent1"/>)");
    ASSERT_TRUE(themed && themed->underline);
    EXPECT_EQ(themed->underline->style, "single");
    ASSERT_TRUE(themed->underline->color);
    EXPECT_EQ(themed->underline->color->themeColor, "accent1");
    auto plain = read(R"(<w:u w:val="double"/>)");
    EXPECT_EQ(plain->underline, (UnderlineValue{"double", std::nullopt}));
    // An empty colour attribute still asks for a colour record.
    auto empty_color = read(R"(<w:u w:val="wave" w:color=""/>)");
    EXPECT_EQ(empty_color->underline->color, ColorValue{});
}

TEST(ReadRunProperties, ChoicesAndColours) {
    // Choice values are compared exactly, so Superscript with a capital gives nothing.
    EXPECT_EQ(read(R"(<w:vertAlign w:val="Superscript"/>)")->vertAlign, std::nullopt);
    EXPECT_EQ(read(R"(<w:vertAlign w:val="subscript"/>)")->vertAlign, "subscript");
    // A bare color still gives an empty colour record, and auto sets the flag.
    EXPECT_EQ(read(R"(<w:color/>)")->color, ColorValue{});
    EXPECT_EQ(read(R"(<w:color w:val="auto"/>)")->color->auto_, true);
    EXPECT_EQ(read(R"(<w:highlight w:val="yellow"/>)")->highlight, "yellow");
    EXPECT_EQ(read(R"(<w:rStyle w:val="Strong"/>)")->styleId, "Strong");
}

TEST(ReadRunProperties, FontsResolveThemeReferencesOnlyWithATheme) {
    const char* fonts = R"(<w:rFonts w:ascii="" w:asciiTheme="minorHAnsi" w:hAnsi="Arial"
                                     w:hAnsiTheme="majorHAnsi" w:hint="EastAsia"/>)";
    // Without a theme the empty ascii stays empty, and the hint EastAsia reads as unset.
    auto without = read(fonts);
    ASSERT_TRUE(without && without->fontFamily);
    EXPECT_EQ(without->fontFamily->ascii, "");
    EXPECT_EQ(without->fontFamily->hint, std::nullopt);

    ooxml_drawingml::Theme theme = ooxml_drawingml::default_theme();
    auto with = read(fonts, &theme);
    // With a theme the empty ascii is replaced by the theme's minor Latin font, and the reference
    // itself is still recorded.
    EXPECT_EQ(with->fontFamily->ascii, theme.fontScheme.minorFont.latin);
    EXPECT_EQ(with->fontFamily->asciiTheme, "minorHAnsi");
    EXPECT_EQ(with->fontFamily->hAnsi, "Arial");  // an explicit name wins
    // A bare rFonts still gives a font record.
    EXPECT_TRUE(read(R"(<w:rFonts/>)")->fontFamily);
}

TEST(ValidateLanguageTag, AcceptsOnlyWellFormedTags) {
    struct Case {
        const char* tag;
        std::optional<std::string> expected;
    };
    // Surrounding whitespace is trimmed. Subtags must be separated by single hyphens and none may
    // be empty; an underscore, a non-ASCII letter or a nine-letter first subtag is refused.
    const Case cases[] = {
        {" en-US\t", "en-US"},       {"zh-Hant-TW", "zh-Hant-TW"}, {"en_US", std::nullopt},
        {"en--US", std::nullopt},    {"en-", std::nullopt},        {"-en", std::nullopt},
        {"abcdefghi", std::nullopt}, {"  ", std::nullopt},         {"x-\xC3\xA9", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(validate_language_tag(c.tag), c.expected) << c.tag;
    // Refused tags leave no language; they go back as written.
    auto refused = read(R"(<w:lang w:val="en_US" w:eastAsia="" w:bidi="--"/>)");
    EXPECT_EQ(refused->language, std::nullopt);
    // All three refused attributes, the empty eastAsia included, stay in the kept record.
    EXPECT_EQ(refused->keptAttributes->front().attributes.size(), 3u);
    auto lang = read(R"(<w:lang w:val=" en-US " w:bidi="ar-SA"/>)")->language;
    // val and bidi fill the first and last fields, eastAsia stays unset because it is absent, and
    // val is trimmed.
    EXPECT_EQ(lang, (RunLanguage{"en-US", std::nullopt, "ar-SA"}));
}

// Only the first child of a name counts, even when it gives nothing, and
// whatever other children come between.
TEST(ReadRunProperties, FirstOfRepeatedChildrenCounts) {
    // Each first child gives nothing: sz, rStyle and u have no value, top is not an accepted
    // vertAlign, and -- is not a valid tag. The later x:i with val 0 does not undo the earlier i,
    // and the first color wins.
    auto f = read(R"(<w:sz/><w:i/><w:sz w:val="20"/><w:rStyle/><w:rStyle w:val="Strong"/>
                     <w:vertAlign w:val="top"/><w:vertAlign w:val="subscript"/>
                     <w:u/><w:u w:val="single"/><w:color w:val="FF0000"/><w:color w:val="00FF00"/>
                     <w:lang w:val="--"/><w:lang w:val="en-US"/><x:i xmlns:x="urn:x" w:val="0"/>)");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->fontSize, std::nullopt);
    EXPECT_EQ(f->italic, true);
    EXPECT_EQ(f->styleId, std::nullopt);
    EXPECT_EQ(f->vertAlign, std::nullopt);
    EXPECT_EQ(f->underline, std::nullopt);
    ASSERT_TRUE(f->color);
    EXPECT_EQ(f->color->rgb, "FF0000");
    EXPECT_EQ(f->language, std::nullopt);
}

TEST(ReadRunProperties, PresenceOfTheRecord) {
    EXPECT_EQ(read(""), std::nullopt);
    EXPECT_EQ(read(R"(<w:foo/>)"), std::nullopt);
    EXPECT_EQ(read(R"(<w:shd/>)"), TextFormatting{});  // a bare shd still marks it
    // A null element gives no record.
    EXPECT_EQ(read_run_properties(nullptr, nullptr), std::nullopt);
}

// The legacy toggle and the Word 2010 effect share the local name `shadow`;
// each reader takes only its own namespace's element.
TEST(ShadowByNamespace, EffectAndToggleDoNotTakeEachOther) {
    struct Case {
        const char* xml;
        std::optional<bool> toggle;
        bool effect;
    };
    // A shadow in the main namespace, or with no prefix, sets the toggle, and the w14 shadow fills
    // the effect; their order does not matter.
    const Case cases[] = {
        {R"(<w14:shadow w14:blurRad="38100"/>)", std::nullopt, true},
        {R"(<w:shadow/><w14:shadow w14:blurRad="38100"/>)", true, true},
        {R"(<w14:shadow w14:blurRad="38100"/><w:shadow w:val="0"/>)", false, true},
        {R"(<w:shadow/>)", true, false},
        {R"(<shadow/>)", true, false},
        // Namespaces are resolved, not guessed from the prefix.
        {R"(<x:shadow xmlns:x="http://schemas.microsoft.com/office/word/2010/wordml"/>)",
         std::nullopt, true},
        {R"(<x:shadow xmlns:x="http://schemas.openxmlformats.org/wordprocessingml/2006/main"/>)",
         true, false},
    };
    for (const auto& c : cases) {
        auto fixture = parse_fragment("w:rPr", c.xml);
        auto f = read_run_properties_with_effects(&fixture.root(), nullptr);
        ASSERT_TRUE(f) << c.xml;
        EXPECT_EQ(f->shadow, c.toggle) << c.xml;
        // The effect counts only if the effects record exists and holds a shadow.
        bool has_effect = f->modernEffects && f->modernEffects->shadow;
        EXPECT_EQ(has_effect, c.effect) << c.xml;
    }
}

}  // namespace
}  // namespace docx_parse
