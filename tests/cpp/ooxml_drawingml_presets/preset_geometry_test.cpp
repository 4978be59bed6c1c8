/*
 * Tests for preset_geometry, which turns a preset name, adjust values and an aspect ratio into a
 * GeometryPath in a unit box, or gives no path for a name it does not build. They cover aliases,
 * exact-case names, star names read as point counts, pinning of adjust values, and the fallback to
 * the square outline for unusable aspect ratios. They also check the outlines of polygons, stars,
 * arrows and connectors, and limits where curves or bubbles collapse. A last test gives each
 * listed preset extreme adjust values and aspect ratios and requires every coordinate to stay
 * finite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ooxml_drawingml/presets/preset_geometry.hpp"
#include "path_test_support.hpp"

namespace {

using namespace ooxml_drawingml;
using preset_test::letters;
using preset_test::paths_near;
using preset_test::vertices;

using preset_test::INF;
using preset_test::NaN;

// A missing path records a failure with the name, and an empty path is returned so the caller
// keeps running.
GeometryPath geometry(std::string_view name, const AdjustValues& adjust = {}, double aspect = 1) {
    auto path = preset_geometry(name, adjust, aspect);
    EXPECT_TRUE(path) << name;
    return path ? *path : GeometryPath{};
}

// Compares only move and line end points, each axis within tolerance. ASSERT_EQ returns early on a
// size mismatch, so the loop never reads past either list.
void expect_vertices(const GeometryPath& path, const std::vector<PathPoint>& expected,
                     double tolerance = 1e-9) {
    const auto actual = vertices(path);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << "vertex " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << "vertex " << i;
    }
}

TEST(PresetDispatch, AliasesBuildTheSameOutline) {
    struct Case {
        const char* alias;
        const char* name;
    };
    for (const Case& c :
         {Case{"flowChartConnector", "ellipse"}, Case{"flowChartDecision", "diamond"},
          Case{"textBox", "rect"}, Case{"flowChartPredefinedProcess", "rect"},
          Case{"straightConnector1", "line"}, Case{"isosTriangle", "triangle"},
          Case{"flowChartOffpageConnector", "pentagon"},
          Case{"flowChartManualInput", "flowChartInputOutput"}}) {
        // Each alias must give exactly the same command list as the preset it stands for.
        EXPECT_EQ(geometry(c.alias), geometry(c.name)) << c.alias;
    }
    EXPECT_EQ(geometry("rect"), (GeometryPath{PathMove{0, 0}, PathLine{1, 0}, PathLine{1, 1},
                                              PathLine{0, 1}, PathClose{}}));
    EXPECT_EQ(geometry("line"), (GeometryPath{PathMove{0, 0}, PathLine{1, 1}}));
    // The ellipse is four cubics between a move and a close.
    EXPECT_EQ(letters(geometry("ellipse")), "MCCCCZ");
}

TEST(PresetDispatch, NamesWithoutGeometry) {
    // Names are matched exactly. Star names without a count the builder accepts give no path:
    // star9, a bare or doubled sign, trailing text, a space, or a very long number.
    for (const char* name :
         {"Rect", "RECT", "", "arc", "cube", "ribbon2", "leftBrace", "rightBrace", "CircularArrow",
          "circulararrow", "star", "star9", "star-5", "star+", "star++5", "star5x", "star 5",
          "star18446744073709551617"}) {
        EXPECT_FALSE(preset_geometry(name, {}, 1)) << name;
    }
}

TEST(PresetDispatch, StarNamesAreReadAsCounts) {
    // A leading plus and leading zeros are accepted, so star+8 and star008 build the same path as
    // star8.
    EXPECT_EQ(geometry("star+8"), geometry("star8"));
    EXPECT_EQ(geometry("star008"), geometry("star8"));
    EXPECT_EQ(geometry("star+5"), geometry("star5"));
    // Eight points give 16 vertices, two per point.
    EXPECT_EQ(vertices(geometry("star8")).size(), 16u);
    const AdjustValues adjust{{"adj", 0.3}};
    EXPECT_EQ(geometry("star05", adjust), geometry("star5", adjust));
    // Adjust values reach the star builder: adj 0.3 changes star5 from its default outline.
    EXPECT_NE(geometry("star5", adjust), geometry("star5"));
}

TEST(PresetDispatch, AdjustValuesArePinned) {
    // A NaN apex falls back to the default, too large a value pins to the edge.
    EXPECT_EQ(vertices(geometry("triangle", {{"adj", NaN}}))[0].x, 0.5);
    EXPECT_EQ(vertices(geometry("triangle", {{"adj", 1.7}}))[0].x, 1);
    // With adj 5 on a wide box, the slant covers the whole width: both top vertices sit at (1, 0)
    // and both bottom ones at (0, 1).
    expect_vertices(geometry("parallelogram", {{"adj", 5}}, 2), {{1, 0}, {1, 0}, {0, 1}, {0, 1}});
    EXPECT_EQ(geometry("hexagon", {{"vf", 2}}), geometry("hexagon"));
    const auto hexagon = vertices(geometry("hexagon"));
    // The hexagon's first vertex sits about 2.3e-7 below the top edge rather than at 0, and this
    // is checked to 1e-15.
    EXPECT_NEAR(hexagon[0].y, 0.5 - 0.49999976687494574, 1e-15);
    // On a 2:1 box the corner cut is adj of the short side: 0.29289 of the height, which is half
    // that, 0.146445, of the width.
    expect_vertices(geometry("octagon", {{"adj", 0.29289}}, 2), {{0.146445, 0},
                                                                 {0.853555, 0},
                                                                 {1, 0.29289},
                                                                 {1, 0.70711},
                                                                 {0.853555, 1},
                                                                 {0.146445, 1},
                                                                 {0, 0.70711},
                                                                 {0, 0.29289}});
    // On a 2:1 box the point depth of 0.25 of the width equals half the height.
    expect_vertices(geometry("chevron", {}, 2),
                    {{0, 0}, {0.75, 0}, {1, 0.5}, {0.75, 1}, {0, 1}, {0.25, 0.5}});
    // With adj 3 the flat part vanishes: the first two vertices meet at (0, 0) and the last two at
    // (0, 1).
    expect_vertices(geometry("homePlate", {{"adj", 3}}, 2),
                    {{0, 0}, {0, 0}, {1, 0.5}, {0, 1}, {0, 1}});
    // With adj 0.5 on a tall box, both top vertices meet at (0.5, 0).
    expect_vertices(geometry("trapezoid", {{"adj", 0.5}}, 0.5),
                    {{0.5, 0}, {0.5, 0}, {1, 1}, {0, 1}});
}

TEST(PresetDispatch, UnusableAspectRatiosGiveTheSquareOutline) {
    const AdjustValues adjust{{"adj", 0.3}, {"adj1", 0.4}, {"adj2", 0.2}};
    for (const char* name : {"parallelogram", "octagon", "plus", "roundRect", "rightArrow",
                             "upArrow", "bentArrow", "donut", "cloudCallout", "circularArrow",
                             "swooshArrow", "wedgeRectCallout", "hexagon", "ribbon"}) {
        const GeometryPath square = geometry(name, adjust, 1);
        // Zero, negative, NaN and infinite aspect ratios must each give the same path as aspect 1
        // with the same adjust values.
        for (double aspect : {0.0, -1.0, NaN, INF}) {
            EXPECT_EQ(geometry(name, adjust, aspect), square) << name << " " << aspect;
        }
    }
}

TEST(PresetBuilders, RegularPolygonsAndStars) {
    // The pentagon's vertices start at the top and go clockwise, checked to 1e-6.
    expect_vertices(geometry("pentagon"),
                    {{0.5, 0},
                     {0.975528, 0.345492},
                     {0.793893, 0.904508},
                     {0.206107, 0.904508},
                     {0.024472, 0.345492}},
                    1e-6);
    EXPECT_EQ(vertices(geometry("dodecagon")).size(), 12u);

    const auto star5 = vertices(geometry("star5"));
    ASSERT_EQ(star5.size(), 10u);
    // Even vertices of star5 are its outer points; each of the ones checked touches an edge of the
    // box.
    EXPECT_NEAR(star5[0].x, 0.5, 1e-12);
    EXPECT_NEAR(star5[0].y, 0, 1e-12);
    EXPECT_NEAR(star5[4].y, 1, 1e-5);  // lower points on the bottom edge
    EXPECT_NEAR(star5[6].y, 1, 1e-5);
    EXPECT_NEAR(star5[2].x, 1, 1e-5);  // side points on the side edges
    EXPECT_NEAR(star5[8].x, 0, 1e-5);

    // adj 0.9 pins to 0.5, so the inner corners reach the ellipse too.
    for (const PathPoint& p : vertices(geometry("star4", {{"adj", 0.9}}))) {
        EXPECT_NEAR(std::hypot(p.x - 0.5, p.y - 0.5), 0.5, 1e-12);
    }
}

TEST(PresetBuilders, PlusRoundRectAndArrows) {
    const auto plus = vertices(geometry("plus", {}, 2));
    // On a 2:1 box the arm's corner is 0.25 of the height down and the same length, 0.125 of the
    // width, across.
    EXPECT_NEAR(plus[1].x, 0.125, 1e-12);
    EXPECT_NEAR(plus[1].y, 0.25, 1e-12);

    const auto round = geometry("roundRect", {}, 2);
    ASSERT_EQ(letters(round), "MLCLCLCLCZ");
    // The corner radius follows the short side: 0.083335 of the width equals 0.16667 of the height
    // on a 2:1 box.
    EXPECT_NEAR(std::get<PathMove>(round[0]).x, 0.083335, 1e-12);
    EXPECT_NEAR(std::get<PathCubic>(round[2]).y, 0.16667, 1e-12);
    const auto tall = geometry("roundRect", {{"adj", 0.2}}, 0.5);
    // On a box twice as tall as wide, adj 0.2 gives 0.2 of the width, which is 0.1 of the height.
    EXPECT_NEAR(std::get<PathMove>(tall[0]).x, 0.2, 1e-12);
    EXPECT_NEAR(std::get<PathCubic>(tall[2]).y, 0.1, 1e-12);
    // At aspect 4, 0.125 of the width is half the height.
    EXPECT_NEAR(std::get<PathMove>(geometry("flowChartTerminator", {}, 4)[0]).x, 0.125, 1e-12);

    expect_vertices(geometry("flowChartInputOutput"), {{0.25, 0}, {1, 0}, {0.75, 1}, {0, 1}});
    expect_vertices(
        geometry("upArrow", {}, 0.5),
        {{0.25, 1}, {0.25, 0.25}, {0, 0.25}, {0.5, 0}, {1, 0.25}, {0.75, 0.25}, {0.75, 1}});
    // adj1 0.2 sets the shaft from 0.4 to 0.6 of the height. adj2 1 gives a head 0.25 of the width
    // long, which is one height on a 4:1 box.
    expect_vertices(geometry("rightArrow", {{"adj1", 0.2}, {"adj2", 1}}, 4),
                    {{0, 0.4}, {0.75, 0.4}, {0.75, 0}, {1, 0.5}, {0.75, 1}, {0.75, 0.6}, {0, 0.6}});
    expect_vertices(
        geometry("leftArrow", {}, 2),
        {{1, 0.25}, {0.25, 0.25}, {0.25, 0}, {0, 0.5}, {0.25, 1}, {0.25, 0.75}, {1, 0.75}});
    expect_vertices(geometry("downArrow", {}, 1),
                    {{0.25, 0}, {0.25, 0.5}, {0, 0.5}, {0.5, 1}, {1, 0.5}, {0.75, 0.5}, {0.75, 0}});
}

TEST(PresetBuilders, Connectors) {
    EXPECT_EQ(geometry("bentConnector2"),
              (GeometryPath{PathMove{0, 0}, PathLine{0.5, 0}, PathLine{0.5, 1}, PathLine{1, 1}}));
    // Every segment of an elbow connector is horizontal or vertical.
    EXPECT_EQ(geometry("bentConnector3", {{"adj1", 2}}),
              (GeometryPath{PathMove{0, 0}, PathLine{1, 0}, PathLine{1, 1}, PathLine{1, 1}}));
    expect_vertices(geometry("bentConnector4", {{"adj1", 0.25}, {"adj2", 0.75}}),
                    {{0, 0}, {0.25, 0}, {0.25, 0.75}, {1, 0.75}, {1, 1}});
    expect_vertices(geometry("bentConnector5", {{"adj3", 0.8}}),
                    {{0, 0}, {0.5, 0}, {0.5, 0.5}, {0.8, 0.5}, {0.8, 1}, {1, 1}});
    for (const char* name :
         {"bentConnector2", "bentConnector3", "bentConnector4", "bentConnector5"}) {
        const auto points = vertices(geometry(name, {{"adj1", 0.3}, {"adj2", 0.6}, {"adj3", 0.9}}));
        for (std::size_t i = 1; i < points.size(); ++i) {
            // Exact comparison: a shared coordinate must be bit-equal, not merely close.
            EXPECT_TRUE(points[i].x == points[i - 1].x || points[i].y == points[i - 1].y)
                << name << " segment " << i;
        }
    }
    EXPECT_EQ(geometry("curvedConnector3"),
              (GeometryPath{PathMove{0, 0}, PathCubic{0.25, 0, 0.25, 0.5, 0.5, 0.5},
                            PathCubic{0.75, 0.5, 0.75, 1, 1, 1}}));
    EXPECT_EQ(geometry("curvedConnector2"),
              (GeometryPath{PathMove{0, 0}, PathCubic{0.5, 0, 0.5, 1, 1, 1}}));
    // curvedConnector5 is a move followed by four cubics, with no close, like the other connectors
    // here.
    EXPECT_EQ(letters(geometry("curvedConnector5")), "MCCCC");
}

TEST(PresetBuilders, StandardOutlinesAtTheirLimits) {
    // A hole of radius 0: every inner cubic collapses onto the centre.
    const auto donut = geometry("donut", {{"adj", 0.5}});
    // Indices 7 to 10 are the hole's four cubics, after its move at index 6.
    ASSERT_EQ(letters(donut), "MCCCCZMCCCCZ");
    for (std::size_t i = 7; i <= 10; ++i) {
        for (double v : preset_test::coordinates(donut[i])) EXPECT_NEAR(v, 0.5, 1e-12);
    }

    // The tip 100 widths right of the centre: adj1 500 pins to 100.
    const auto callout = geometry("wedgeRoundRectCallout", {{"adj1", 500}, {"adj2", 0}});
    bool tip_found = false;
    // Exact equality: 0.5 + 100 must come out as 100.5 with no rounding.
    for (const PathPoint& p : vertices(callout)) tip_found |= p.x == 100.5 && p.y == 0.5;
    EXPECT_TRUE(tip_found);

    // The tip at the cloud's edge: g11 is negative, so the bubbles crowd the tip.
    const auto cloud = geometry("cloudCallout", {{"adj1", 0}, {"adj2", 0.45}});
    const auto bubbles = vertices(cloud);
    ASSERT_EQ(bubbles.size(), 4u);  // the cloud's move, then one per bubble
    // 0.95 is the centre, 0.5, plus adj2 0.45 of the height.
    const double tip_y = 0.95;
    const double second = bubbles[2].y - tip_y;
    const double third = bubbles[3].y - tip_y;
    EXPECT_NEAR(bubbles[1].y, tip_y, 1e-12);
    EXPECT_LT(std::abs(second), 0.0833);
    EXPECT_LT(std::abs(third), 0.2222);
}

}  // namespace

namespace {

using namespace ooxml_drawingml;

// Each listed preset must return a path whose coordinates are all finite, for every value set on
// all adjust keys at once, at every aspect ratio. The values include infinities, NaN and the
// smallest subnormal, 5e-324.
TEST(PresetDispatch, HostileValuesGiveFiniteOutlines) {
    const char* names[] = {"rect",
                           "ellipse",
                           "triangle",
                           "parallelogram",
                           "trapezoid",
                           "hexagon",
                           "octagon",
                           "chevron",
                           "homePlate",
                           "pentagon",
                           "star5",
                           "star32",
                           "plus",
                           "roundRect",
                           "rightArrow",
                           "upArrow",
                           "bentConnector5",
                           "curvedConnector4",
                           "donut",
                           "noSmoking",
                           "corner",
                           "foldedCorner",
                           "mathMultiply",
                           "bentArrow",
                           "ribbon",
                           "ellipseRibbon",
                           "wedgeEllipseCallout",
                           "wedgeRoundRectCallout",
                           "cloudCallout",
                           "circularArrow",
                           "swooshArrow",
                           "wedgeRectCallout"};
    const double values[] = {NaN, INF, -INF, 1e300, -1e300, 0, 0.5, 5e-324};
    const double aspects[] = {1, 1e-300, 1e300, 5e-324, 1e12, 1e-12};
    for (const char* name : names) {
        for (double value : values) {
            AdjustValues adjust;
            // The same value goes to every key, so each builder sees it whatever keys it reads.
            for (const char* key : {"adj", "adj1", "adj2", "adj3", "adj4", "adj5", "vf"}) {
                adjust[key] = value;
            }
            for (double aspect : aspects) {
                const auto path = preset_geometry(name, adjust, aspect);
                // ASSERT stops the test at the first failure, so a broken preset reports once
                // rather than once per coordinate.
                ASSERT_TRUE(path) << name;
                for (const auto& command : *path) {
                    for (double v : preset_test::coordinates(command)) {
                        ASSERT_TRUE(std::isfinite(v))
                            << name << " value " << value << " aspect " << aspect;
                    }
                }
            }
        }
    }
}

}  // namespace
