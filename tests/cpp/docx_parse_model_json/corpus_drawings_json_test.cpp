// The drawings of every real package (pictures, shapes with their scenes and
// fills, charts) and the headers' watermarks, written to the value tree and
// the text and read back equal through every form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docx_parse/model_json/chart_json.hpp"
#include "docx_parse/model_json/image_json.hpp"
#include "docx_parse/model_json/shape_json.hpp"
#include "docx_parse/model_json/watermark_json.hpp"
#include "docx_parse/package/document_walk.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "model_json_support.hpp"
#include "support/corpus.hpp"

namespace docx_parse {
namespace {

// Counts each drawing kind across every package in the corpus, so that the end of the test can
// check that each kind turned up at least once.
struct DrawingCounts {
    int pictures = 0;
    int shapes = 0;
    int charts = 0;
};

// Round-trips each picture, shape and chart that a run holds through its own codec and counts it.
// round_trip reports "ok" on success. Any other kind of run content is passed over.
void expect_run_items(const Run& run, DrawingCounts& counts) {
    for (const RunContent& item : run.content) {
        if (const auto* drawing = std::get_if<RunDrawing>(&item)) {
            EXPECT_EQ(model_json_test::round_trip(*drawing->image, IMAGE), "ok");
            ++counts.pictures;
        } else if (const auto* shape = std::get_if<RunShape>(&item)) {
            EXPECT_EQ(model_json_test::round_trip(*shape->shape, SHAPE), "ok");
            ++counts.shapes;
        } else if (const auto* chart = std::get_if<RunChart>(&item)) {
            EXPECT_EQ(model_json_test::round_trip(*chart->chart, CHART), "ok");
            ++counts.charts;
        }
    }
}

// Gathers every paragraph that collect_paragraphs finds under the blocks. It then checks runs that
// sit directly in a paragraph and runs that are direct children of a hyperlink. Other inline
// children of a link are not visited.
void expect_story(const std::vector<BlockContent>& blocks, DrawingCounts& counts) {
    std::vector<const Paragraph*> paragraphs;
    collect_paragraphs(blocks, paragraphs);
    for (const Paragraph* paragraph : paragraphs) {
        for (const ParagraphContent& content : paragraph->content) {
            if (const auto* run = std::get_if<Run>(&content.value)) {
                expect_run_items(*run, counts);
            } else if (const auto* link = platform::get_if_unboxed<Hyperlink>(&content.value)) {
                // Only Run children are looked at. A drawing nested any deeper inside the link is
                // not reached from here.
                for (const InlineNode& child : link->children) {
                    if (const auto* linked = std::get_if<Run>(&child.value)) {
                        expect_run_items(*linked, counts);
                    }
                }
            }
        }
    }
}

TEST(CorpusDrawingsJson, EveryDrawingAndWatermarkRoundTrips) {
    DrawingCounts counts;
    for (const auto& path : testing_support::corpus_files()) {
        SCOPED_TRACE(path.filename().string());
        const std::string bytes = testing_support::file_bytes(path);
        // Each package is read with default options and default limits. A package that fails to
        // read stops the test, naming the file through SCOPED_TRACE.
        auto parsed = read_package(std::string_view(bytes), ReadOptions{}, ParseLimits{});
        ASSERT_TRUE(parsed) << parsed.error().message();
        expect_story(parsed->document.content, counts);
        // Header and footer entries are optional lists, and a missing list is skipped. Watermarks
        // are checked only here, on each header or footer story that has one.
        for (const auto* entries : {&parsed->headerEntries, &parsed->footerEntries}) {
            if (!*entries) continue;
            // A header or footer story is walked for drawings just like the body.
            for (const HeaderFooterEntry& entry : **entries) {
                expect_story(entry.story.content, counts);
                if (entry.story.watermark) {
                    EXPECT_EQ(model_json_test::round_trip(*entry.story.watermark, WATERMARK), "ok");
                }
            }
        }
        // Footnotes and endnotes are optional as well. Each note's content goes through the same
        // story walk, with the same counts.
        for (const auto* notes : {&parsed->footnotes, &parsed->endnotes}) {
            if (!*notes) continue;
            for (const Note& note : **notes) expect_story(note.content, counts);
        }
    }
    // The corpus holds each kind, so none of them is passed over unseen.
    EXPECT_GT(counts.pictures, 0);
    EXPECT_GT(counts.shapes, 0);
    EXPECT_GT(counts.charts, 0);
}

}  // namespace
}  // namespace docx_parse
