// Every chart of the corpus drawn onto a page: within the budget, every
// number finite; and one chart checked for what a reader sees in it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "docx_layout/chart/chart_display_primitives.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "support/corpus.hpp"

namespace {

using namespace docx_layout;
namespace chart = ooxml_drawingml::chart;

// The chart of the model as the geometry reads it.
chart::ChartGeometryInput geometry_input(const docx_parse::Chart& model) {
    // Series and plot groups are dereferenced without a check, so the parsed chart must hold them;
    // the legend is stored by address into the model, so the input is only usable while the model
    // lives.
    chart::ChartGeometryInput input;
    input.chartType = model.chartType;
    input.series = *model.series;
    input.plotGroups = *model.plotGroups;
    if (model.axisList) input.axisList = *model.axisList;
    if (model.legend) input.legend = &*model.legend;
    if (model.title) input.title = *model.title;
    // Both bounds come across only when the chart has an axes record with a value axis; otherwise
    // the input keeps its own defaults.
    if (model.axes && model.axes->value) {
        input.valueAxisMin = model.axes->value->min;
        input.valueAxisMax = model.axes->value->max;
    }
    return input;
}

std::vector<std::shared_ptr<const docx_parse::Chart>> charts_of(const std::string& package) {
    // A package that fails to read records a test failure with its message but still yields an
    // empty list, so the corpus test moves on to the next file.
    auto parsed = docx_parse::read_package(package, {}, docx_parse::ParseLimits::defaults());
    if (!parsed) ADD_FAILURE() << parsed.error().message();
    std::vector<std::shared_ptr<const docx_parse::Chart>> charts;
    if (!parsed) return charts;
    for (const auto& [key, chart] : parsed->charts) {
        // Each part is kept under two keys; draw it once.
        if (key.starts_with("word/")) charts.push_back(chart);
    }
    return charts;
}

// NaN and both infinities fail, whatever form the display number holds.
bool finite(const DisplayNumber& number) {
    return std::isfinite(number.to_double());
}

// The family list of a CSS font: what follows the size.
std::string font_family_of(const std::string& font) {
    // For "400 12px Calibri" the search finds "px " at index 6 and the family is the text from
    // index 9, "Calibri"; a font with no "px " gives an empty family, which the corpus test counts
    // as a failure.
    const std::size_t px = font.find("px ");
    return px == std::string::npos ? std::string() : font.substr(px + 3);
}

// The chart drawn at its own size (480 by 288 px without one).
std::vector<Primitive> drawn_at_own_size(const docx_parse::Chart& model) {
    std::vector<Primitive> page;
    // The stored size is in EMU and 9525 EMU make one pixel at 96 dpi, so the 2625768 EMU frame
    // used further down comes to about 276 px.
    const double width = model.size ? model.size->width / 9525 : 480;
    const double height = model.size ? model.size->height / 9525 : 288;
    const std::size_t appended =
        append_chart_primitives(geometry_input(model), {0, 0, width, height}, {}, page);
    // The page starts empty, so the count the call reports must equal everything on it.
    EXPECT_EQ(appended, page.size());
    return page;
}

TEST(ChartCorpus, EveryChartDrawsWithinItsBudget) {
    std::size_t drawn = 0;
    // Each file's name is attached to any failure inside the loop, and drawn counts the charts so
    // that the final check fails if no corpus file held one.
    for (const auto& file : testing_support::corpus_files()) {
        SCOPED_TRACE(file.filename().string());
        for (const auto& model : charts_of(testing_support::file_bytes(file))) {
            const std::vector<Primitive> page = drawn_at_own_size(*model);
            EXPECT_GT(page.size(), 0u);
            EXPECT_LE(page.size(), chart::CHART_PRIMITIVE_BUDGET);
            for (const Primitive& primitive : page) {
                if (const auto* rect = std::get_if<RectPrimitive>(&primitive.kind)) {
                    EXPECT_TRUE(finite(rect->x) && finite(rect->y) && finite(rect->w) &&
                                finite(rect->h));
                }
                // A theme font reference is no family a painter can find.
                if (const auto* text = std::get_if<TextRunPrimitive>(&primitive.kind)) {
                    const std::string family = font_family_of(text->font);
                    EXPECT_FALSE(family.empty() || family.starts_with('+')) << text->font;
                }
            }
            ++drawn;
        }
    }
    EXPECT_GT(drawn, 0u);
}

TEST(ChartCorpus, ThemeFontsBecomeTypefaces) {
    // The axis labels of the bar chart template ask for "+mn-lt" at 9 pt.
    const auto charts = charts_of(testing_support::data_file("corpus/poi/bar-chart-template.docx"));
    // The chart is picked by its part path, not by its position in the list.
    const auto first = std::ranges::find_if(
        charts, [](const auto& model) { return model->path == "word/charts/chart1.xml"; });
    ASSERT_NE(first, charts.end());
    std::vector<std::string> fonts;
    for (const Primitive& primitive : drawn_at_own_size(**first)) {
        if (const auto* text = std::get_if<TextRunPrimitive>(&primitive.kind)) {
            fonts.push_back(text->font);
        }
    }
    // The theme's minor Latin font resolves to Calibri, and 9 pt becomes 12 px (9 × 96 / 72) at
    // normal weight 400.
    EXPECT_NE(std::ranges::find(fonts, "400 12px Calibri"), fonts.end())
        << testing::PrintToString(fonts);
}

TEST(ChartCorpus, InlineShapeAccessColumns) {
    const auto charts = charts_of(testing_support::data_file(
        "corpus/python-docx/features_steps_test_files_shp-inline-shape-access.docx"));
    ASSERT_EQ(charts.size(), 1u);
    std::vector<Primitive> page;
    // A fixed 480 by 288 frame, not the chart's own size, keeps the expected list of texts below
    // exact.
    append_chart_primitives(geometry_input(*charts.front()), {0, 0, 480, 288}, {}, page);

    std::vector<std::string> texts;
    // Every rectangle is counted, background included; the 12 columns are four categories times
    // three series.
    std::size_t rects = 0;
    for (const Primitive& primitive : page) {
        if (const auto* text = std::get_if<TextRunPrimitive>(&primitive.kind)) {
            texts.push_back(text->text);
        }
        if (std::holds_alternative<RectPrimitive>(primitive.kind)) ++rects;
    }
    // The whole vector is compared, so order counts as well: value axis labels from 6 down to 0,
    // then the four categories, then the three legend entries.
    const std::vector<std::string> expected = {
        "6",          "5",          "4",          "3",          "2",        "1",        "0",
        "Category 1", "Category 2", "Category 3", "Category 4", "Series 1", "Series 2", "Series 3"};
    EXPECT_EQ(texts, expected);
    // The background, 12 columns and 3 legend swatches.
    EXPECT_EQ(rects, 1 + 12 + 3u);
}

TEST(ChartCorpus, InlineShapeAccessLabelsKeepApartAtTheirOwnSize) {
    // 276 by 161 px: four "Category N" labels of about 60 px in slots of
    // about 40 would run into one another.
    const auto charts = charts_of(testing_support::data_file(
        "corpus/python-docx/features_steps_test_files_shp-inline-shape-access.docx"));
    ASSERT_EQ(charts.size(), 1u);
    struct Box {
        std::string text;
        double left, top, right, bottom;
    };
    std::vector<Box> boxes;
    // The chart's frame in the document: 2625768 by 1532873 EMU.
    std::vector<Primitive> page;
    append_chart_primitives(geometry_input(*charts.front()),
                            {0, 0, 2625768.0 / 9525, 1532873.0 / 9525}, {}, page);
    for (const Primitive& primitive : page) {
        const auto* text = std::get_if<TextRunPrimitive>(&primitive.kind);
        if (text == nullptr) continue;
        // For a font such as "400 9px Calibri" the text after the first space is "9px Calibri",
        // and stod reads 9, stopping at "px"; the box then runs from 0.8 of the size above the
        // baseline to 0.2 below it.
        const double size = std::stod(text->font.substr(text->font.find(' ') + 1));
        const double left = text->x.to_double(), baseline = text->baseline_y.to_double();
        boxes.push_back({text->text, left, baseline - 0.8 * size, left + text->width.to_double(),
                         baseline + 0.2 * size});
    }
    // At least two category labels must survive, so dropping labels cannot pass the overlap check
    // on its own.
    EXPECT_GE(std::ranges::count_if(
                  boxes, [](const Box& box) { return box.text.starts_with("Category"); }),
              2);
    // Every pair is tested with strict comparisons, so boxes that only touch at an edge count as
    // apart.
    for (std::size_t a = 0; a < boxes.size(); ++a) {
        for (std::size_t b = a + 1; b < boxes.size(); ++b) {
            const Box& p = boxes[a];
            const Box& q = boxes[b];
            EXPECT_FALSE(p.left < q.right && q.left < p.right && p.top < q.bottom &&
                         q.top < p.bottom)
                << p.text << " / " << q.text;
        }
    }
}

}  // namespace
