// The drawings of a real package: linked and embedded pictures, a SmartArt
// graphic built from its drawing part, and a chart with its frame.

#include <gtest/gtest.h>

#include <algorithm>

#include "docx_parse/model/chart_part.hpp"
#include "docx_parse/model/image.hpp"
#include "docx_parse/model/shape.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "ooxml_drawingml/chart/scale/value_scale.hpp"
#include "support/corpus.hpp"

namespace {

using namespace docx_parse;

// Collects pointers to every picture, shape, chart and opaque drawing found in runs directly
// inside top-level paragraphs, in document order. Any block that is not a paragraph, and any
// paragraph content that is not a run, is passed over. The pointers point into the parsed
// document, so it must outlive the returned vector.
std::vector<const RunContent*> drawing_items(const ParsedDocument& document) {
    std::vector<const RunContent*> items;
    for (const BlockContent& block : document.document.content) {
        const auto* paragraph = std::get_if<Shared<Paragraph>>(&block.value);
        if (paragraph == nullptr) continue;
        for (const ParagraphContent& content : (*paragraph)->content) {
            const auto* run = std::get_if<Run>(&content.value);
            if (run == nullptr) continue;
            for (const RunContent& item : run->content) {
                if (std::holds_alternative<RunDrawing>(item) ||
                    std::holds_alternative<RunShape>(item) ||
                    std::holds_alternative<RunChart>(item) ||
                    std::holds_alternative<OpaqueDrawing>(item)) {
                    items.push_back(&item);
                }
            }
        }
    }
    return items;
}

// A real package holds five drawings in a fixed order: two pictures, one picture with both an
// embed and a link, a SmartArt graphic and a chart. Each is checked by its index.
TEST(CorpusDrawings, InlineShapeAccess) {
    const std::string bytes = testing_support::data_file(
        "corpus/python-docx/features_steps_test_files_shp-inline-shape-access.docx");
    // The read returns an expected, so a failed read shows its message through the assertion
    // below.
    const auto document = read_package(std::string_view(bytes), ReadOptions{}, ParseLimits{});
    ASSERT_TRUE(document) << document.error().message();
    const auto items = drawing_items(*document);
    // The count guards the indexed std::get calls below, which throw std::bad_variant_access if an
    // item is of another kind.
    ASSERT_EQ(items.size(), 5u);

    const Image& first = *std::get<RunDrawing>(*items[0]).image;
    EXPECT_EQ(first.rId, "rId5");
    EXPECT_TRUE(first.src);
    const Image& linked = *std::get<RunDrawing>(*items[1]).image;
    // A linked picture carries no embedded bytes, so src is empty while its filename is still
    // known.
    EXPECT_FALSE(linked.src);
    EXPECT_EQ(linked.filename, "monty-truth.png");
    const Image& third = *std::get<RunDrawing>(*items[2]).image;
    EXPECT_EQ(third.rId, "rId7");  // r:embed beats r:link
    EXPECT_TRUE(third.src);

    // The SmartArt graphic comes back as a shape whose scene has a root and whose children list is
    // filled.
    const Shape& diagram = *std::get<RunShape>(*items[3]).shape;
    ASSERT_TRUE(diagram.scene);
    ASSERT_TRUE(diagram.scene->root);  // built from word/diagrams/drawing1.xml
    ASSERT_TRUE(diagram.children);
    EXPECT_FALSE(diagram.children->empty());

    const Chart& chart = *std::get<RunChart>(*items[4]).chart;
    // The chart's size is its frame's extent, in EMUs.
    EXPECT_EQ(chart.size, (ImageSize{2625768, 1532873}));
    EXPECT_EQ(chart.path, "word/charts/chart1.xml");
    EXPECT_EQ(chart.chartType, "column");
    // One plot group of clustered columns, with three series that share the same four category
    // labels.
    ASSERT_EQ(chart.plotGroups->size(), 1u);
    const auto& group = chart.plotGroups->front();
    EXPECT_EQ(group.grouping, "clustered");
    ASSERT_EQ(group.series.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(group.series[i].name, "Series " + std::to_string(i + 1));
        EXPECT_EQ(
            group.series[i].categories,
            (std::vector<std::string>{"Category 1", "Category 2", "Category 3", "Category 4"}));
    }
    // Only the first series' values are compared.
    EXPECT_EQ(group.series[0].values, (std::vector<double>{4.3, 2.5, 3.5, 4.5}));
    EXPECT_EQ(chart.legend->position, "right");
    namespace chart_scale = ooxml_drawingml::chart;
    // The value range is worked out in three steps. The series are indexed under a budget. A plot
    // view is pointed at those indexes, the group and the value axis. The grouped range is then
    // asked for.
    chart_scale::ChartBudget budget;
    const auto indexes = chart_scale::index_series_list(group.series, budget);
    chart_scale::PlotView plot;
    plot.series = &indexes;
    plot.group = &group;
    const auto value_axis = std::find_if(chart.axisList->begin(), chart.axisList->end(),
                                         [](const auto& axis) { return axis.axisType == "value"; });
    ASSERT_NE(value_axis, chart.axisList->end());
    // The plot view holds only pointers, so indexes, group and the axis must outlive the call to
    // grouped_value_range.
    plot.value_axis = &*value_axis;
    // The first series peaks at 4.5, and across the three series the range comes out 0 to 6 with a
    // major unit of 1.
    const auto scale = chart_scale::grouped_value_range(plot);
    EXPECT_EQ(scale.min, 0);
    EXPECT_EQ(scale.max, 6);
    EXPECT_EQ(scale.majorUnit, 1);
    // A kind with no source member makes has_source false and fails the check, so all five items
    // must carry a kept source.
    for (const RunContent* item : items) {
        const bool has_source = std::visit(
            [](const auto& value) {
                // The requires-expression is tested at compile time for each alternative, so the
                // lambda still compiles for types without a source member.
                if constexpr (requires { value.source; }) return value.source.has_value();
                return false;
            },
            *item);
        EXPECT_TRUE(has_source);
    }
}

// A text box from another real package gives one shape in its run. The shape's text body holds the
// box's single paragraph.
TEST(CorpusDrawings, TextBoxStandsInItsRunWithItsParagraph) {
    const std::string bytes =
        testing_support::data_file("corpus/mammoth/tests_test-data_text-box.docx");
    const auto document = read_package(std::string_view(bytes), ReadOptions{}, ParseLimits{});
    ASSERT_TRUE(document) << document.error().message();
    const auto items = drawing_items(*document);
    ASSERT_EQ(items.size(), 1u);
    const auto* box = std::get_if<RunShape>(items[0]);
    ASSERT_NE(box, nullptr);
    // The whole alternative content, its fallback included, is what is saved.
    EXPECT_TRUE(box->source->view().starts_with("<mc:AlternateContent"));
    ASSERT_TRUE(box->shape->textBody);
    const auto& content = box->shape->textBody->content;
    ASSERT_EQ(content.size(), 1u);
    const Paragraph* paragraph = as_paragraph(content[0]);
    ASSERT_NE(paragraph, nullptr);
    // Joins the text of every run in the box's paragraph and ignores other paragraph content.
    std::string text;
    for (const ParagraphContent& item : paragraph->content)
        if (const auto* run = std::get_if<docx_parse::Run>(&item.value))
            for (const RunContent& part : run->content)
                if (const auto* t = std::get_if<RunText>(&part)) text += t->text;
    EXPECT_EQ(text, "Datum plane");
}

}  // namespace
