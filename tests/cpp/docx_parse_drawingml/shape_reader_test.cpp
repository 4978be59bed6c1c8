// One shape element read whole: identity, extent, transform, preset and
// custom geometry, paint, effects and text body.

#include "docx_parse/drawingml/shape_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "drawing_fixture.hpp"
#include "ooxml_drawingml/presets/preset_geometry.hpp"

namespace {

using namespace docx_parse;
using namespace docx_parse::drawingml;
using drawing_test::markup;

// Checks read_shape, which reads one wps:wsp element into a Shape. It covers the type and the
// preset or custom geometry path, size and transform from spPr, identity and the text-box flag,
// paint, effects and the text body. shape_of wraps the given inner markup in a wsp element and
// reads it. sp_pr builds an spPr with an optional xfrm ahead of the geometry.
Shape shape_of(const std::string& inner) {
    return read_shape(markup("<wps:wsp>" + inner + "</wps:wsp>").element());
}

std::string sp_pr(const std::string& xfrm, const std::string& geometry) {
    return "<wps:spPr>" + xfrm + geometry + "</wps:spPr>";
}

constexpr const char* WIDE = R"(<a:xfrm><a:off x="5" y="5"/><a:ext cx="2000" cy="1000"/></a:xfrm>)";

TEST(ShapeReader, PresetGeometryNeedsAdjustValues) {
    const Shape adjusted = shape_of(sp_pr(
        WIDE,
        R"(<a:prstGeom prst="roundRect"><a:avLst><a:gd name="adj" fmla="val 25000"/></a:avLst></a:prstGeom>)"));
    EXPECT_EQ(adjusted.shapeType, "roundRect");
    EXPECT_EQ(adjusted.size, (ImageSize{2000, 1000}));
    // The offset stays absent even though WIDE gives an off of 5, 5.
    EXPECT_EQ(adjusted.offset, std::nullopt);
    // The expected path gets adj 25000 / 100000 = 0.25 and the extent ratio 2000 / 1000 = 2.
    EXPECT_EQ(adjusted.geometryPath,
              ooxml_drawingml::preset_geometry("roundRect", {{"adj", 0.25}}, 2));

    // With no gd entry, no path is built, though the preset name is still kept.
    for (const char* geometry : {R"(<a:prstGeom prst="roundRect"/>)",
                                 R"(<a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom>)"}) {
        const Shape plain = shape_of(sp_pr(WIDE, geometry));
        EXPECT_EQ(plain.shapeType, "roundRect") << geometry;
        EXPECT_EQ(plain.geometryPath, std::nullopt) << geometry;
    }
    // Without an extent the ratio is 0 / 0, which the builder takes as a square.
    const Shape square = shape_of(sp_pr(
        "",
        R"(<a:prstGeom prst="roundRect"><a:avLst><a:gd name="adj" fmla="val 25000"/></a:avLst></a:prstGeom>)"));
    EXPECT_EQ(square.geometryPath,
              ooxml_drawingml::preset_geometry("roundRect", {{"adj", 0.25}}, 1));
    // A custom outline with commands wins over the preset.
    const Shape custom = shape_of(sp_pr(
        WIDE,
        R"(<a:prstGeom prst="roundRect"><a:avLst><a:gd name="adj" fmla="val 25000"/></a:avLst></a:prstGeom>
           <a:custGeom><a:pathLst><a:path><a:moveTo><a:pt x="1" y="1"/></a:moveTo></a:path></a:pathLst></a:custGeom>)"));
    EXPECT_EQ(custom.geometryPath, (GeometryPath{ooxml_drawingml::PathMove{1, 1}}));
}

TEST(ShapeReader, NamesTransformsAndFlags) {
    struct Case {
        std::string inner;
        std::string shape_type;
        std::optional<Transform2D> transform;
    };
    // An empty prst gives an empty type, while a missing prst or a prefix other than a: falls back
    // to rect. rot 5400000 / 60000 gives 90 degrees. A rot that does not parse drops the whole
    // transform, flipH included, and flipH 0 counts as unset.
    const Case cases[] = {
        {"", "rect", std::nullopt},
        {sp_pr("", R"(<a:prstGeom prst=""/>)"), "", std::nullopt},
        {sp_pr("", R"(<a:prstGeom/>)"), "rect", std::nullopt},
        {sp_pr("", R"(<x:prstGeom prst="ellipse"/>)"), "rect", std::nullopt},
        {sp_pr(R"(<a:xfrm rot="5400000"/>)", ""), "rect",
         Transform2D{90, std::nullopt, std::nullopt}},
        {sp_pr(R"(<a:xfrm rot="abc" flipH="true"/>)", ""), "rect", std::nullopt},
        {sp_pr(R"(<a:xfrm flipH="0"/>)", ""), "rect", std::nullopt},
        {sp_pr(R"(<a:xfrm flipH="1"/>)", ""), "rect",
         Transform2D{std::nullopt, true, std::nullopt}},
    };
    for (const Case& c : cases) {
        const Shape shape = shape_of(c.inner);
        EXPECT_EQ(shape.shapeType, c.shape_type) << c.inner;
        EXPECT_EQ(shape.transform, c.transform) << c.inner;
        // With no xfrm extent, every row has a size of 0 by 0.
        EXPECT_EQ(shape.size, (ImageSize{0, 0})) << c.inner;
    }

    // The cNvPr is found nested inside the text box content. txBox 1 sets the flag and hidden on
    // reads as true, but decorative yes is not taken. Without a bodyPr there are no body
    // properties.
    const Shape identity = shape_of(
        R"(<wps:cNvSpPr txBox="1"/><wps:txbx><w:txbxContent><w:p><wp:docPr/><a:cNvPr id="7" name="deep" hidden="on" descr="d" title="t" decorative="yes"/></w:p></w:txbxContent></wps:txbx>)");
    EXPECT_EQ(identity.textBox, true);
    EXPECT_EQ(identity.id, "7");
    EXPECT_EQ(identity.name, "deep");
    EXPECT_EQ(identity.hidden, true);
    EXPECT_EQ(identity.decorative, std::nullopt);
    EXPECT_EQ(identity.title, "t");
    EXPECT_EQ(identity.description, "d");
    ASSERT_TRUE(identity.textBody);
    EXPECT_EQ(identity.textBody->content.size(), 1u);
    EXPECT_FALSE(identity.textBodyProperties);

    std::string deep = R"(<wps:cNvPr id="far"/>)";
    // Wrapped in 33 levels of elements, the cNvPr lies past how far the search looks, so no id is
    // found.
    for (int i = 0; i < 33; ++i) deep = "<x:g>" + deep + "</x:g>";
    EXPECT_EQ(shape_of(deep).id, std::nullopt);
}

TEST(ShapeReader, PaintEffectsAndBody) {
    const Shape shape = shape_of(
        R"(<wps:spPr><a:ln w="12700" cmpd="dbl"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:ln>
           <a:effectLst><a:softEdge rad="5"/></a:effectLst></wps:spPr>
           <wps:style><a:fillRef idx="1"><a:schemeClr val="accent1"/></a:fillRef></wps:style>
           <wps:txBody><a:bodyPr anchor="b"/></wps:txBody>)");
    // The fill comes from the style's fillRef: solid in the simple form, theme in the full form.
    // Anchor b becomes bottom in both the body properties and the text body.
    ASSERT_TRUE(shape.fill);
    EXPECT_EQ(shape.fill->type, "solid");
    ASSERT_TRUE(shape.fillPaint);
    EXPECT_EQ(shape.fillPaint->kind, "theme");
    EXPECT_EQ(shape.outline->width, 12700);
    EXPECT_EQ(shape.strokePaint->compound, "double");
    ASSERT_TRUE(shape.effects);
    EXPECT_EQ(shape.effects->front().kind, "softEdge");
    EXPECT_EQ(shape.textBodyProperties->anchor, "bottom");
    EXPECT_EQ(shape.textBody->anchor, "bottom");
}

}  // namespace
