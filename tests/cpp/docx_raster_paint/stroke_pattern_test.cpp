// Dash styles by name, custom dashes, the stroke record's checks, and the
// work charged for dashes, waves and paths before any of them is built.

#include "docx_raster/paint/stroke_pattern.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <list>

#include "docx_raster/paint/border_line.hpp"
#include "docx_raster/paint/shape_paint.hpp"
#include "docx_raster/paint/shape_stroke.hpp"
#include "docx_raster/paint/straight_line.hpp"
#include "platform/json/text_reader.hpp"

namespace docx_raster {
namespace {

namespace canvas = platform::canvas;
using Intervals = std::vector<float>;

// dash_preset scales each named pattern by the stroke width with floors at narrow widths: "dash"
// is 3, 2 per unit of width, yet at 0.5 both entries rise to 2, and "dotted" at 0.2 gives 1, 2;
// "solid", an empty name or no name give no intervals.
TEST(DashPreset, NamesGiveIntervalsScaledByTheWidth) {
    struct Case {
        std::optional<std::string_view> name;
        float width;
        std::optional<Intervals> expected;  // none: a solid line
    };
    const Case cases[] = {
        {"dash", 1, Intervals{3, 2}},
        {"dash", 0.5f, Intervals{2, 2}},  // the minimums
        {"sysDot", 3, Intervals{3, 6}},
        {"dotted", 0.2f, Intervals{1, 2}},
        {"dashDot", 1, Intervals{3, 2, 1, 2}},
        {"lgDashDotDot", 2, Intervals{6, 4, 2, 4, 2, 4}},
        {"dashLongHeavy", 1, Intervals{6, 2}},
        {"solid", 4, std::nullopt},
        {"", 4, std::nullopt},
        {std::nullopt, 4, std::nullopt},
    };
    for (const Case& c : cases) {
        auto preset = dash_preset(c.name, c.width);
        ASSERT_TRUE(preset) << c.name.value_or("(none)");
        EXPECT_EQ(*preset, c.expected) << c.name.value_or("(none)") << " at " << c.width;
    }
    // Names match with case, so "Dash" fails, and the message repeats the name as given.
    EXPECT_EQ(dash_preset("Dash", 1).error().message(), "unsupported shape dash style: Dash");
}

TEST(StrokeRecord, CustomDashesAndTheChecks) {
    // scale_dash_array multiplies by the width and turns negative and NaN entries into 0 instead
    // of failing.
    EXPECT_EQ(scale_dash_array(Intervals{4, 2}, 3), (Intervals{12, 6}));
    EXPECT_EQ(scale_dash_array(Intervals{4, -2, NAN}, 3), (Intervals{12, 0, 0}));

    const auto butt = canvas::LineCap::Butt;
    const auto miter = canvas::LineJoin::Miter;
    const std::string bad_width = "stroke width must be finite and non-negative";
    const std::string bad_dash = "invalid stroke dash pattern";
    // Negative and infinite widths are refused, while -0.0 passes because it compares equal to
    // zero.
    EXPECT_EQ(build_stroke(-1, 4, butt, miter, {}).error().message(), bad_width);
    EXPECT_EQ(build_stroke(INFINITY, 4, butt, miter, {}).error().message(), bad_width);
    EXPECT_TRUE(build_stroke(-0.0f, 4, butt, miter, {}));
    // Refused: no entries, an odd count (one or three), all zero, a negative entry, and 3e38
    // twice, whose float sum passes the largest float of about 3.4e38; the streamed size tells the
    // failing case apart.
    for (const Intervals& refused : {Intervals{}, Intervals{4}, Intervals{0, 0}, Intervals{1, -1},
                                     Intervals{1, 2, 3}, Intervals{3e38f, 3e38f}})
        EXPECT_EQ(build_stroke(1, 4, butt, miter, refused).error().message(), bad_dash)
            << refused.size();
    // A zero gap is accepted once the pattern's total is positive, and the intervals are stored as
    // given.
    const auto dashed = build_stroke(2, 4, canvas::LineCap::Round, miter, Intervals{12, 0});
    ASSERT_TRUE(dashed);
    EXPECT_EQ(dashed->dash, (Intervals{12, 0}));
    EXPECT_EQ(dashed->cap, canvas::LineCap::Round);
}

// A closed square of the given side from the origin; finish is dereferenced without a check.
canvas::Path square_path(float side) {
    canvas::PathBuilder builder;
    builder.move_to(0, 0);
    builder.line_to(side, 0);
    builder.line_to(side, side);
    builder.line_to(0, side);
    builder.close();
    return *std::move(builder).finish();
}

TEST(DashCharge, SegmentsAreEstimatedFromTheControlPolygon) {
    EXPECT_EQ(path_outline_length(square_path(100)), 400.0f);  // the closing side counts
    // Each pattern period gives one segment per dash entry: 400 over a period of 5 is 80, and 16
    // over a period of 8 is two periods of two dashes, 4; a zero length gives 0 and an infinite
    // one saturates at the uint64 maximum.
    EXPECT_EQ(dash_segment_count(Intervals{3, 2}, 400), 80u);
    EXPECT_EQ(dash_segment_count(Intervals{3, 2, 1, 2}, 16), 4u);
    EXPECT_EQ(dash_segment_count(Intervals{3, 2}, 0), 0u);
    EXPECT_EQ(dash_segment_count(Intervals{3, 2}, INFINITY),
              std::numeric_limits<std::uint64_t>::max());

    // A dashed square of side 100 at width 1: 80 segments, 3,200 bytes.
    auto target = *canvas::Canvas::create(120, 120);
    docx_layout::ShapePrimitive shape;
    shape.stroke = docx_layout::ShapeStrokePrimitive{"#000000", 1, "dash"};
    RenderBudget budget = RenderBudget::for_page(120, 120);
    // The "dash" name at width 1 gives 3, 2, so the charge works out to 40 bytes per segment.
    ASSERT_TRUE(stroke_shape(target, budget, shape, square_path(100), {}, 1));
    EXPECT_EQ(budget.work_used, 3200u);
}

TEST(DashCharge, WavesAndTinyDashesAreChargedBeforeAnyPath) {
    auto target = *canvas::Canvas::create(120, 20);
    // Paints a horizontal border of the given length and style at y 10 on a fresh budget and
    // returns the work it charged.
    const auto wave = [&](docx_layout::BorderLineStyle style, float length) {
        RenderBudget budget = RenderBudget::for_page(120, 20);
        EXPECT_TRUE(paint_border_line(target, budget, {{0, 10}, {length, 10}, "#000", style, 1}));
        return budget.work_used;
    };
    // Again 40 bytes per curve; a double wave charges both of its lines, and a zero length charges
    // nothing.
    EXPECT_EQ(wave(docx_layout::BorderLineStyle::Wave, 100), 2000u);  // 50 curves
    EXPECT_EQ(wave(docx_layout::BorderLineStyle::DoubleWave, 100), 4000u);
    EXPECT_EQ(wave(docx_layout::BorderLineStyle::Wave, 0), 0u);

    // A long line in tiny dashes, and a long wave, fail against the budget
    // and leave it as it was.
    RenderBudget budget = RenderBudget::for_page(120, 20);
    // Dashes and gaps of 0.001 over 1e6 units make 5e8 segments, 2e10 bytes at 40 each, far past
    // the 33554432 byte limit; the same budget is then reused for the wave.
    const auto dotted = paint_straight_line(
        target, budget, {{0, 10}, {1e6f, 10}, "#000", Intervals{0.001f, 0.001f}, 1, 1, {}});
    EXPECT_EQ(dotted.error().message(), "page exceeds its 33554432 byte render work budget");
    // A 1e9 long wave at 2 units per curve is likewise 5e8 curves, refused before it is built.
    const auto long_wave = paint_border_line(
        target, budget, {{0, 10}, {1e9f, 10}, "#000", docx_layout::BorderLineStyle::Wave, 1});
    EXPECT_EQ(long_wave.error().message(), "page exceeds its 33554432 byte render work budget");
    EXPECT_EQ(budget.work_used, 0u);
}

TEST(ShapeCharge, AMillionCommandsFailBeforeAnyIsRead) {
    auto target = *canvas::Canvas::create(100, 100);
    docx_layout::ShapePrimitive shape;
    // Path work is charged from the command count, so a million commands alone exceed the budget,
    // and work_used staying 0 shows nothing was charged.
    shape.geometry_path.assign(1'000'000, {docx_layout::PathClose{}});
    RenderBudget budget = RenderBudget::for_page(100, 100);
    EXPECT_EQ(paint_shape(target, budget, shape, {}, 1).error().message(),
              "page exceeds its 33554432 byte render work budget");
    EXPECT_EQ(budget.work_used, 0u);
}

TEST(ShapeStroke, ChoicesFromTheStrokeAndItsPaint) {
    // A choice views its shape, so the shapes live as long as the test.
    std::list<docx_layout::ShapePrimitive> shapes;
    // std::list keeps each shape at a fixed address as more are added, where a vector could move
    // them on growth and leave earlier choices viewing freed shapes; the parsed JSON is
    // dereferenced unchecked.
    const auto choice = [&shapes](std::optional<docx_layout::ShapeStrokePrimitive> stroke,
                                  std::string_view paint_json) {
        docx_layout::ShapePrimitive& shape = shapes.emplace_back();
        shape.stroke = std::move(stroke);
        if (!paint_json.empty()) {
            auto value = platform::json::parse_value(paint_json);
            shape.metadata.stroke_paint = std::move(*value);
        }
        return shape_stroke_choice(shape);
    };
    // A stroke record alone keeps its colour and width, with a butt cap and a miter limit of 4 by
    // default.
    const auto red_2 = choice(docx_layout::ShapeStrokePrimitive{"#ff0000", 2, {}}, "");
    ASSERT_TRUE(red_2 && *red_2);
    EXPECT_EQ((*red_2)->color, "#ff0000");
    EXPECT_EQ((*red_2)->width, 2.0f);
    EXPECT_EQ((*red_2)->cap, canvas::LineCap::Butt);
    EXPECT_EQ((*red_2)->miter_limit, 4.0f);

    // With only a stroke paint the colour defaults to #000000 and the width to 1; the paint sets
    // the cap, and its miter limit of 0.5 is raised to 1.
    const auto round = choice(std::nullopt, R"({"cap":"round","miterLimit":0.5})");
    ASSERT_TRUE(round && *round);
    EXPECT_EQ((*round)->color, "#000000");
    EXPECT_EQ((*round)->width, 1.0f);
    EXPECT_EQ((*round)->cap, canvas::LineCap::Round);
    EXPECT_EQ((*round)->miter_limit, 1.0f);

    // An unknown dash name does not fail when the paint has customDash, which the width 3 scales
    // to 12, 6; a compound that is not text does not fail the choice either.
    const auto custom = choice(docx_layout::ShapeStrokePrimitive{"#000", 3, "nonsense"},
                               R"({"customDash":[4,2],"compound":7})");
    ASSERT_TRUE(custom && *custom);
    EXPECT_EQ((*custom)->intervals, (Intervals{12, 6}));

    // No stroke and no paint, or a stroke of width 0, give no choice, though the call succeeds.
    EXPECT_FALSE(*choice(std::nullopt, ""));
    EXPECT_FALSE(*choice(docx_layout::ShapeStrokePrimitive{"#000", 0, {}}, ""));
}

}  // namespace
}  // namespace docx_raster
