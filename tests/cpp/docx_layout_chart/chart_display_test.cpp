// Chart primitives on a display-list page: the rounded number form, the
// CSS font, centred texts, each kind's fields and the metadata copied in.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "docx_layout/chart/chart_display_primitives.hpp"
#include "docx_layout/display_list/display_list.hpp"

namespace {

using namespace docx_layout;
using ooxml_drawingml::chart::ChartPathCommand;
using ooxml_drawingml::chart::ChartPrimitive;

// The number as the display list writes it.
std::string written(const DisplayNumber& number) {
    // Runs one number through the display list's number codec and returns the JSON text it wrote,
    // so the cases below see exactly what lands in the output.
    platform::json::TextWriter writer;
    DISPLAY_NUMBER.write(writer, number);
    return std::string(writer.text());
}

TEST(ChartDisplayNumbers, RoundedForm) {
    struct Case {
        double value;
        std::string text;
    };
    // Values round to three decimals, so -2.5005 becomes -2.501, while -0.0004 and -0.0 both come
    // out as "0"; NaN and infinity are written as 0; whole values print without a fraction up to
    // 8.9e15, but 9e15 keeps ".0", so from some size on a whole value stays floating.
    const Case cases[] = {
        {12.3456, "12.346"},
        {0.0625, "0.063"},
        {-0.0004, "0"},
        {-0.0, "0"},
        {7.0, "7"},
        {-3.0, "-3"},
        {1.333, "1.333"},
        {-2.5005, "-2.501"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
        {8.9e15, "8900000000000000"},
        {9e15, "9000000000000000.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(written(round3_number(c.value)), c.text) << c.value;
    }
    // A whole result comes back as an integer: unsigned 7 for 7.0 and signed -3 for -3.0.
    EXPECT_EQ(round3_number(7.0), DisplayNumber(std::uint64_t{7}));
    EXPECT_EQ(round3_number(-3.0), DisplayNumber(std::int64_t{-3}));
}

TEST(ChartDisplayPrimitives, Kinds) {
    PrimitiveMetadata metadata;
    metadata.block_key = "chart-1";

    ChartPrimitive::Text centred;
    centred.text = "abcde";
    centred.font_family = "Calibri, sans-serif";
    centred.font_size = 10;
    centred.x = 10;
    centred.y = 20.00049;
    centred.max_width = 200;
    centred.centered = true;
    centred.color = "#222222";
    // A centred run is placed within its max width: "abcde" at size 10 gets width 25, and x = 10 +
    // (200 − 25) / 2 = 97.5; y of 20.00049 rounds to 20.
    const auto text = std::get<TextRunPrimitive>(to_display_primitive({centred}, metadata).kind);
    EXPECT_EQ(text.x, DisplayNumber(97.5));
    EXPECT_EQ(text.width, DisplayNumber(std::uint64_t{25}));
    EXPECT_EQ(text.baseline_y, DisplayNumber(std::uint64_t{20}));
    EXPECT_EQ(text.font, "400 10px Calibri, sans-serif");
    EXPECT_FALSE(text.letter_spacing);
    EXPECT_EQ(text.metadata, metadata);

    ChartPrimitive::Text title = centred;
    title.centered = false;
    title.font_weight = 600;
    title.font_size = 13;
    title.letter_spacing = 1.333;
    title.italic = true;
    // Left-aligned, the run keeps x at 10 and takes the whole max width of 200 as its width; the
    // font string puts italic before the weight.
    const auto plain = std::get<TextRunPrimitive>(to_display_primitive({title}, metadata).kind);
    EXPECT_EQ(plain.font, "italic 600 13px Calibri, sans-serif");
    EXPECT_EQ(plain.x, DisplayNumber(std::uint64_t{10}));
    EXPECT_EQ(plain.width, DisplayNumber(std::uint64_t{200}));
    EXPECT_EQ(plain.letter_spacing, DisplayNumber(1.333));
    // The CSS font does not round its size: 40/3 is written in full.
    title.font_size = 40.0 / 3;
    EXPECT_EQ(chart_css_font(title), "italic 600 13.333333333333334px Calibri, sans-serif");

    ChartPrimitive::Path path;
    // The move's x of 0.0001 rounds to 0 in the JSON.
    path.commands = {{ChartPathCommand::Move{0.0001, 1}},
                     {ChartPathCommand::Quad{1, 2, 3, 4}},
                     {ChartPathCommand::Cubic{1, 2, 3, 4, 5, 6.5}},
                     {ChartPathCommand::Line{2, 2}},
                     {ChartPathCommand::Close{}}};
    path.fill = "#4472C4";
    path.stroke = "#FFFFFF";
    path.stroke_width = 1;
    path.width = 2;
    path.height = 3;
    DisplayList list;
    list.pages.emplace_back();
    list.pages.front().primitives.push_back(to_display_primitive({path}, {}));
    list.pages.front().primitives.push_back(
        to_display_primitive({ChartPrimitive::Line{"#666666", 0, 1.5, 2, 3, 0.5}}, {}));
    list.pages.front().primitives.push_back(
        to_display_primitive({ChartPrimitive::Rect{"#FFFFFF", 0, 0, 480, 288}}, metadata));
    // Each find checks one primitive's JSON as a substring: the path becomes a "shape" with its
    // width and height and a nested stroke, the chart line writes strokeWidth before color, and
    // only the rect, given metadata, carries a blockKey.
    const std::string json = list.write_json();
    EXPECT_NE(json.find(R"("kind":"shape","x":0,"y":0,"w":2,"h":3,"geometryPath":[)"
                        R"({"type":"move","x":0,"y":1},)"
                        R"({"type":"quad","cpx":1,"cpy":2,"x":3,"y":4},)"
                        R"({"type":"cubic","cp1x":1,"cp1y":2,"cp2x":3,"cp2y":4,"x":5,"y":6.5},)"
                        R"({"type":"line","x":2,"y":2},{"type":"close"}],"fill":"#4472C4",)"
                        R"("stroke":{"color":"#FFFFFF","width":1})"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find(R"({"kind":"line","x1":0,"y1":1.5,"x2":2,"y2":3,"strokeWidth":0.5,)"
                        R"("color":"#666666"})"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find(R"({"kind":"rect","x":0,"y":0,"w":480,"h":288,"fill":"#FFFFFF",)"
                        R"("blockKey":"chart-1"})"),
              std::string::npos)
        << json;
}

TEST(ChartDisplayPrimitives, DrawnTitleAndMetadata) {
    ooxml_drawingml::chart::ChartGeometryInput chart;
    chart.chartType = "column";
    chart.title = "Revenue";
    PrimitiveMetadata metadata;
    metadata.block_key = "chart-1";
    // Two primitives already on the page show that the chart appends rather than replaces: the
    // background goes at index 2 and the title right after it.
    std::vector<Primitive> page(2);  // what the page held before
    const std::size_t appended = append_chart_primitives(chart, {0, 0, 480, 288}, metadata, page);
    ASSERT_EQ(page.size(), 2 + appended);
    const auto& background = std::get<RectPrimitive>(page[2].kind);
    EXPECT_EQ(background.fill, "#FFFFFF");
    EXPECT_EQ(background.metadata, metadata);
    const auto& title = std::get<TextRunPrimitive>(page[3].kind);
    EXPECT_EQ(title.text, "Revenue");
    EXPECT_EQ(title.font, "600 13px Calibri, sans-serif");
    EXPECT_EQ(title.metadata, metadata);
}

}  // namespace
