// The drawings of a real package: linked and embedded pictures, a SmartArt
// graphic built from its drawing part, and a chart with its frame.

#include <gtest/gtest.h>

#include "docx_parse/model/chart_part.hpp"
#include "docx_parse/model/image.hpp"
#include "docx_parse/model/shape.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "support/corpus.hpp"

namespace {

using namespace docx_parse;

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

TEST(CorpusDrawings, InlineShapeAccess) {
    const std::string bytes = testing_support::data_file(
        "corpus/python-docx/features_steps_test_files_shp-inline-shape-access.docx");
    const auto document = read_package(std::string_view(bytes), ReadOptions{}, ParseLimits{});
    ASSERT_TRUE(document) << document.error().message();
    const auto items = drawing_items(*document);
    ASSERT_EQ(items.size(), 5u);

    const Image& first = *std::get<RunDrawing>(*items[0]).image;
    EXPECT_EQ(first.rId, "rId5");
    EXPECT_TRUE(first.src);
    const Image& linked = *std::get<RunDrawing>(*items[1]).image;
    EXPECT_FALSE(linked.src);
    EXPECT_EQ(linked.filename, "monty-truth.png");
    const Image& third = *std::get<RunDrawing>(*items[2]).image;
    EXPECT_EQ(third.rId, "rId7");  // r:embed beats r:link
    EXPECT_TRUE(third.src);

    const Shape& diagram = *std::get<RunShape>(*items[3]).shape;
    ASSERT_TRUE(diagram.scene);
    ASSERT_TRUE(diagram.scene->root);  // built from word/diagrams/drawing1.xml
    ASSERT_TRUE(diagram.children);
    EXPECT_FALSE(diagram.children->empty());

    const Chart& chart = *std::get<RunChart>(*items[4]).chart;
    EXPECT_EQ(chart.size, (ImageSize{2625768, 1532873}));
    EXPECT_EQ(chart.path, "word/charts/chart1.xml");
    for (const RunContent* item : items) {
        const bool has_source = std::visit(
            [](const auto& value) {
                if constexpr (requires { value.source; }) return value.source.has_value();
                return false;
            },
            *item);
        EXPECT_TRUE(has_source);
    }
}

}  // namespace
