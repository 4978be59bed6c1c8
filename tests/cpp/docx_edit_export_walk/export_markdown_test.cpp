// Exports rendered as Markdown: tables come out as tables, not as
// unsupported markers, and note references as footnotes with their text.

#include <gtest/gtest.h>

#include "docx_edit/markdown/markdown_renderer.hpp"
#include "platform/core/default_max_bytes.hpp"
#include "walk_fixture.hpp"

using namespace docx_edit;
using platform::crdt::Value;
using walk_test::body;
using walk_test::paragraph;
using walk_test::read_export;
using walk_test::seeded_doc;

TEST(ExportMarkdown, TablesAndFootnotes) {
    auto cell = [](const std::string& id, const std::string& text) {
        return R"({"type":"tableCell","content":[)" + paragraph(id, text) + "]}";
    };
    const std::string table = R"({"type":"table","rows":[{"cells":[)" + cell("A", "a") + "," +
                              cell("B", "b") + R"(]},{"cells":[)" + cell("C", "c") + "," +
                              cell("D", "d") + "]}]}";
    auto doc = seeded_doc(
        body(table + "," + paragraph("P", "xy"),
             R"(,"footnotes":[{"id":"1","content":[)" + paragraph("F", "note text") + "]}]"));
    ASSERT_TRUE(doc);
    {
        auto text = doc->story_text("body");
        auto txn = doc->transact(EditOrigin::Local);
        // After the table record and the table's closing paragraph mark
        // sits "xy"; the reference goes between x and y.
        const auto length = text->len();
        auto record = text->insert_embed(txn, length - 2);
        record->set(txn, "_kind", Value("noteRef"));
        record->set(txn, "footnoteRefId", Value("1"));
    }
    ValidatedExportOptions options;
    options.stories = {StoryCategory::Body, StoryCategory::Footnotes};
    const auto exported = read_export(*doc, options);
    auto rendered = markdown::render_markdown(exported, platform::DEFAULT_MAX_BYTES);
    ASSERT_TRUE(rendered.has_value());
    const std::string& text = rendered->markdown;
    EXPECT_EQ(text.find("docx-unsupported"), std::string::npos) << text;
    EXPECT_NE(text.find("-->a | <!-- docx-export:2 -->b |\n| --- | --- |\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("x[^fn-1]y"), std::string::npos) << text;
    EXPECT_NE(text.find("[^fn-1]: note text"), std::string::npos) << text;
}
