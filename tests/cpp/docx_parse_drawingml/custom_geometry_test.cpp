// Custom outlines: commands, arcs with parametric angles, path extents and
// their fallbacks, scaling into the unit square, and the shape's budgets.

#include "docx_parse/drawingml/custom_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "drawing_fixture.hpp"

namespace {

using namespace docx_parse::drawingml;
using namespace ooxml_drawingml;
using drawing_test::markup;

std::optional<GeometryPath> geometry_of(const std::string& inside_geometry) {
    const auto properties =
        markup("<wps:spPr><a:custGeom>" + inside_geometry + "</a:custGeom></wps:spPr>");
    return read_custom_geometry(&properties.element());
}

std::optional<GeometryPath> paths(const std::string& paths_xml, const std::string& guides = "") {
    return geometry_of("<a:gdLst>" + guides + "</a:gdLst><a:pathLst>" + paths_xml + "</a:pathLst>");
}

std::string point(const std::string& x, const std::string& y) {
    return R"(<a:pt x=")" + x + R"(" y=")" + y + R"("/>)";
}

std::string move_to(const std::string& x, const std::string& y) {
    return "<a:moveTo>" + point(x, y) + "</a:moveTo>";
}

std::string line_to(const std::string& x, const std::string& y) {
    return "<a:lnTo>" + point(x, y) + "</a:lnTo>";
}

std::string repeated(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

std::size_t count_cubics(const GeometryPath& path) {
    std::size_t n = 0;
    for (const auto& c : path) n += std::holds_alternative<PathCubic>(c);
    return n;
}

TEST(CustomGeometry, CommandsAndScaling) {
    const auto path =
        paths(R"(<a:path w="200" h="100">)" + move_to("0", "0") + line_to("600", "50") +
              "<a:quadBezTo>" + point("100", "100") + point("200", "100") + point("9", "9") +
              "</a:quadBezTo><a:cubicBezTo>" + point("0", "0") + point("1", "1") +
              "</a:cubicBezTo><a:close/>" + line_to("1e300", "0") + "</a:path>");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, (GeometryPath{PathMove{0, 0}, PathLine{3, 0.5}, PathQuad{0.5, 1, 1, 1},
                                   PathClose{}}));
    // Coordinates beyond the guide range do not resolve at all; a guide
    // value far beyond the extent is clamped.
    const auto far = paths(R"(<a:path w="1" h="1">)" + move_to("huge", "0") + "</a:path>",
                           R"(<a:gd name="huge" fmla="val 1000000000"/>)");
    EXPECT_EQ(*far, (GeometryPath{PathMove{10000, 0}}));
}

TEST(CustomGeometry, ExtentFallbacks) {
    // No extent: the largest coordinates scale the path.
    EXPECT_EQ(*paths("<a:path>" + move_to("200", "0") + line_to("100", "50") + "</a:path>"),
              (GeometryPath{PathMove{1, 0}, PathLine{0.5, 1}}));
    // "0" falls back to the measured extent; nothing above 0 gives 1.
    EXPECT_EQ(*paths(R"(<a:path w="0" h="0">)" + move_to("-5", "0") + "</a:path>"),
              (GeometryPath{PathMove{-5, 0}}));
    // A guide name as the width: the frame counts as 1 and W is wd2 = 0.5,
    // which also becomes "w", "r" and "hc" for the commands.
    EXPECT_EQ(
        *paths(R"(<a:path w="wd2" h="2">)" + move_to("w", "hc") + line_to("r", "vc") + "</a:path>"),
        (GeometryPath{PathMove{1, 0.125}, PathLine{1, 0.5}}));
}

TEST(CustomGeometry, Arcs) {
    const std::string start = R"(<a:path w="100" h="100">)" + move_to("100", "50");
    const auto full =
        paths(start + R"(<a:arcTo wR="50" hR="50" stAng="0" swAng="21600000"/>)" + "</a:path>");
    ASSERT_TRUE(full);
    EXPECT_EQ(count_cubics(*full), 4u);
    const auto& last = std::get<PathCubic>(full->back());
    EXPECT_NEAR(last.x, 1, 1e-12);
    EXPECT_NEAR(last.y, 0.5, 1e-12);
    // A quarter turn from angle 0 ends straight below the centre.
    const auto quarter =
        paths(start + R"(<a:arcTo wR="-50" hR="50" stAng="0" swAng="5400000"/>)" + "</a:path>");
    const auto& end = std::get<PathCubic>(quarter->back());
    EXPECT_NEAR(end.x, 0.5, 1e-12);
    EXPECT_NEAR(end.y, 1, 1e-12);
    EXPECT_EQ(count_cubics(*paths(
                  start + R"(<a:arcTo wR="50" hR="50" stAng="0" swAng="5400001"/>)" + "</a:path>")),
              2u);
    // No current point, a zero radius, or an unresolved operand: no arc.
    for (const char* arc : {R"(<a:arcTo wR="50" hR="0" stAng="0" swAng="5400000"/>)",
                            R"(<a:arcTo wR="50" hR="50" stAng="nope" swAng="5400000"/>)"}) {
        EXPECT_EQ(count_cubics(*paths(start + arc + "</a:path>")), 0u) << arc;
    }
    EXPECT_FALSE(paths(R"(<a:path><a:arcTo wR="1" hR="1" stAng="0" swAng="1"/></a:path>)"));
    // A close keeps the current point where the last command left it.
    const auto after_close =
        paths(R"(<a:path w="100" h="100">)" + move_to("0", "0") + line_to("100", "0") +
              R"(<a:close/><a:arcTo wR="50" hR="50" stAng="0" swAng="5400000"/></a:path>)");
    const auto& arc = std::get<PathCubic>(after_close->back());
    EXPECT_NEAR(arc.x, 0.5, 1e-12);
    EXPECT_NEAR(arc.y, 0.5, 1e-12);
}

TEST(CustomGeometry, Budgets) {
    const std::string lines = repeated(line_to("1", "1"), 1500);
    const auto split = paths("<a:path>" + lines + "</a:path><a:path>" + lines + "</a:path>" +
                             "<a:path>" + lines + "</a:path>");
    ASSERT_TRUE(split);
    EXPECT_EQ(split->size(), 2048u);

    const std::string real = "<a:path>" + move_to("1", "1") + "</a:path>";
    const auto after_2047 = paths(repeated("<a:path/>", 2047) + real);
    ASSERT_TRUE(after_2047);
    EXPECT_EQ(after_2047->size(), 1u);
    EXPECT_FALSE(paths(repeated("<a:path/>", 3000) + real));

    // A path of 2049 commands keeps 2048, an arc stops at the budget too.
    EXPECT_EQ(paths("<a:path>" + repeated(line_to("1", "1"), 2049) + "</a:path>")->size(), 2048u);
    const auto arc = paths("<a:path>" + repeated(line_to("1", "1"), 2040) +
                           R"(<a:arcTo wR="5" hR="5" stAng="0" swAng="-1000000000"/></a:path>)");
    EXPECT_EQ(arc->size(), 2048u);
}

TEST(CustomGeometry, GuidesPerFrameSize) {
    // One list of guides, paths of two frame sizes: each path reads the
    // guides of its own size.
    const std::string guides = R"(<a:gd name="half" fmla="*/ w 1 2"/>)";
    const auto two =
        paths(R"(<a:path w="10" h="10">)" + move_to("half", "0") +
                  R"(</a:path><a:path w="40" h="10">)" + move_to("half", "0") +
                  R"(</a:path><a:path w="10" h="10">)" + move_to("half", "0") + "</a:path>",
              guides);
    EXPECT_EQ(*two, (GeometryPath{PathMove{0.5, 0}, PathMove{0.5, 0}, PathMove{0.5, 0}}));
    // "0" and "-3" give frames of 1, as does a missing extent.
    const auto unit =
        paths(R"(<a:path w="0" h="5">)" + move_to("half", "0") +
                  R"(</a:path><a:path w="-3" h="5">)" + move_to("half", "0") + "</a:path>",
              guides);
    EXPECT_EQ(*unit, (GeometryPath{PathMove{1, 0}, PathMove{1, 0}}));
    EXPECT_FALSE(geometry_of("<a:gdLst/>"));
    const auto other_prefix = markup(
        R"(<wps:spPr><b:custGeom><a:pathLst><a:path><a:moveTo><a:pt x="1" y="1"/></a:moveTo></a:path></a:pathLst></b:custGeom></wps:spPr>)");
    EXPECT_FALSE(read_custom_geometry(&other_prefix.element()));
}

}  // namespace
