/*
 * These tests cover the preset path helpers. They check that adjust values are read with a default
 * and then pinned, that side ratios come from an aspect and are optionally capped, and that
 * PathBuilder divides emitted points while its pen stays in builder units. They also cover open
 * and closed polygons, and arc_to, which splits an arc into cubic segments at quadrant boundaries
 * using polar angles and stops after eight. The last test checks path_command_points, which lists
 * control points before the end point. letters and paths_near come from the shared preset test
 * support.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "ooxml_drawingml/presets/geometry_path.hpp"
#include "path_test_support.hpp"

namespace {

using namespace ooxml_drawingml;
using preset_test::letters;
using preset_test::paths_near;

constexpr double PI = std::numbers::pi;
using preset_test::INF;
using preset_test::NaN;

// A missing or non-finite value falls back to the default, 0.25, and is then pinned to [0, 1], so
// 7 gives 1 and -2 gives 0. Keys are case-sensitive, and adjust_value returns the raw entry
// without a default.
TEST(ReadAdjust, TakesFiniteValuesElseDefaultThenPins) {
    const AdjustValues adjust{{"adj", 0.3}, {"nan", NaN}, {"inf", INF}, {"big", 7}, {"low", -2}};
    struct Case {
        const char* key;
        double expected;
    };
    for (const Case& c : {Case{"adj", 0.3}, Case{"missing", 0.25}, Case{"nan", 0.25},
                          Case{"inf", 0.25}, Case{"big", 1}, Case{"low", 0}, Case{"ADJ", 0.25}}) {
        EXPECT_EQ(read_adjust(adjust, c.key, 0.25, 0, 1), c.expected) << c.key;
    }
    EXPECT_FALSE(adjust_value(adjust, "Adj"));
    EXPECT_EQ(adjust_value(adjust, "adj"), 0.3);
}

// An aspect above 1 sets sw, and one below 1 sets sh to its reciprocal (0.5 gives sh 2). A
// non-positive or non-finite aspect gives 1 by 1. Only the capped form limits a side to 1e12, so
// 1e-15 caps sh rather than giving 1e15.
TEST(SideRatios, UnusableRatiosGiveASquare) {
    struct Case {
        double aspect, sw, sh;
    };
    for (const Case& c : {Case{2, 2, 1}, Case{0.5, 1, 2}, Case{1, 1, 1}, Case{0, 1, 1},
                          Case{-1, 1, 1}, Case{NaN, 1, 1}, Case{INF, 1, 1}, Case{-INF, 1, 1}}) {
        const SideRatios r = side_ratios(c.aspect);
        EXPECT_EQ(r.sw, c.sw) << c.aspect;
        EXPECT_EQ(r.sh, c.sh) << c.aspect;
    }
    EXPECT_EQ(side_ratios(1e15).sw, 1e15);
    EXPECT_EQ(capped_side_ratios(1e15).sw, 1e12);
    EXPECT_EQ(capped_side_ratios(1e-15).sh, 1e12);
}

// With divisors 2 and 4, move_to(2, 4) is emitted as (1, 1). The pen keeps the undivided end point
// of the last cubic, (4, 8), and close does not move it.
TEST(PathBuilder, DividesEmittedPointsButKeepsThePenInBuilderUnits) {
    PathBuilder pen(2, 4);
    pen.move_to(2, 4);
    pen.line_to(1, 2);
    pen.quad_to(2, 0, 0, 4);
    pen.cubic_to(2, 4, 0, 0, 4, 8);
    pen.close();
    EXPECT_EQ(pen.x, 4);
    EXPECT_EQ(pen.y, 8);
    const GeometryPath expected{PathMove{1, 1}, PathLine{0.5, 0.5}, PathQuad{1, 0, 0, 1},
                                PathCubic{1, 1, 0, 0, 2, 2}, PathClose{}};
    EXPECT_EQ(pen.commands, expected);
}

// scaled_polygon divides x by 2 and y by 4 and closes the path, so (2, 4) becomes (1, 1); an empty
// point list gives an empty path.
TEST(Polygons, PolylineStaysOpenAndScaledPolygonDivides) {
    const std::vector<PathPoint> points{{0, 0}, {2, 0}, {2, 4}};
    EXPECT_EQ(letters(polyline(points)), "MLL");
    EXPECT_EQ(letters(closed_polygon(points)), "MLLZ");
    const GeometryPath expected{PathMove{0, 0}, PathLine{1, 0}, PathLine{1, 1}, PathClose{}};
    EXPECT_EQ(scaled_polygon(points, 2, 4), expected);
    EXPECT_TRUE(polyline({}).empty());
}

TEST(ArcTo, FullTurnFromAQuadrantBoundaryIsFourQuarterCubics) {
    PathBuilder pen;
    pen.move_to(0, 0.5);
    arc_to(pen, 0.5, 0.5, PI, 2 * PI);
    // k is the quarter-circle control distance for radius 0.5, about 0.276.
    constexpr double k = 0.5 * 0.5522847498307936;
    const GeometryPath expected{PathMove{0, 0.5}, PathCubic{0, 0.5 - k, 0.5 - k, 0, 0.5, 0},
                                PathCubic{0.5 + k, 0, 1, 0.5 - k, 1, 0.5},
                                PathCubic{1, 0.5 + k, 0.5 + k, 1, 0.5, 1},
                                PathCubic{0.5 - k, 1, 0, 0.5 + k, 0, 0.5}};
    EXPECT_TRUE(paths_near(pen.commands, expected, 1e-12));
    EXPECT_NEAR(pen.x, 0, 1e-12);
    EXPECT_NEAR(pen.y, 0.5, 1e-12);
}

// Angles grow clockwise on screen with y downwards, so -PI / 2 is the top of the circle.
TEST(ArcTo, AnticlockwiseSweepAndPartialSegments) {
    // From the top of a circle, a third of a turn anticlockwise: segments end
    // at the quadrant boundary (the left point), then at the sweep's end.
    PathBuilder pen;
    pen.move_to(0.5, 0);
    arc_to(pen, 0.5, 0.5, -PI / 2, -2 * PI / 3);
    ASSERT_EQ(letters(pen.commands), "MCC");
    const auto& first = std::get<PathCubic>(pen.commands[1]);
    EXPECT_NEAR(first.x, 0, 1e-12);
    EXPECT_NEAR(first.y, 0.5, 1e-12);
    const auto& second = std::get<PathCubic>(pen.commands[2]);
    EXPECT_NEAR(second.x, 0.5 + 0.5 * std::cos(-PI / 2 - 2 * PI / 3), 1e-12);
    EXPECT_NEAR(second.y, 0.5 + 0.5 * std::sin(-PI / 2 - 2 * PI / 3), 1e-12);
}

TEST(ArcTo, EllipseAnglesArePolarNotParametric) {
    // A 45-degree polar direction on a 2 x 1 ellipse ends where the ray at
    // 45 degrees meets the ellipse, not at parametric angle 45 degrees.
    PathBuilder pen;
    pen.move_to(2, 0);  // centre (0, 0), wR 2, hR 1
    arc_to(pen, 2, 1, 0, PI / 4);
    const auto& end = std::get<PathCubic>(pen.commands.back());
    EXPECT_NEAR(end.x, end.y, 1e-12);
    EXPECT_NEAR(end.x * end.x / 4 + end.y * end.y, 1, 1e-12);
}

TEST(ArcTo, DegenerateArcs) {
    PathBuilder zero_sweep;
    zero_sweep.move_to(0.3, 0.7);
    arc_to(zero_sweep, 0.5, 0.25, 1.0, 0);
    ASSERT_EQ(letters(zero_sweep.commands), "MC");
    const auto& c = std::get<PathCubic>(zero_sweep.commands[1]);
    for (double v : {c.cp1x, c.cp2x, c.x}) EXPECT_NEAR(v, 0.3, 1e-12);
    for (double v : {c.cp1y, c.cp2y, c.y}) EXPECT_NEAR(v, 0.7, 1e-12);

    // No width: the angles are used as given and the curve runs up and down a vertical line.
    PathBuilder flat;
    flat.move_to(0.5, 0);
    arc_to(flat, 0, 0.5, -PI / 2, PI);
    ASSERT_EQ(letters(flat.commands), "MCC");
    for (const auto& command : flat.commands) {
        for (std::size_t i = 0; i < preset_test::coordinates(command).size(); i += 2) {
            EXPECT_EQ(preset_test::coordinates(command)[i], 0.5);
        }
    }
    EXPECT_NEAR(flat.y, 1, 1e-12);
}

// A sweep of twenty turns is cut to eight quarter segments, and a NaN start angle emits at most
// those eight after the move.
TEST(ArcTo, ManyTurnsOrNaNStopAtEightSegments) {
    PathBuilder many;
    many.move_to(1, 0.5);
    arc_to(many, 0.5, 0.5, 0, 40 * PI);
    EXPECT_EQ(letters(many.commands), "MCCCCCCCC");
    PathBuilder broken;
    broken.move_to(1, 0.5);
    arc_to(broken, 0.5, 0.5, NaN, PI);
    EXPECT_LE(broken.commands.size(), 9u);
}

}  // namespace

namespace {

using namespace ooxml_drawingml;

// A close command has no points; a quadratic or cubic lists its control points in order, with the
// end point last.
TEST(PathCommandPoints, ControlPointsBeforeTheEndPoint) {
    struct Case {
        GeometryPathCommand command;
        std::vector<PathPoint> points;
    };
    const std::vector<Case> cases{
        {PathMove{1, 2}, {{1, 2}}},
        {PathLine{3, 4}, {{3, 4}}},
        {PathQuad{1, 2, 3, 4}, {{1, 2}, {3, 4}}},
        {PathCubic{1, 2, 3, 4, 5, 6}, {{1, 2}, {3, 4}, {5, 6}}},
        {PathClose{}, {}},
    };
    for (const Case& c : cases) {
        const auto points = path_command_points(c.command);
        EXPECT_EQ(std::vector<PathPoint>(points.view().begin(), points.view().end()), c.points);
    }
}

}  // namespace
