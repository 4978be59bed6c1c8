// Simple and full fills, gradients, patterns, picture fills and the style's
// theme fill, with the name rules of each form.

#include "docx_parse/drawingml/fill_reader.hpp"

#include <gtest/gtest.h>

#include "drawing_fixture.hpp"

namespace {

using namespace docx_parse;
using namespace docx_parse::drawingml;
using drawing_test::markup;

// Checks how shape property markup becomes fill records. read_shape_fill gives the simple form: a
// type name and an optional colour. read_gradient_fill reads one gradient element on its own.
// read_fill_paint gives the fuller paint record and falls back to the style's fillRef when the
// properties carry no fill of their own. Each case wraps a fragment with sp_pr, parses it with the
// fixture's markup helper and keeps the parsed result in a local while its element is read.
constexpr const char* SCHEME = R"(<a:schemeClr val="accent2"/>)";

// The fragment goes in verbatim, so an empty string gives an empty spPr, which is the no-fill case
// in the tables below.
std::string sp_pr(const std::string& inner) {
    return "<wps:spPr>" + inner + "</wps:spPr>";
}

TEST(SimpleFill, KindsAndNames) {
    struct Case {
        std::string inner;
        std::optional<std::string> type;
        bool has_color;
    };
    // Only an sRGB colour gives the simple form a colour; a preset colour still reads as solid but
    // with none. With solidFill and noFill both present the type is none and the colour is
    // dropped. pattFill and empty properties have no simple form at all.
    const Case cases[] = {
        {R"(<a:solidFill><a:srgbClr val="FF0000"/></a:solidFill><a:noFill/>)", "none", false},
        {R"(<a:solidFill><a:srgbClr val="FF0000"/></a:solidFill>)", "solid", true},
        {R"(<a:solidFill><a:prstClr val="orange"/></a:solidFill>)", "solid", false},
        {R"(<a:gradFill/>)", "gradient", false},
        {R"(<a:pattFill/>)", std::nullopt, false},
        // Another prefix is not the simple form's "a:".
        {R"(<b:solidFill><a:srgbClr val="FF0000"/></b:solidFill>)", std::nullopt, false},
        {"", std::nullopt, false},
    };
    for (const Case& c : cases) {
        const auto properties = markup(sp_pr(c.inner));
        const auto fill = read_shape_fill(&properties.element());
        // An absent fill is mapped to nullopt so that "no fill" and "fill of some type" compare in
        // one expectation. Streaming c.inner names the failing case.
        EXPECT_EQ(fill ? std::optional(fill->type) : std::nullopt, c.type) << c.inner;
        EXPECT_EQ(fill && fill->color.has_value(), c.has_color) << c.inner;
    }
    // A null properties pointer gives an empty result rather than a fill.
    EXPECT_FALSE(read_shape_fill(nullptr));
}

TEST(GradientFill, AngleTypeAndStops) {
    const auto circle = markup(R"(<a:gradFill><a:lin ang="5400000"/><a:path path="circle"/>
        <a:gsLst><a:gs pos="50000"><a:srgbClr val="00FF00"/></a:gs>
        <a:gs><a:srgbClr val="0000FF"/></a:gs>
        <a:gs pos="9"><a:prstClr val="orange"/></a:gs>
        <x:gs pos="7"><a:srgbClr val="111111"/></x:gs></a:gsLst></a:gradFill>)");
    // Trace: ang 5400000 is 90 degrees at 60000 per degree. path="circle" is named radial. A gs
    // without pos gets position 0, and the x:gs is still read as a stop, so the stop's prefix is
    // not checked.
    const ShapeFill fill = read_gradient_fill(circle.element());
    EXPECT_EQ(fill.type, "gradient");
    ASSERT_TRUE(fill.gradient);
    EXPECT_EQ(fill.gradient->type, "radial");
    EXPECT_EQ(fill.gradient->angle, 90);
    ASSERT_EQ(fill.gradient->stops.size(), 3u);  // the orange stop has no colour
    EXPECT_EQ(fill.gradient->stops[0].position, 50000);
    EXPECT_EQ(fill.gradient->stops[1].position, 0);
    EXPECT_EQ(fill.gradient->stops[2].position, 7);

    // Without a lin element there is no angle. A path element with no path attribute is named
    // "path" by this reader.
    const auto bare_path = markup(R"(<a:gradFill><a:path/></a:gradFill>)");
    EXPECT_EQ(read_gradient_fill(bare_path.element()).gradient->type, "path");
    EXPECT_EQ(read_gradient_fill(bare_path.element()).gradient->angle, std::nullopt);
    // read_fill_paint names the same bare path "linear", unlike read_gradient_fill. It also gives
    // a present but empty stop list, not an absent one.
    const auto properties = markup(sp_pr(R"(<a:gradFill><a:path/></a:gradFill>)"));
    const auto paint = read_fill_paint(&properties.element(), nullptr);
    ASSERT_TRUE(paint);
    EXPECT_EQ(paint->gradientType, "linear");
    EXPECT_EQ(paint->stops, std::vector<PaintStop>{});
}

TEST(FillPaint, KindsFromProperties) {
    const auto gradient = markup(sp_pr(
        R"(<x:gradFill rotWithShape="on"><x:path path="shape"><x:fillToRect l="2000000" t="50000"/></x:path>
           <a:gsLst><a:gs pos="0">)" +
        std::string(SCHEME) + R"(</a:gs></a:gsLst></x:gradFill>)"));
    // Unlike the simple form, the paint reader accepts a gradFill under the x: prefix.
    // rotWithShape="on" counts as true. fillToRect t=50000 becomes 0.5 at 100000 per unit, while
    // l=2000000, which would be 20 at that scale, is expected as 10. The missing r and b stay
    // absent.
    auto paint = read_fill_paint(&gradient.element(), nullptr);
    ASSERT_TRUE(paint);
    EXPECT_EQ(paint->kind, "gradient");
    EXPECT_EQ(paint->gradientType, "path");
    EXPECT_EQ(paint->pathShape, "shape");
    EXPECT_EQ(paint->focusRect, (RelativeRect{10, 0.5, std::nullopt, std::nullopt}));
    EXPECT_EQ(paint->rotateWithShape, true);
    ASSERT_EQ(paint->stops->size(), 1u);
    EXPECT_EQ((*paint->stops)[0].color->themeColor, "accent2");

    const auto pattern =
        markup(sp_pr(R"(<a:pattFill prst="dkDnDiag"><a:fgClr>)" + std::string(SCHEME) +
                     R"(</a:fgClr><a:bgClr><a:sysClr/></a:bgClr></a:pattFill>)"));
    // The pattern preset is kept as written. A sysClr with no attributes is expected to give rgb
    // 000000.
    paint = read_fill_paint(&pattern.element(), nullptr);
    EXPECT_EQ(paint->kind, "pattern");
    EXPECT_EQ(paint->patternPreset, "dkDnDiag");
    EXPECT_EQ(paint->foregroundColor->themeColor, "accent2");
    EXPECT_EQ(paint->backgroundColor->rgb, "000000");

    const auto both =
        markup(sp_pr(R"(<a:solidFill><a:srgbClr val="1"/></a:solidFill><a:noFill/>)"));
    // As in the simple form, properties holding both solidFill and noFill read as none.
    EXPECT_EQ(read_fill_paint(&both.element(), nullptr)->kind, "none");
}

TEST(FillPaint, PictureFills) {
    const auto tiled = markup(sp_pr(
        R"(<a:blipFill rotWithShape="0"><a:wrap><a:blip r:embed="rId7"><a:alphaModFix amt="150000"/></a:blip></a:wrap>
           <a:srcRect l="25000"/><a:stretch/><a:tile tx="914400" ty="-9525" sx="0" sy="20000000" algn="ctr" flip="none"/></a:blipFill>)"));
    // The blip is found even inside an a:wrap element. amt=150000 would be 1.5 but opacity is
    // expected as 1. srcRect l=25000 becomes 0.25. tx 914400 and ty -9525 become 96 and -1, at
    // 9525 per unit. sx 0 comes out as 0.01, and sy 20000000, which is 200 at the 100000 scale,
    // comes out as 100. flip="none" leaves flip absent.
    const auto paint = read_fill_paint(&tiled.element(), nullptr);
    ASSERT_TRUE(paint);
    EXPECT_EQ(paint->kind, "picture");
    ASSERT_TRUE(paint->picture);
    EXPECT_EQ(*paint->picture, new_picture_image("rId7"));
    EXPECT_EQ(paint->rotateWithShape, false);
    EXPECT_EQ(paint->srcRect->left, 0.25);
    EXPECT_EQ(paint->pictureOpacity, 1);
    EXPECT_EQ(paint->fillMode, "tile");  // tile beats stretch
    EXPECT_EQ(*paint->tile, (PictureTile{96, -1, 0.01, 100, "ctr", std::nullopt}));

    const auto stretched = markup(sp_pr(
        R"(<a:blipFill><a:blip embed="rId2"/><a:stretch><a:fillRect b="-5000"/></a:stretch></a:blipFill>)"));
    // An unprefixed embed attribute is also read as the relationship id. fillRect b=-5000 becomes
    // -0.05.
    const auto stretch = read_fill_paint(&stretched.element(), nullptr);
    EXPECT_EQ(stretch->picture->rId, "rId2");
    EXPECT_EQ(stretch->fillMode, "stretch");
    EXPECT_EQ(stretch->stretchRect->bottom, -0.05);

    const auto unlinked = markup(sp_pr(R"(<a:blipFill><a:blip/></a:blipFill>)"));
    // A blip with no relationship id still gives a paint record, but one with no picture.
    EXPECT_FALSE(read_fill_paint(&unlinked.element(), nullptr)->picture);
}

TEST(FillPaint, StyleReference) {
    struct Case {
        const char* properties;
        const char* reference;
        std::optional<std::string> kind;
        std::optional<double> index;
        bool has_color;
    };
    // idx 0 means no fill and drops the reference colour. Any other idx, or no idx, gives a theme
    // paint carrying the fillRef's colour. grpFill defers to the style, and a fillRef under
    // another prefix (q:) is still honoured. grpFill with no style gives no paint. Explicit
    // properties such as solidFill win over the style.
    const Case cases[] = {
        {"", R"(<a:fillRef idx="0"><a:schemeClr val="accent1"/></a:fillRef>)", "none", 0, false},
        {"", R"(<a:fillRef idx="2"><a:schemeClr val="accent1"/></a:fillRef>)", "theme", 2, true},
        {"", R"(<a:fillRef><a:schemeClr val="accent1"/></a:fillRef>)", "theme", std::nullopt, true},
        {"<a:grpFill/>", R"(<q:fillRef idx="1"/>)", "theme", 1, false},
        {"<a:grpFill/>", "", std::nullopt, std::nullopt, false},
        {R"(<a:solidFill/>)", R"(<a:fillRef idx="1"/>)", "solid", std::nullopt, false},
    };
    for (const Case& c : cases) {
        const auto properties = markup(sp_pr(c.properties));
        const auto style = markup(std::string("<wps:style>") + c.reference + "</wps:style>");
        // The style element is passed separately from the properties. Each case builds its own
        // wps:style around the reference.
        const auto paint = read_fill_paint(&properties.element(), &style.element());
        EXPECT_EQ(paint ? paint->kind : std::nullopt, c.kind) << c.reference;
        if (!paint) continue;
        EXPECT_EQ(paint->themeRefIndex, c.index) << c.reference;
        EXPECT_EQ(paint->color.has_value(), c.has_color) << c.reference;
    }
    // With neither properties nor style there is no paint.
    EXPECT_FALSE(read_fill_paint(nullptr, nullptr));
}

}  // namespace
