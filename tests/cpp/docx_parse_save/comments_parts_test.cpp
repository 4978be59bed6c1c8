// The comments parts are written anew from the model: replies after the
// comments they answer, one paragraph ID per comment shared by the
// companion parts, and the parts registered where the package lacks them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/paragraph_identity/paragraph_id_derivation.hpp"
#include "docx_parse/save/comments_parts.hpp"
#include "docx_parse/save/save_entry.hpp"
#include "opened_package.hpp"
#include "support/zip_fixture.hpp"

namespace docx_parse::save {
namespace {

using testing::comments_outline;
using testing::entry_data;
using testing::open_package;
using testing::save_bytes;

// Builds a paragraph whose only content is one run with one text item; a null para_id leaves the
// paragraph without an ID, for the writer to supply.
Paragraph text_paragraph(std::optional<std::string> para_id, std::string text) {
    Paragraph paragraph;
    paragraph.paraId = std::move(para_id);
    docx_parse::Run run;
    run.content.push_back(RunText{std::move(text), std::nullopt});
    paragraph.content.push_back(ParagraphContent{std::move(run)});
    return paragraph;
}

// Sets only the numeric id and the paragraphs, so each test chooses which of author, date, parent
// and the IDs are present.
Comment comment(double id, std::vector<Paragraph> content) {
    Comment out;
    out.id = id;
    out.content = std::move(content);
    return out;
}

// Returns what lies between the end of the root's start tag and the last end tag, which leaves out
// the declaration line and the namespace list; for "<w:comments
// xmlns:a=\"x\"><w:comment/></w:comments>" with root "w:comments" it gives "<w:comment/>". It
// relies on the root being present and the part ending with its end tag.
std::string body_of(std::string_view part, std::string_view root) {
    const std::size_t open = part.find(std::string("<") + std::string(root));
    const std::size_t start = part.find('>', open) + 1;
    const std::size_t end = part.rfind("</");
    return std::string(part.substr(start, end - start));
}

struct Saved {
    serializer::PartStore store;
    serializer::SerializerContext context;
};

// A missing part is a non-fatal failure naming it, and the empty string returned lets the
// comparisons that follow still run and show what was expected.
std::string part(const serializer::PartStore& store, std::string_view name) {
    auto bytes = store.current_part_bytes(name);
    EXPECT_TRUE(bytes) << name;
    return bytes ? std::string(*bytes) : std::string();
}

TEST(CommentsParts, RecordsOrderIdsAndDates) {
    // Listed first but written after comment 5, which it answers; its commentsExtended row points
    // at the parent's paragraph ID, not at the number 5.
    Comment reply = comment(7, {text_paragraph("0000000A", "reply")});
    reply.parentId = 5;
    // An explicitly empty durable ID is written as empty and takes nothing from the allocator, so
    // the parent and the orphan get its first two IDs.
    reply.durableId = "";
    // The fraction is dropped: both w:date and dateUtc read "2024-05-01T12:00:00Z".
    reply.date = "2024-05-01T12:00:00.123Z";
    Comment parent =
        comment(5, {text_paragraph("00000001", "one"), text_paragraph(std::nullopt, "two")});
    parent.author = "A&B";
    parent.initials = "AB";
    // Written as w15:done="1"; the two comments without the flag get "0".
    parent.done = true;
    // Fills the second paragraph, the only one without an ID; the first keeps 00000001, and the
    // companion parts key the comment by 0000000B.
    parent.paraId = "0000000B";
    // A date without a zone goes into w:date unchanged, while dateUtc gets a "Z" appended.
    parent.date = "2024-05-01T12:00:00";
    // With no paragraphs the comment is still written with one paragraph holding only the
    // annotation run; having no date, it gets no w:date and no commentsExtensible row.
    Comment orphan = comment(6, {});
    // Written as w:author="", whereas the reply's unset author is written as "Unknown".
    orphan.author = "";
    // No comment has ID 99, so this row has no w15:paraIdParent.
    orphan.parentId = 99;
    const std::vector<Comment> comments = {reply, parent, orphan};

    const std::vector<PackageEntry> entries;
    serializer::PartStore store(entries, "word/document.xml", "word/_rels/document.xml.rels");
    serializer::SerializerContext context;
    // A second allocator with the same seed, below, predicts the durable IDs in the order they are
    // handed out.
    context.ids = serializer::HexIdAllocator(0x12345678);
    // These are 0x00000001 and 0x0000000A, the IDs two of the paragraphs already carry, so the
    // derived ID must avoid them.
    context.used_paragraph_ids = {1, 10};
    ASSERT_TRUE(write_comments_parts(comments, store, context));

    // Written in the order 5, 7, 6: the orphan names a parent too. Its ID is
    // derived against every used ID.
    std::set<std::uint32_t> used = {1, 10};
    // Replayed from the starting set, so the expected ID matches only if the writer derives from
    // the key "comment:6" against these same two IDs.
    const std::uint32_t derived = *derive_paragraph_id("comment:6", used);
    const std::string orphan_id = fmt::format("{:08X}", derived);
    // The derived ID is recorded so later derivations in the same save avoid it.
    EXPECT_TRUE(context.used_paragraph_ids.contains(derived));
    serializer::HexIdAllocator durable(0x12345678);
    // Parent first, then orphan: the written order, skipping the reply, whose durable ID was
    // given.
    const std::string parent_durable = durable.next_hex_id();
    const std::string orphan_durable = durable.next_hex_id();

    // Prepended only to a comment's first paragraph; the parent's paragraph "two" carries none.
    const std::string annotation =
        "<w:r><w:rPr><w:rStyle w:val=\"CommentReference\"/></w:rPr><w:annotationRef/></w:r>";
    const std::string comments_part = part(store, "word/comments.xml");
    EXPECT_TRUE(comments_part.starts_with(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:comments xmlns:wpc="));
    EXPECT_EQ(body_of(comments_part, "w:comments"),
              "<w:comment w:id=\"5\" w:author=\"A&amp;B\" w:initials=\"AB\" "
              "w:date=\"2024-05-01T12:00:00\"><w:p w14:paraId=\"00000001\">" +
                  annotation +
                  "<w:r><w:t>one</w:t></w:r></w:p><w:p w14:paraId=\"0000000B\"><w:r><w:t>two"
                  "</w:t></w:r></w:p></w:comment>"
                  "<w:comment w:id=\"7\" w:author=\"Unknown\" "
                  "w:date=\"2024-05-01T12:00:00Z\"><w:p w14:paraId=\"0000000A\">" +
                  annotation +
                  "<w:r><w:t>reply</w:t></w:r></w:p></w:comment>"
                  "<w:comment w:id=\"6\" w:author=\"\"><w:p w14:paraId=\"" +
                  orphan_id + "\">" + annotation + "</w:p></w:comment>");
    EXPECT_EQ(body_of(part(store, "word/commentsExtended.xml"), "w15:commentsEx"),
              "<w15:commentEx w15:paraId=\"0000000B\" w15:done=\"1\" />"
              "<w15:commentEx w15:paraId=\"0000000A\" w15:done=\"0\" "
              "w15:paraIdParent=\"0000000B\" />"
              "<w15:commentEx w15:paraId=\"" +
                  orphan_id + "\" w15:done=\"0\" />");
    EXPECT_EQ(body_of(part(store, "word/commentsIds.xml"), "w16cid:commentsIds"),
              "<w16cid:commentId w16cid:paraId=\"0000000B\" w16cid:durableId=\"" + parent_durable +
                  "\" />"
                  "<w16cid:commentId w16cid:paraId=\"0000000A\" w16cid:durableId=\"\" />"
                  "<w16cid:commentId w16cid:paraId=\"" +
                  orphan_id + "\" w16cid:durableId=\"" + orphan_durable + "\" />");
    EXPECT_EQ(body_of(part(store, "word/commentsExtensible.xml"), "w16cex:commentsExtensible"),
              "<w16cex:commentExtensible w16cex:durableId=\"" + parent_durable +
                  "\" w16cex:dateUtc=\"2024-05-01T12:00:00Z\"/>"
                  "<w16cex:commentExtensible w16cex:durableId=\"\" "
                  "w16cex:dateUtc=\"2024-05-01T12:00:00Z\"/>");
}

TEST(CommentsParts, RegisteredWhereMissing) {
    const std::vector<PackageEntry> entries = {
        {"[Content_Types].xml",
         "<Types><Override PartName=\"/word/comments.xml\" ContentType=\"c\"/></Types>"},
        {"word/_rels/document.xml.rels",
         "<Relationships><Relationship Id=\"rId3\" Type=\"c\" Target=\"comments.xml\"/>"
         "</Relationships>"},
    };
    serializer::PartStore store(entries, "word/document.xml", "word/_rels/document.xml.rels");
    serializer::SerializerContext context;
    ASSERT_TRUE(write_comments_parts(std::vector<Comment>{comment(1, {})}, store, context));
    const std::string types = part(store, "[Content_Types].xml");
    // Searching from offset 30 skips the existing override, which starts at offset 17 (after
    // "<Types>" and "<Override ", 7 and 10 characters), so any match would be a second override
    // for comments.xml.
    EXPECT_EQ(types.find("PartName=\"/word/comments.xml\"", 30), std::string::npos);
    for (std::string_view name : {"commentsExtended", "commentsIds", "commentsExtensible"})
        EXPECT_NE(types.find(fmt::format("<Override PartName=\"/word/{}.xml\" "
                                         "ContentType=\"application/vnd.openxmlformats-"
                                         "officedocument.wordprocessingml.{}+xml\"/>",
                                         name, name)),
                  std::string::npos)
            << name;
    // The existing relationship is kept as written and comments.xml gets no second one; the new
    // IDs continue from the highest present, rId3, in the order Extended, Ids, Extensible.
    EXPECT_EQ(part(store, "word/_rels/document.xml.rels"),
              "<Relationships><Relationship Id=\"rId3\" Type=\"c\" Target=\"comments.xml\"/>"
              "<Relationship Id=\"rId4\" Type=\"http://schemas.microsoft.com/office/2011/"
              "relationships/commentsExtended\" Target=\"commentsExtended.xml\"/>"
              "<Relationship Id=\"rId5\" Type=\"http://schemas.microsoft.com/office/2016/09/"
              "relationships/commentsIds\" Target=\"commentsIds.xml\"/>"
              "<Relationship Id=\"rId6\" Type=\"http://schemas.microsoft.com/office/2018/08/"
              "relationships/commentsExtensible\" Target=\"commentsExtensible.xml\"/>"
              "</Relationships>");

    // Without document relationships none are made.
    const std::vector<PackageEntry> bare;
    serializer::PartStore bare_store(bare, "word/document.xml", "word/_rels/document.xml.rels");
    ASSERT_TRUE(write_comments_parts(std::vector<Comment>{comment(1, {})}, bare_store, context));
    EXPECT_FALSE(bare_store.contains("word/_rels/document.xml.rels"));
    // Only the four comments parts: no relationships part and no content types part is created.
    EXPECT_EQ(bare_store.entries().size(), 4u);
}

// A comment's hyperlink, formatting and tables survive a save, and
// saving again changes nothing: the annotation reference is not repeated.
TEST(CommentsParts, RichCommentsSurviveRepeatedSaves) {
    // The comment already opens with the annotation run, so always prepending one would write it
    // twice.
    const std::string comments_xml =
        "<w:comments xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<w:comment w:id=\"0\" w:author=\"Ann\" w:initials=\"A\"><w:p><w:pPr><w:pStyle "
        "w:val=\"CommentText\"/></w:pPr><w:r><w:rPr><w:rStyle w:val=\"CommentReference\"/>"
        "</w:rPr><w:annotationRef/></w:r><w:r><w:rPr><w:u w:val=\"single\"/></w:rPr><w:t>see "
        "</w:t></w:r><w:hyperlink w:anchor=\"x\"><w:r><w:t>there</w:t></w:r></w:hyperlink>"
        "</w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
        "<w:p><w:r><w:t>after</w:t></w:r></w:p></w:comment></w:comments>";
    const std::string source = tdx_test::make_docx({
        {"word/document.xml",
         tdx_test::document_xml("<w:p><w:commentRangeStart w:id=\"0\"/><w:r><w:t>x</w:t></w:r>"
                                "<w:commentRangeEnd w:id=\"0\"/><w:r><w:commentReference "
                                "w:id=\"0\"/></w:r></w:p>")},
        {"word/comments.xml", comments_xml},
    });
    auto opened = open_package(source);
    ASSERT_EQ(comments_outline(opened.parsed), "0 Ann -\n  see there\n  after\n");
    const std::string first = save_bytes(opened, {.now = "2024-05-01T12:00:00.000Z"});
    const std::string written = entry_data(first, "word/comments.xml");
    // pStyle is followed directly by the one annotation run and then the underlined run, so no
    // second annotation run was inserted.
    EXPECT_NE(written.find("<w:pPr><w:pStyle w:val=\"CommentText\"/></w:pPr><w:r><w:rPr>"
                           "<w:rStyle w:val=\"CommentReference\"/></w:rPr><w:annotationRef/>"
                           "</w:r><w:r><w:rPr><w:u w:val=\"single\"/></w:rPr>"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("<w:hyperlink w:anchor=\"x\">"), std::string::npos) << written;

    EXPECT_NE(written.find("<w:tbl>"), std::string::npos) << written;

    auto reopened = open_package(first);
    EXPECT_EQ(comments_outline(reopened.parsed), comments_outline(opened.parsed));
    ASSERT_TRUE(reopened.parsed.document.comments);
    const auto& blocks = reopened.parsed.document.comments->front().blockContent;
    // Paragraph, table, paragraph: the table keeps its place between the two paragraphs.
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<Shared<Table>>(blocks[1].value));
    const std::string second = save_bytes(reopened, {.now = "2024-05-01T12:00:00.000Z"});
    // Byte-for-byte equal to the first save, so writing a read comment again is stable.
    EXPECT_EQ(entry_data(second, "word/comments.xml"), written);
}

}  // namespace
}  // namespace docx_parse::save
