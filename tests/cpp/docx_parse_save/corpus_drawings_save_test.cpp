// The drawings of every corpus package survive a save: read drawings replay
// their markup and read back as the same records, and pictures built in
// the model (no markup to replay) are written from their records and read
// back with the same size, wrap, position and image.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx_parse/model/image.hpp"
#include "docx_parse/model/shape.hpp"
#include "docx_parse/package/document_walk.hpp"
#include "docx_parse/save/paragraph_visit.hpp"
#include "docx_parse/serializer/context.hpp"
#include "opened_package.hpp"
#include "support/corpus.hpp"

namespace docx_parse::save {
namespace {

using testing::open_package;
using testing::save_bytes;

// Every story's blocks, body first.
std::vector<std::vector<BlockContent>*> stories(ParsedDocument& parsed) {
    std::vector<std::vector<BlockContent>*> out = {&parsed.document.content};
    for (auto* entries : {&parsed.headerEntries, &parsed.footerEntries})
        if (*entries)
            for (HeaderFooterEntry& entry : **entries) out.push_back(&entry.story.content);
    for (auto* notes : {&parsed.footnotes, &parsed.endnotes})
        if (*notes)
            for (Note& note : **notes) out.push_back(&note.content);
    return out;
}

void for_each_run(Paragraph& paragraph, const std::function<void(Run&)>& visit) {
    auto nodes = [&](std::vector<InlineNode>& list) {
        for (InlineNode& node : list) {
            if (auto* run = std::get_if<Run>(&node.value)) visit(*run);
            if (auto* link = platform::get_if_unboxed<Hyperlink>(&node.value))
                for (InlineNode& child : link->children)
                    if (auto* run = std::get_if<Run>(&child.value)) visit(*run);
        }
    };
    for (ParagraphContent& item : paragraph.content) {
        if (auto* run = std::get_if<Run>(&item.value)) visit(*run);
        if (auto* link = platform::get_if_unboxed<Hyperlink>(&item.value)) nodes(link->children);
        if (auto* change = platform::get_if_unboxed<TrackedInline>(&item.value))
            nodes(change->content);
    }
}

struct Drawings {
    std::vector<Image> pictures;
    std::vector<Shape> shapes;
};

Drawings drawings_of(ParsedDocument parsed) {
    Drawings out;
    for (std::vector<BlockContent>* blocks : stories(parsed)) {
        std::vector<const Paragraph*> paragraphs;
        collect_paragraphs(*blocks, paragraphs);
        for (const Paragraph* paragraph : paragraphs) {
            Paragraph copy = *paragraph;
            for_each_run(copy, [&](Run& run) {
                for (const RunContent& item : run.content) {
                    if (const auto* drawing = std::get_if<RunDrawing>(&item))
                        out.pictures.push_back(*drawing->image);
                    if (const auto* shape = std::get_if<RunShape>(&item))
                        out.shapes.push_back(*shape->shape);
                }
            });
        }
    }
    return out;
}

// Pictures that name their image lose their markup, as if built in the
// model, and with `floated` they are also anchored with an offset and a
// wrap; returns how many.
std::size_t drop_picture_sources(ParsedDocument& parsed, bool floated) {
    std::size_t dropped = 0;
    auto wants = [](const Paragraph&) { return true; };
    auto visit = [&](Paragraph& paragraph) -> serializer::CheckResult {
        for_each_run(paragraph, [&](Run& run) {
            for (RunContent& item : run.content) {
                auto* drawing = std::get_if<RunDrawing>(&item);
                if (drawing == nullptr || drawing->image->rId.empty() || !drawing->image->src)
                    continue;
                drawing->source.reset();
                ++dropped;
                if (!floated) continue;
                auto image = std::make_shared<Image>(*drawing->image);
                image->wrap.type = "square";
                image->wrap.wrapText = "largest";
                image->wrap.distL = 114300;
                ImagePosition position;
                position.horizontal.posOffset = 635000;
                position.vertical.relativeTo = "margin";
                position.vertical.alignment = "top";
                image->position = position;
                drawing->image = std::move(image);
            }
        });
        return {};
    };
    for (std::vector<BlockContent>* blocks : stories(parsed))
        (void)visit_paragraphs<serializer::CheckResult>(*blocks, ControlReach::Enter, wants, visit);
    return dropped;
}

TEST(CorpusDrawingsSave, ReadDrawingsReadBackUnchanged) {
    std::size_t packages = 0;
    for (const auto& path : testing_support::corpus_files()) {
        const std::string bytes = testing_support::file_bytes(path);
        auto opened = open_package(bytes);
        const Drawings before = drawings_of(opened.parsed);
        if (before.pictures.empty() && before.shapes.empty()) continue;
        SCOPED_TRACE(path.filename().string());
        ++packages;
        auto reopened = open_package(save_bytes(opened, {.now = "2024-05-01T12:00:00.000Z"}));
        const Drawings after = drawings_of(reopened.parsed);
        EXPECT_EQ(after.pictures, before.pictures);
        EXPECT_EQ(after.shapes, before.shapes);
    }
    EXPECT_GT(packages, 0u);
}

TEST(CorpusDrawingsSave, PicturesWrittenFromTheirRecordsReadBack) {
    std::size_t pictures = 0;
    for (const auto& path : testing_support::corpus_files())
        for (bool floated : {false, true}) {
            const std::string bytes = testing_support::file_bytes(path);
            auto opened = open_package(bytes);
            if (drop_picture_sources(opened.parsed, floated) == 0) continue;
            SCOPED_TRACE(path.filename().string() + (floated ? ", floated" : ""));
            const Drawings before = drawings_of(opened.parsed);
            auto reopened = open_package(save_bytes(opened, {.now = "2024-05-01T12:00:00.000Z"}));
            const Drawings after = drawings_of(reopened.parsed);
            ASSERT_EQ(after.pictures.size(), before.pictures.size());
            for (std::size_t i = 0; i < before.pictures.size(); ++i) {
                const Image& was = before.pictures[i];
                const Image& is = after.pictures[i];
                SCOPED_TRACE(was.name.value_or("picture"));
                ++pictures;
                EXPECT_EQ(is.src, was.src);
                EXPECT_EQ(is.size, was.size);
                EXPECT_EQ(is.wrap.type, was.wrap.type);
                // VML states neither which sides text wraps nor an offset
                // beside the position; DrawingML states both sides, and
                // holds the position alone.
                EXPECT_EQ(is.wrap.wrapText.value_or("bothSides"),
                          was.wrap.wrapText.value_or("bothSides"));
                // A picture read from VML states no distance; written in
                // DrawingML it states zero, which is what none means.
                EXPECT_EQ(is.wrap.distL.value_or(0), was.wrap.distL.value_or(0));
                EXPECT_EQ(is.position.has_value(), was.position.has_value());
                if (is.position && was.position) {
                    for (auto axis : {&ImagePosition::horizontal, &ImagePosition::vertical}) {
                        const PositionAxis& now = (*is.position).*axis;
                        const PositionAxis& then = (*was.position).*axis;
                        EXPECT_EQ(now.relativeTo, then.relativeTo);
                        EXPECT_EQ(now.alignment, then.alignment);
                        EXPECT_EQ(now.posOffset, then.posOffset);
                    }
                }
            }
        }
    EXPECT_GT(pictures, 0u);
}

}  // namespace
}  // namespace docx_parse::save

namespace docx_parse::save {
namespace {

// A shape and an empty text box built in the model are written from their
// records: the shape reads back with the same geometry and paint, the text
// box's frame is where it was put.
TEST(CorpusDrawingsSave, ShapesAndTextBoxesWrittenFromTheirRecords) {
    auto opened = open_package(
        testing_support::data_file("corpus/mammoth/tests_test-data_tiny-picture.docx"));
    Shape ellipse;
    ellipse.shapeType = "ellipse";
    ellipse.size = {914400, 457200};
    ellipse.fill = ShapeFill{};
    ellipse.fill->type = "solid";
    ellipse.fill->color = ColorValue{};
    ellipse.fill->color->rgb = "FF0000";
    Shape box;
    box.textBox = true;
    box.size = {1828800, 914400};
    box.textBody = ShapeTextBody{};
    box.wrap = ImageWrap{};
    box.wrap->type = "square";
    ImagePosition position;
    position.horizontal.posOffset = 1270000;
    position.vertical.relativeTo = "margin";
    position.vertical.alignment = "top";
    box.position = position;
    docx_parse::Run run;
    run.content.push_back(RunShape{std::make_shared<Shape>(ellipse), std::nullopt});
    run.content.push_back(RunShape{std::make_shared<Shape>(box), std::nullopt});
    Paragraph paragraph;
    paragraph.content.push_back(ParagraphContent{std::move(run)});
    opened.parsed.document.content.push_back(make_block(std::move(paragraph)));

    const std::string saved = save_bytes(opened, {.now = "2024-05-01T12:00:00.000Z"});
    auto reopened = open_package(saved);
    const Drawings after = drawings_of(reopened.parsed);
    ASSERT_FALSE(after.shapes.empty());
    const Shape& shape = after.shapes[0];
    EXPECT_EQ(shape.shapeType, "ellipse");
    EXPECT_EQ(shape.size, ellipse.size);
    ASSERT_TRUE(shape.fill);
    EXPECT_EQ(shape.fill->type, "solid");
    ASSERT_TRUE(shape.fill->color);
    EXPECT_EQ(shape.fill->color->rgb, "FF0000");
    // The reader keeps text boxes as markup for now: the frame is checked
    // where it was written.
    const std::string part = testing::entry_data(saved, "word/document.xml");
    for (std::string_view written :
         {"<wp:positionH relativeFrom=\"column\"><wp:posOffset>1270000</wp:posOffset>",
          "<wp:positionV relativeFrom=\"margin\"><wp:align>top</wp:align>",
          "<wp:extent cx=\"1828800\" cy=\"914400\"/>", "<wp:wrapSquare wrapText=\"bothSides\"/>",
          "<wps:cNvSpPr txBox=\"1\"/>"})
        EXPECT_NE(part.find(written), std::string::npos) << written;
}

}  // namespace
}  // namespace docx_parse::save
