// Paragraphs that own nothing outside the read's arena go with it unvisited
// when the document is dropped; anything taken out of the document first
// (a handle, a run moved out) stays whole after the drop, and the arena
// goes with the last of them. The sanitizer build checks the reads after the
// drop and that nothing is left behind.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "support/zip_fixture.hpp"

namespace docx_parse {
namespace {

// With a comment of id 0, which comment ranges in the body mark.
ParsedDocument read_of_body(const std::string& body) {
    const std::string comments =
        "<w:comments xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:comment w:id=\"0\" w:author=\"A\"><w:p/></w:comment></w:comments>";
    const std::string bytes = tdx_test::make_docx(
        {{"word/document.xml", tdx_test::document_xml(body)}, {"word/comments.xml", comments}});
    auto document = read_package(std::string_view(bytes), ReadOptions{}, ParseLimits{});
    EXPECT_TRUE(document.has_value()) << document.error().message();
    return std::move(*document);
}

const Shared<Paragraph>& paragraph_handle(const BlockContent& block) {
    return std::get<Shared<Paragraph>>(block.value);
}

const Run& first_run(const Paragraph& paragraph) {
    return std::get<Run>(paragraph.content.front().value);
}

std::string_view first_text(const Run& run) {
    return std::get<RunText>(run.content.front()).text.view();
}

constexpr const char* BOLD_RUN = "<w:r><w:rPr><w:b/></w:rPr><w:t>bold</w:t></w:r>";

TEST(ArenaDrop, ParagraphsOwningNothingElseGoUnvisited) {
    struct Case {
        const char* name;
        std::string body;
        bool unvisited;
    };
    const std::vector<Case> cases = {
        {"runs with shared formatting", std::string("<w:p w14:paraId=\"0000ABCD\">") + BOLD_RUN +
                                            BOLD_RUN + "<w:r><w:t>plain</w:t><w:tab/></w:r></w:p>",
         true},
        {"empty", "<w:p/>", true},
        {"bookmarked", "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"here\"/><w:r><w:t>x</w:t></w:r>"
                       "<w:bookmarkEnd w:id=\"1\"/></w:p>",
         true},
        {"own formatting",
         "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>x</w:t></w:r></w:p>", false},
        {"link", "<w:p><w:hyperlink w:anchor=\"here\"><w:r><w:t>x</w:t></w:r></w:hyperlink></w:p>",
         false},
        {"field character", "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r></w:p>", false},
        {"marks and references",
         "<w:p><w:r><w:t>x</w:t><w:tab/><w:br/><w:softHyphen/>"
         "<w:noBreakHyphen/><w:footnoteReference w:id=\"1\"/><w:commentReference w:id=\"0\"/>"
         "</w:r></w:p>",
         true},
        {"comment range", "<w:p><w:commentRangeStart w:id=\"0\"/><w:r><w:t>x</w:t></w:r>"
                          "<w:commentRangeEnd w:id=\"0\"/></w:p>",
         true},
        // Attributes kept on an item are its own, on the heap.
        {"a comment range keeping an attribute",
         "<w:p><w:commentRangeStart w:id=\"0\" w:foo=\"1\"/></w:p>", false},
        {"a tab keeping an attribute", "<w:p><w:r><w:tab w:foo=\"1\"/></w:r></w:p>", false},
        {"a break keeping an attribute", "<w:p><w:r><w:br w:type=\"bogus\"/></w:r></w:p>",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedDocument document = read_of_body(c.body);
        ASSERT_FALSE(document.document.content.empty());
        EXPECT_EQ(paragraph_handle(document.document.content.front()).drops_unvisited(),
                  c.unvisited);
    }
}

TEST(ArenaDrop, RecordsTakenOutOutliveTheDocument) {
    const std::string cell = std::string("<w:tc><w:p>") + BOLD_RUN + "</w:p></w:tc>";
    const std::string body = std::string("<w:p>") + BOLD_RUN + "</w:p><w:p>" + BOLD_RUN +
                             "</w:p><w:tbl><w:tr>" + cell + "</w:tr></w:tbl>";
    std::optional<ParsedDocument> document = read_of_body(body);
    std::vector<BlockContent>& blocks = document->document.content;
    ASSERT_EQ(blocks.size(), 3u);

    // A second holder: the record is visited if it is the last to go.
    Shared<Paragraph> held = paragraph_handle(blocks[0]);
    EXPECT_FALSE(held.drops_unvisited());
    const Shared<Table> table = std::get<Shared<Table>>(blocks[2].value);
    // A run moved out of a paragraph taken for writing, which is then visited.
    Paragraph& written = *paragraph_make_mut(blocks[1]);
    docx_parse::Run moved = std::move(std::get<docx_parse::Run>(written.content.front().value));
    EXPECT_FALSE(paragraph_handle(blocks[1]).drops_unvisited());
    EXPECT_TRUE(moved.formatting.holds_arena());

    document.reset();
    EXPECT_TRUE(held.drops_unvisited());
    EXPECT_EQ(first_text(first_run(*held)), "bold");
    EXPECT_TRUE(first_run(*held).formatting->bold.value_or(false));
    EXPECT_EQ(first_text(moved), "bold");
    EXPECT_TRUE(moved.formatting->bold.value_or(false));
    const BlockContent& in_cell = table->rows.at(0).cells.at(0).content.at(0);
    EXPECT_TRUE(paragraph_handle(in_cell).drops_unvisited());
    EXPECT_EQ(first_text(first_run(*as_paragraph(in_cell))), "bold");

    // Written after the read, a run's formatting is its own, on the heap.
    Paragraph copy = *held;
    docx_parse::Run& run = std::get<docx_parse::Run>(copy.content.front().value);
    run.formatting->italic = true;
    EXPECT_FALSE(run.formatting.in_arena());
    EXPECT_FALSE(first_run(*held).formatting->italic.has_value());
}

}  // namespace
}  // namespace docx_parse
