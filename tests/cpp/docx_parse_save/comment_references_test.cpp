// Each comment leaves the save with one reference: repeats in a paragraph
// that ends the comment's range, and references that follow a written
// range end, are dropped; a reference with no range end anywhere stays.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/save/comment_references.hpp"
#include "opened_package.hpp"
#include "support/zip_fixture.hpp"

namespace docx_parse::save {
namespace {

using testing::entry_data;
using testing::open_package;
using testing::save_bytes;

using testing::count;

std::string reference_run(int id) {
    return "<w:r><w:commentReference w:id=\"" + std::to_string(id) + "\"/></w:r>";
}

TEST(CommentReferences, SaveKeepsOneReferencePerComment) {
    const std::string comments =
        "<w:comments xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:comment w:id=\"1\" w:author=\"A\"><w:p><w:r><w:t>one</w:t></w:r></w:p></w:comment>"
        "<w:comment w:id=\"2\" w:author=\"A\"><w:p><w:r><w:t>two</w:t></w:r></w:p></w:comment>"
        "<w:comment w:id=\"3\" w:author=\"A\"><w:p><w:r><w:t>three</w:t></w:r></w:p></w:comment>"
        "</w:comments>";
    const std::string body =
        // A range end and two references to its comment.
        "<w:p><w:commentRangeStart w:id=\"1\"/><w:r><w:t>a</w:t></w:r>"
        "<w:commentRangeEnd w:id=\"1\"/>" +
        reference_run(1) + reference_run(1) +
        "</w:p>"
        // A range end, and the reference in a later paragraph.
        "<w:p><w:commentRangeStart w:id=\"2\"/><w:r><w:t>b</w:t></w:r>"
        "<w:commentRangeEnd w:id=\"2\"/></w:p>"
        "<w:p><w:r><w:t>c</w:t><w:commentReference w:id=\"2\"/></w:r></w:p>"
        // No range end anywhere.
        "<w:p>" +
        reference_run(3) + "</w:p>";
    const std::string source = tdx_test::make_docx({
        {"word/document.xml", tdx_test::document_xml(body)},
        {"word/comments.xml", comments},
        {"word/_rels/document.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/comments\" Target=\"comments.xml\"/></Relationships>"},
    });
    auto opened = open_package(source);
    const std::string saved = save_bytes(opened, {.now = "2024-05-01T12:00:00.000Z"});
    const std::string document = entry_data(saved, "word/document.xml");
    for (int id : {1, 2, 3})
        EXPECT_EQ(count(document, "<w:commentReference w:id=\"" + std::to_string(id) + "\"/>"), 1u)
            << id << "\n"
            << document;
    // The run that also held text keeps it.
    EXPECT_NE(document.find("<w:t>c</w:t>"), std::string::npos);

    // The reopened package saves to the same main part.
    auto reopened = open_package(saved);
    EXPECT_EQ(
        entry_data(save_bytes(reopened, {.now = "2024-05-01T12:00:00.000Z"}), "word/document.xml"),
        document);
}

docx_parse::Run run_of(RunContentList items) {
    docx_parse::Run run;
    run.content = std::move(items);
    return run;
}

TEST(CommentReferences, CollectorAndRemoverWalkAlike) {
    // References in a run, a hyperlink, a tracked insertion and a field
    // result, in that order; a range start and end listed by the end only.
    Paragraph paragraph;
    paragraph.content.push_back(
        {CommentRange{docx_parse::CommentRangeKind::Start, 4, std::nullopt}});
    paragraph.content.push_back({CommentRange{docx_parse::CommentRangeKind::End, 4, std::nullopt}});
    paragraph.content.push_back({run_of({CommentReference{1}})});
    Hyperlink link;
    link.children.push_back(InlineNode{run_of({RunText{"x", std::nullopt}, CommentReference{2}})});
    paragraph.content.push_back({std::move(link)});
    TrackedInline inserted{
        docx_parse::TrackedInlineKind::Insertion, {}, {InlineNode{run_of({CommentReference{3}})}}};
    paragraph.content.push_back({std::move(inserted)});
    ComplexField field;
    field.fieldResult.push_back(run_of({CommentReference{5}, CommentReference{std::nullopt}}));
    paragraph.content.push_back({std::move(field)});

    Table table;
    table.rows.push_back({});
    table.rows[0].cells.resize(2);
    table.rows[0].cells[0].content.push_back(make_block(paragraph));
    table.rows[0].cells[1].content.push_back(make_block(Paragraph{}));
    std::vector<BlockContent> blocks = {make_block(paragraph),
                                        BlockContent{Shared<Table>::make(std::move(table))}};

    std::vector<CommentReferenceRecord> records;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        collect_comment_references(blocks[i], 0, i, records);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].rangeEndIds, std::vector<double>{4});
    EXPECT_EQ(records[0].referenceIds, (std::vector<double>{1, 2, 3, 5}));
    EXPECT_EQ(records[1].blockIndex, 1u);
    EXPECT_TRUE(records[1].nested);
    EXPECT_TRUE(records[2].nested);
    EXPECT_EQ(count_block_paragraphs(blocks[1]), 2u);

    const std::vector<BlockContent> shared = blocks;
    const CommentReferenceFlags flags = {
        {true, true, false, false}, {false, false, false, false}, {}};
    std::size_t ordinal = 0;
    for (BlockContent& block : blocks) remove_flagged_comment_references(block, flags, ordinal);
    EXPECT_EQ(ordinal, 3u);

    const Paragraph& changed = *as_paragraph(blocks[0]);
    // The run that held only the reference is gone; the hyperlink's run
    // keeps its text; the range marks stay.
    ASSERT_EQ(changed.content.size(), 5u);
    const auto& kept_link = platform::get_unboxed<Hyperlink>(changed.content[2].value);
    EXPECT_EQ(std::get<docx_parse::Run>(kept_link.children[0].value).content.size(), 1u);
    records.clear();
    collect_comment_references(blocks[0], 0, 0, records);
    EXPECT_EQ(records[0].referenceIds, (std::vector<double>{3, 5}));
    // A block whose flags are all false is not copied; the Document's
    // blocks never change.
    EXPECT_TRUE(
        std::get<Shared<Table>>(blocks[1].value).same_as(std::get<Shared<Table>>(shared[1].value)));
    EXPECT_EQ(as_paragraph(shared[0])->content.size(), 6u);
}

}  // namespace
}  // namespace docx_parse::save
