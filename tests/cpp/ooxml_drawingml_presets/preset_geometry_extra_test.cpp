/*
 * Tests for preset_geometry_extra, which builds circularArrow, swooshArrow and wedgeRectCallout
 * from a name, adjust values and an aspect ratio, and must give the same paths as preset_geometry
 * for those names. The tests check which names it accepts, how adjust values fall back to
 * defaults, clamp and pin, how the aspect ratio shapes the reference rectangle, and exact outlines
 * on a square. Coordinates are in a unit box. The helper extra wraps each call so that a missing
 * path fails the test but still returns an empty path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ooxml_drawingml/presets/preset_geometry.hpp"
#include "path_test_support.hpp"

namespace {

using namespace ooxml_drawingml;
using preset_test::letters;
using preset_test::paths_near;
using preset_test::vertices;

using preset_test::INF;
using preset_test::NaN;

// A missing path records a failure tagged with the name, and an empty GeometryPath is returned so
// the caller keeps running.
GeometryPath extra(std::string_view name, const AdjustValues& adjust = {}, double aspect = 1) {
    auto path = preset_geometry_extra(name, adjust, aspect);
    EXPECT_TRUE(path) << name;
    return path ? *path : GeometryPath{};
}

TEST(SecondPresetBuilder, OnlyThreeNamesHaveGeometry) {
    for (const char* name : {"circularArrow", "swooshArrow", "wedgeRectCallout"}) {
        const auto path = extra(name);
        ASSERT_FALSE(path.empty());
        EXPECT_TRUE(std::holds_alternative<PathMove>(path.front())) << name;
        EXPECT_TRUE(std::holds_alternative<PathClose>(path.back())) << name;
        EXPECT_EQ(preset_geometry(name, {}, 1), path) << name;
    }
    // Lookup is case-sensitive and limited to the three names: other presets, wrong-case spellings
    // and the empty name give no path.
    for (const char* name : {"CircularArrow", "circulararrow", "arc", "cube", "ribbon2",
                             "leftBrace", "rightBrace", "rect", ""}) {
        EXPECT_FALSE(preset_geometry_extra(name, {}, 1)) << name;
    }
}

TEST(SecondPresetBuilder, AdjustLookupFallsBackAndClamps) {
    const auto defaults = extra("wedgeRectCallout");
    // NaN and infinite values, a misspelt key and a wrong-case key each leave the default outline
    // unchanged.
    for (const AdjustValues& adjust :
         {AdjustValues{{"adj1", NaN}}, AdjustValues{{"adj1", INF}, {"adj2", -INF}},
          AdjustValues{{"adj", 0.9}}, AdjustValues{{"ADJ1", 0.9}}}) {
        EXPECT_EQ(extra("wedgeRectCallout", adjust), defaults);
    }
    // 10^13 clamps to 10^12 before the pin, which then limits it to 75000.
    EXPECT_EQ(extra("swooshArrow", {{"adj1", 1e13}}), extra("swooshArrow", {{"adj1", 0.75}}));
    // Without a pin, the clamp alone bounds the tip.
    const auto far = vertices(extra("wedgeRectCallout", {{"adj1", 1e13}, {"adj2", 0}}));
    // Point 6 is the wedge tip on the right side; 0.5 + 1e12 rather than 0.5 + 1e13 shows that the
    // clamp stopped the value at 10^12.
    EXPECT_EQ(far[6].x, 0.5 + 1e12);
}

TEST(SecondPresetBuilder, ReferenceRectangleFollowsTheAspectRatio) {
    // The tip of the swoosh's head sits at (w, yD): yD depends on h only.
    struct Case {
        double aspect, head_y;
    };
    // In guide units with h = 100000: (12500 + 25000 + 12500) / 2 − 100000 / 20 = 25000 − 5000 =
    // 20000, which is 0.2 of the height, matching PathLine{1, 0.2} in the default outline.
    const double head_y = (12500 + 25000 + 12500) / 2.0 - 100000 / 20.0;
    for (const Case& c :
         {Case{2, head_y / 100000}, Case{0.5, (12500 + 50000 + 12500) / 2.0 / 200000 - 0.05},
          Case{1e15, head_y / 100000}}) {
        const auto points = vertices(extra("swooshArrow", {}, c.aspect));
        EXPECT_EQ(points[2].x, 1) << c.aspect;
        EXPECT_NEAR(points[2].y, c.head_y, 1e-12) << c.aspect;
    }
    // At 10^15 the ratio is capped at 10^12: the head's length a2 = 16667
    // is 1.6667e-13 of w = 10^17.
    const auto wide = extra("swooshArrow", {}, 1e15);
    // One minus the first quad's end x is the head's length as a share of the width.
    EXPECT_NEAR(1 - std::get<PathQuad>(wide[1]).x, 1.6667e-13, 1e-16);
}

TEST(CircularArrow, DefaultsOnASquare) {
    const auto path = extra("circularArrow");
    ASSERT_EQ(letters(path).front(), 'M');
    const auto& start = std::get<PathMove>(path.front());
    EXPECT_NEAR(start.x, 0.0625, 1e-12);
    EXPECT_NEAR(start.y, 0.5, 1e-12);
    // The arc ends at the head; the tip A is the third line after it.
    std::size_t first_line = 0;
    while (!std::holds_alternative<PathLine>(path[first_line])) ++first_line;
    const auto& tip = std::get<PathLine>(path[first_line + 1]);
    EXPECT_NEAR(tip.x, 0.875, 1e-9);
    EXPECT_NEAR(tip.y, 0.5, 1e-9);
    // The head is four straight segments in a row.
    EXPECT_EQ(letters(path).substr(first_line, 4), "LLLL");
    EXPECT_EQ(letters(path).back(), 'Z');
}

TEST(CircularArrow, LimitsOfTheAdjustValues) {
    // adj5 0.4 pins to 25000; adj1 above 2 x a5 pins to 2 x a5.
    EXPECT_EQ(extra("circularArrow", {{"adj5", 0.4}}), extra("circularArrow", {{"adj5", 0.25}}));
    EXPECT_EQ(extra("circularArrow", {{"adj1", 0.4}, {"adj5", 0.1}}),
              extra("circularArrow", {{"adj1", 0.2}, {"adj5", 0.1}}));
    // adj3 0 and adj4 300 fall outside their ranges and give the same outline as the in-range
    // values 1/100000 and 21599999/100000.
    EXPECT_EQ(extra("circularArrow", {{"adj3", 0}}),
              extra("circularArrow", {{"adj3", 1 / 100000.0}}));
    EXPECT_EQ(extra("circularArrow", {{"adj4", 300}}),
              extra("circularArrow", {{"adj4", 21599999 / 100000.0}}));
    // Hostile values still give a finite closed path.
    for (const AdjustValues& adjust :
         {AdjustValues{{"adj1", 0}, {"adj5", 0}}, AdjustValues{{"adj2", -5}, {"adj3", 1e12}},
          AdjustValues{{"adj1", 1e12}, {"adj4", -1e12}}}) {
        // Each hostile set is tried at aspect 1, 1e-9 and 1e9.
        for (double aspect : {1.0, 1e-9, 1e9}) {
            const auto path = extra("circularArrow", adjust, aspect);
            for (const auto& command : path) {
                for (double v : preset_test::coordinates(command)) EXPECT_TRUE(std::isfinite(v));
            }
        }
    }
}

TEST(SwooshArrow, DefaultsOnASquare) {
    const GeometryPath expected{PathMove{0, 1},
                                PathQuad{1.0 / 6, 1.0 / 3, 0.83333, 0.125},
                                PathLine{0.819246, 0},
                                PathLine{1, 0.2},
                                PathLine{0.875582, 0.5},
                                PathLine{0.861498, 0.375},
                                PathQuad{0.25, 0.458333, 0, 1},
                                PathClose{}};
    // The expected values are rounded to about six digits, so the check uses paths_near with a
    // 1e-6 tolerance.
    EXPECT_TRUE(paths_near(extra("swooshArrow"), expected, 1e-6));
}

TEST(SwooshArrow, LimitsOfTheAdjustValues) {
    // adj1 0 gives the same outline as 0.00001, one guide unit out of 100000.
    EXPECT_EQ(extra("swooshArrow", {{"adj1", 0}}), extra("swooshArrow", {{"adj1", 0.00001}}));
    // On a square, adj2 0.9 does not put the end at 1 − 0.9: it lands at 0.3. At aspect 2 it is
    // (200000 − 90000) / 200000 = 0.55.
    EXPECT_NEAR(std::get<PathQuad>(extra("swooshArrow", {{"adj2", 0.9}})[1]).x, 0.3, 1e-12);
    const auto wide = extra("swooshArrow", {{"adj2", 0.9}}, 2);
    EXPECT_NEAR(std::get<PathQuad>(wide[1]).x, (200000 - 90000) / 200000.0, 1e-12);
}

TEST(WedgeRectCallout, WedgeSideAndBasePoints) {
    struct Case {
        const char* what;
        AdjustValues adjust;
        double aspect;
        std::vector<PathPoint> points;  // the 16 points of the path
    };
    const double s = 1.0 / 6, f = 5.0 / 12, t = 7.0 / 12, e = 5.0 / 6;
    // The default tip is point 10, below the box at y 1.125. The sides without the tip show
    // repeated points, such as {s, 0} twice on the top edge.
    const std::vector<PathPoint> defaults{{0, 0}, {s, 0}, {s, 0}, {f, 0}, {1, 0},           {1, t},
                                          {1, t}, {1, e}, {1, 1}, {f, 1}, {0.29167, 1.125}, {s, 1},
                                          {0, 1}, {0, e}, {0, t}, {0, t}};
    // Every case keeps 16 points. The side that carries the tip swaps one point for it: point 6 on
    // the right, 10 on the bottom, 14 on the left.
    const std::vector<Case> cases{
        {"defaults", {}, 1, defaults},
        {"defaults, wide", {}, 2, defaults},
        {"equal magnitudes go to the right side",
         {{"adj1", 0.25}, {"adj2", 0.25}},
         1,
         {{0, 0},
          {t, 0},
          {t, 0},
          {e, 0},
          {1, 0},
          {1, t},
          {0.75, 0.75},
          {1, e},
          {1, 1},
          {e, 1},
          {t, 1},
          {t, 1},
          {0, 1},
          {0, e},
          {0, t},
          {0, t}}},
        {"no offset points left at the centre",
         {{"adj1", 0}, {"adj2", 0}},
         1,
         {{0, 0},
          {s, 0},
          {s, 0},
          {f, 0},
          {1, 0},
          {1, s},
          {1, s},
          {1, f},
          {1, 1},
          {f, 1},
          {s, 1},
          {s, 1},
          {0, 1},
          {0, f},
          {0.5, 0.5},
          {0, s}}},
        {"left tip below the centre",
         {{"adj1", -0.8}, {"adj2", 0.1}},
         1,
         {{0, 0},
          {s, 0},
          {s, 0},
          {f, 0},
          {1, 0},
          {1, t},
          {1, t},
          {1, e},
          {1, 1},
          {f, 1},
          {s, 1},
          {s, 1},
          {0, 1},
          {0, e},
          {-0.3, 0.6},
          {0, t}}},
    };
    for (const Case& c : cases) {
        const auto path = extra("wedgeRectCallout", c.adjust, c.aspect);
        // Every case has the same command list: a move, fifteen lines and a close.
        EXPECT_EQ(letters(path), "MLLLLLLLLLLLLLLLZ") << c.what;
        const auto actual = vertices(path);
        ASSERT_EQ(actual.size(), c.points.size()) << c.what;
        for (std::size_t i = 0; i < actual.size(); ++i) {
            // A tolerance of 1e-5 covers the five-digit rounding of values such as 0.29167.
            EXPECT_NEAR(actual[i].x, c.points[i].x, 1e-5) << c.what << " point " << i;
            EXPECT_NEAR(actual[i].y, c.points[i].y, 1e-5) << c.what << " point " << i;
        }
    }
}

}  // namespace
