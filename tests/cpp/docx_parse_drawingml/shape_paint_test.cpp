// A shape's simple and full paint from its properties and style references,
// line ends in both forms, and the simple outline of pictures.

#include "docx_parse/drawingml/shape_paint_reader.hpp"

#include <gtest/gtest.h>

#include "docx_parse/drawingml/outline_reader.hpp"
#include "drawing_fixture.hpp"

namespace {

using namespace docx_parse;
using namespace docx_parse::drawingml;
using drawing_test::markup;

// Checks how read_shape_paint turns a shape's spPr and style markup into a ShapePaint, and how
// read_line_outline reads a picture's outline on its own. A ShapePaint has a simple form (fill,
// outline) and a full form (fillPaint, strokePaint). Each case goes through paint_of, which reads
// the shape's own properties and its style together, so a style reference applies only where the
// properties leave a gap.
constexpr const char* RED = R"(<a:solidFill><a:srgbClr val="FF0000"/></a:solidFill>)";

// Both wrappers are built even for empty strings, so the reader always gets two non-null elements,
// which may be empty.
ShapePaint paint_of(const std::string& properties, const std::string& style) {
    const auto sp_pr = markup("<wps:spPr>" + properties + "</wps:spPr>");
    const auto st = markup("<wps:style>" + style + "</wps:style>");
    return read_shape_paint(&sp_pr.element(), &st.element());
}

TEST(ShapePaint, SimpleFillFallsBackOnTheStyle) {
    struct Case {
        std::string properties;
        std::string style;
        std::optional<std::string> type;
    };
    // Each row pairs markup with the expected simple fill type, or nullopt for no simple fill. A
    // fillRef of index 0 means none, and index 1 with a colour means solid. Index 1 without a
    // colour gives no fill at all. With picture and pattern fills both present, pattern is
    // reported, and noFill outranks a solid fill after it.
    const Case cases[] = {
        {"", R"(<a:fillRef idx="0"><a:schemeClr val="accent1"/></a:fillRef>)", "none"},
        {"", R"(<a:fillRef idx="1"><a:schemeClr val="accent1"/></a:fillRef>)", "solid"},
        {"", R"(<a:fillRef idx="1"/>)", std::nullopt},
        {"<a:blipFill/><a:pattFill/>", "", "pattern"},
        {"<a:blipFill/>", "", "picture"},
        {std::string("<a:noFill/>") + RED, "", "none"},
        {R"(<a:gradFill><a:gsLst><a:gs pos="1"><a:srgbClr val="1"/></a:gs></a:gsLst></a:gradFill>)",
         "", "gradient"},
        // The simple form knows only "a:" names.
        {"<p:blipFill/>", R"(<p:fillRef idx="0"/>)", std::nullopt},
    };
    for (const Case& c : cases) {
        const ShapePaint paint = paint_of(c.properties, c.style);
        // An absent fill is mapped to nullopt so it compares equal to the rows that expect no
        // simple fill.
        EXPECT_EQ(paint.fill ? std::optional(paint.fill->type) : std::nullopt, c.type)
            << c.properties << c.style;
    }
    EXPECT_EQ(paint_of("", R"(<a:fillRef idx="1"><a:schemeClr val="accent1"/></a:fillRef>)")
                  .fill->color->themeColor,
              "accent1");
    const ShapePaint gradient = paint_of(
        R"(<a:gradFill><a:gsLst><a:gs pos="1"><a:srgbClr val="1"/></a:gs></a:gsLst></a:gradFill>)",
        "");
    ASSERT_TRUE(gradient.fill->gradient);
    EXPECT_EQ(gradient.fill->gradient->stops.size(), 1u);
    EXPECT_FALSE(gradient.fillPaint);  // a plain gradient says nothing more
}

TEST(ShapePaint, OutlineAndStroke) {
    const std::string line = std::string(R"(<a:ln w="12700">)") + RED + "</a:ln>";
    const std::string line_ref = R"(<a:lnRef idx="2"><a:schemeClr val="accent1"/></a:lnRef>)";

    // The shape's own line gives the outline directly, with its width and RGB colour. With no
    // style reference there is no full stroke.
    const ShapePaint plain = paint_of(line, "");
    ASSERT_TRUE(plain.outline);
    EXPECT_EQ(plain.outline->width, 12700);
    EXPECT_EQ(plain.outline->color->rgb, "FF0000");
    EXPECT_FALSE(plain.strokePaint);

    // With a reference present, the full stroke records index 2, while its fill kind still comes
    // from the shape's own solid line.
    const ShapePaint referenced = paint_of(line, line_ref);
    ASSERT_TRUE(referenced.strokePaint);
    EXPECT_EQ(referenced.strokePaint->themeRefIndex, 2);
    EXPECT_EQ(referenced.strokePaint->fill->kind, "solid");
    EXPECT_EQ(referenced.outline, plain.outline);  // a line of its own ignores the reference

    // With only the reference, the outline is built from it: width 9525 and the scheme colour. The
    // stroke's fill is of kind theme and carries the same index.
    const ShapePaint by_reference = paint_of("", line_ref);
    EXPECT_EQ(by_reference.outline->width, 9525);
    EXPECT_EQ(by_reference.outline->color->themeColor, "accent1");
    EXPECT_EQ(by_reference.strokePaint->fill->kind, "theme");
    EXPECT_EQ(by_reference.strokePaint->fill->themeRefIndex, 2);

    // Index 0 yields no outline but still records a stroke with index 0.
    const ShapePaint index_zero = paint_of("", R"(<a:lnRef idx="0"/>)");
    EXPECT_FALSE(index_zero.outline);
    ASSERT_TRUE(index_zero.strokePaint);
    EXPECT_EQ(index_zero.strokePaint->themeRefIndex, 0);

    // A noFill inside the shape's own line hides it completely: neither form is made, even though
    // a reference is present.
    const ShapePaint hidden = paint_of(R"(<a:ln w="12700"><a:noFill/></a:ln>)", line_ref);
    EXPECT_FALSE(hidden.outline);
    EXPECT_FALSE(hidden.strokePaint);
}

TEST(ShapePaint, StrokeDetails) {
    // The custom dash's second segment has the length x and is left out, so customDash keeps only
    // the first pair.
    const ShapePaint paint = paint_of(
        R"(<a:ln w="x" cmpd="dbl" cap="rnd" algn="ctr"><a:miter lim="800000"/><a:bevel/>
           <a:prstDash val="dash"/><a:custDash><a:ds d="400000" sp="300000"/><a:ds d="x" sp="1"/></a:custDash>
           <a:headEnd type="arrowhead" w="sm"/><a:tailEnd type="stealth" len="lg"/></a:ln>)",
        "");
    ASSERT_TRUE(paint.outline);
    // The width x does not parse, so it is left unset rather than failing the whole line.
    EXPECT_EQ(paint.outline->width, std::nullopt);
    // The outline turns rnd into round. For an arrowhead head end it reports the type none, while
    // the stroke below keeps arrowhead as given.
    EXPECT_EQ(paint.outline->join, "bevel");
    EXPECT_EQ(paint.outline->cap, "round");
    EXPECT_EQ(paint.outline->style, "dash");
    EXPECT_EQ(paint.outline->headEnd, (LineEnd{"none", "sm", std::nullopt}));
    EXPECT_EQ(paint.outline->tailEnd, (LineEnd{"stealth", std::nullopt, "lg"}));
    ASSERT_TRUE(paint.strokePaint);
    const ShapeStrokePaint& stroke = *paint.strokePaint;
    EXPECT_EQ(stroke.customDash, (std::vector<double>{400000, 300000}));
    // The stroke expands dbl to double and ctr to center, and keeps the miter limit as a number.
    // With no fill inside the line, the stroke's fill stays empty.
    EXPECT_EQ(stroke.compound, "double");
    EXPECT_EQ(stroke.alignment, "center");
    EXPECT_EQ(stroke.join, "bevel");
    EXPECT_EQ(stroke.miterLimit, 800000);
    EXPECT_EQ(stroke.dash, "dash");
    EXPECT_EQ(stroke.headEnd, (StrokeEnd{"arrowhead", "sm", std::nullopt}));
    EXPECT_FALSE(stroke.fill);

    // The stroke matches by local name, the outline only "a:".
    const ShapePaint other_prefix = paint_of(R"(<x:ln w="5" cmpd="tri"/>)", "");
    EXPECT_FALSE(other_prefix.outline);
    ASSERT_TRUE(other_prefix.strokePaint);
    EXPECT_EQ(other_prefix.strokePaint->compound, "triple");
    EXPECT_EQ(other_prefix.strokePaint->width, 5);
    // The outline takes only the markup's short cap values, so the word round itself gives no cap.
    EXPECT_EQ(paint_of(R"(<a:ln cap="round"/>)", "").outline->cap, std::nullopt);
}

TEST(LineOutline, PictureLines) {
    struct Case {
        const char* line;
        std::optional<ShapeOutline> expected;
    };
    // The gradient case expects a width alone, because the simple outline carries no gradient
    // colour.
    ShapeOutline red;
    red.width = 12700;
    red.color = ColorValue{.rgb = "FF0000"};
    ShapeOutline gradient_only;
    gradient_only.width = 3;
    // noFill hides the line even when a solid fill follows it, and a line with a prefix other than
    // a: yields nothing.
    const Case cases[] = {
        {R"(<a:ln w="12700"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:ln>)", red},
        {R"(<a:ln w="12700"><a:noFill/><a:solidFill><a:srgbClr val="1"/></a:solidFill></a:ln>)",
         std::nullopt},
        {R"(<a:ln w="3"><a:gradFill/></a:ln>)", gradient_only},
        {R"(<b:ln w="3"/>)", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto properties = markup(std::string("<pic:spPr>") + c.line + "</pic:spPr>");
        EXPECT_EQ(read_line_outline(&properties.element()), c.expected) << c.line;
    }
    // A null properties pointer gives no outline rather than failing.
    EXPECT_EQ(read_line_outline(nullptr), std::nullopt);
}

}  // namespace
