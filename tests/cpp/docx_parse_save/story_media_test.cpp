// Pictures built in the model with a data URL become media parts related
// from the part that holds them, wherever in a story they stand; pictures
// read from the package keep their own markup and relationships.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx_parse/model/image.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/shape.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/save/story_media.hpp"
#include "docx_parse/serializer/block.hpp"
#include "opened_package.hpp"
#include "platform/hash/base64.hpp"
#include "support/zip_fixture.hpp"

namespace docx_parse::save {
namespace {

using testing::entry_data;
using testing::open_package;
using testing::save_bytes;

using testing::PNG_BYTES;
// The save decodes this data URL back into PNG_BYTES. So the stored media bytes are compared with
// PNG_BYTES, and a picture read back from the saved package is compared with this same text.
const std::string PNG_URL = "data:image/png;base64," + platform::hash::base64_encode(PNG_BYTES);

// A picture as the model builds it: it has a src but no rId. The pass treats it as pending; a
// picture given an rId is left alone, as the second test shows.
std::shared_ptr<Image> built_picture(std::string src = PNG_URL) {
    auto image = std::make_shared<Image>();
    image->src = SharedText(std::move(src));
    image->size = {100, 100};
    return image;
}

// The drawing carries no source markup (std::nullopt). That marks it as built in the model rather
// than read from the package, which is what makes the pass relate it.
Run picture_run(std::string src = PNG_URL) {
    docx_parse::Run run;
    run.content.push_back(RunDrawing{built_picture(std::move(src)), std::nullopt});
    return run;
}

BlockContent paragraph_of(ParagraphContentList content) {
    Paragraph paragraph;
    paragraph.content = std::move(content);
    return make_block(std::move(paragraph));
}

// The visit moves whichever alternative the node holds into a paragraph item of the same kind.
// This lets one helper wrap a hyperlink, a field or a content control alike.
BlockContent paragraph_with(InlineNode node) {
    return std::visit(
        [](auto& value) { return paragraph_of({ParagraphContent{std::move(value)}}); }, node.value);
}

// Each case gets a fresh pass. The package already has word/media/image3.png and the counter
// starts at 3, so the next picture becomes media/image4.png. The relationships already hold rId4,
// so the next relationship is rId5.
struct Pass {
    std::vector<PackageEntry> entries = {{"word/media/image3.png", ""}};
    serializer::PartStore store{entries, "word/document.xml", "word/_rels/document.xml.rels"};
    RelsDocument rels{relationships_text()};
    // The number is the last media number in use. After one picture it reads 4, as the checks
    // below expect.
    MediaContext media{store, 3, {}};

    static std::string relationships_text() {
        return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
               "relationships\"><Relationship Id=\"rId4\" Type=\"t\" Target=\"x.xml\"/>"
               "</Relationships>";
    }
};

// Each block is written with one fresh context. The first failure returns "error: " and its
// message instead of throwing, so a test can check either the written text or the failure.
std::string written_blocks(const std::vector<BlockContent>& blocks) {
    serializer::SerializerContext context;
    std::string out;
    for (const BlockContent& block : blocks) {
        auto text = serializer::write_block(block, context);
        if (!text) return "error: " + text.error().message();
        out += *text;
    }
    return out;
}

// After each match the search moves on by one character, so overlapping matches count too: "aaa"
// holds "aa" twice. Here it shows an embed attribute is written exactly once.
std::size_t count_of(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Wherever the writer reaches a picture, the pass relates it first; the
// writer then embeds that relationship.
TEST(StoryMedia, ReachesEveryPlaceAPictureIsWritten) {
    struct Case {
        std::string name;
        BlockContent block;
    };
    Hyperlink link;
    link.anchor = "top";
    link.children.push_back(InlineNode{picture_run()});
    SimpleField simple;
    simple.instruction = "PAGE";
    simple.content.push_back(picture_run());
    ComplexField complex;
    complex.instruction = "REF x";
    complex.fieldResult.push_back(picture_run());
    // A field written from its structured result: the plain runs are not
    // written, so their picture is not related.
    SimpleField structured;
    structured.instruction = "PAGE";
    structured.content.push_back(picture_run());
    // Setting the structured result makes the writer take it instead of the plain content. Only
    // the picture inside inline_ is related, and each case still expects one relationship.
    structured.structuredResult = StructuredFieldContent{};
    structured.structuredResult->inline_ = std::vector<InlineNode>{InlineNode{picture_run()}};
    ComplexField structured_code;
    structured_code.instruction = "IF";
    structured_code.structuredCode = StructuredFieldContent{};
    // A picture inside a complex field's structured code is reached too, not only one inside its
    // result.
    structured_code.structuredCode->inline_ = std::vector<InlineNode>{InlineNode{picture_run()}};
    InlineSdt inline_control;
    inline_control.content.push_back(InlineNode{picture_run()});
    TrackedInline insertion;
    insertion.type = docx_parse::TrackedInlineKind::Insertion;
    insertion.content.push_back(InlineNode{picture_run()});
    BlockSdt block_control;
    block_control.content.push_back(paragraph_of({ParagraphContent{picture_run()}}));
    Table table;
    table.rows.resize(1);
    table.rows[0].cells.resize(2);
    table.rows[0].cells[1].content.push_back(paragraph_of({ParagraphContent{picture_run()}}));

    // Each case holds exactly one picture that the writer will emit. So every case expects one
    // relationship, one media part and one embed.
    const Case cases[] = {
        {"run", paragraph_of({ParagraphContent{picture_run()}})},
        {"hyperlink", paragraph_with(InlineNode{link})},
        {"simple field", paragraph_with(InlineNode{simple})},
        {"complex field result", paragraph_with(InlineNode{complex})},
        {"structured field result", paragraph_with(InlineNode{structured})},
        {"structured field code", paragraph_with(InlineNode{structured_code})},
        {"inline content control", paragraph_with(InlineNode{inline_control})},
        {"tracked insertion", paragraph_of({ParagraphContent{insertion}})},
        {"block content control", make_block(block_control)},
        {"table cell", BlockContent{Shared<Table>::make(table)}},
    };
    // A new Pass per case restarts the numbering, so every case expects rId5 and image4.png.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pass pass;
        // The original list is kept apart from the copy the pass edits. Writing the original must
        // still fail, because its pictures have no relationship; that shows the pass changed
        // copies, not the shared nodes.
        const std::vector<BlockContent> original = {c.block};
        std::vector<BlockContent> blocks = original;
        ASSERT_TRUE(materialize_block_images(blocks, pass.rels, pass.media));
        EXPECT_EQ(pass.media.number, 4u);
        EXPECT_EQ(pass.rels.added_elements(),
                  std::vector<std::string>{
                      "<Relationship Id=\"rId5\" Type=\"http://schemas.openxmlformats.org/"
                      "officeDocument/2006/relationships/image\" Target=\"media/image4.png\"/>"});
        // The store holds the decoded bytes under the new part name, not the data URL text.
        EXPECT_EQ(*pass.store.current_part_bytes("word/media/image4.png"), PNG_BYTES);
        const std::string text = written_blocks(blocks);
        EXPECT_EQ(count_of(text, "r:embed=\"rId5\""), 1u) << text;
        // The blocks the document holds are not changed.
        EXPECT_TRUE(written_blocks(original).starts_with("error: ")) << c.name;
    }
}

// Three pictures, each passed over for its own reason: one already has rId9, one carries markup
// read from the package, and one has an https src instead of a data URL. No relationship is added
// and the counter stays at 3.
TEST(StoryMedia, LeavesReadAndRelatedPicturesAlone) {
    docx_parse::Run run;
    auto related = built_picture();
    related->rId = "rId9";
    run.content.push_back(RunDrawing{related, std::nullopt});
    run.content.push_back(RunDrawing{built_picture(), SharedText("<w:drawing/>")});
    run.content.push_back(RunDrawing{built_picture("https://example.com/a.png"), std::nullopt});
    std::vector<BlockContent> blocks = {paragraph_of({ParagraphContent{run}})};
    Pass pass;
    ASSERT_TRUE(materialize_block_images(blocks, pass.rels, pass.media));
    EXPECT_TRUE(pass.rels.added_elements().empty());
    EXPECT_EQ(pass.media.number, 3u);
    // The picture without an image still fails when it is written, naming
    // itself, instead of pointing at an unrelated relationship.
    EXPECT_EQ(written_blocks(blocks),
              "error: canonical encoding failed: S13 package save: a picture without a name has "
              "no image relationship");
}

// A text box built in the model is a story of its own: its pictures are
// related on a copy of the shape, in order, and one already related keeps
// its relationship.
TEST(StoryMedia, TextBoxPicturesAreRelatedOnACopyOfTheShape) {
    // The run's image is replaced by an edited copy carrying the given rId. An empty rId counts as
    // unrelated: the first two pictures receive rId5 and rId6 below, while "rId2" is kept.
    auto picture_paragraph = [](std::string rid) {
        docx_parse::Run run = picture_run();
        auto image = std::make_shared<Image>(*std::get<RunDrawing>(run.content[0]).image);
        image->rId = std::move(rid);
        std::get<RunDrawing>(run.content[0]).image = std::move(image);
        return paragraph_of({ParagraphContent{std::move(run)}});
    };
    auto shape = std::make_shared<Shape>();
    shape->textBox = true;
    shape->textBody = ShapeTextBody{};
    shape->textBody->content.push_back(picture_paragraph(""));
    shape->textBody->content.push_back(picture_paragraph(""));
    shape->textBody->content.push_back(picture_paragraph("rId2"));
    // This keeps the shape pointer from before the pass, so the test can check that the run now
    // points at a different shape.
    const auto original = shape;
    docx_parse::Run run;
    run.content.push_back(RunShape{shape, std::nullopt});
    std::vector<BlockContent> blocks = {paragraph_of({ParagraphContent{run}})};
    Pass pass;
    ASSERT_TRUE(materialize_block_images(blocks, pass.rels, pass.media));
    // Two unrelated pictures move the counter from 3 to 5. The already related third one takes no
    // number.
    EXPECT_EQ(pass.media.number, 5u);

    const auto& item = std::get<RunShape>(
        std::get<docx_parse::Run>(as_paragraph(blocks[0])->content[0].value).content[0]);
    auto rid_of = [](const BlockContent& paragraph) {
        const auto& run = std::get<docx_parse::Run>(as_paragraph(paragraph)->content[0].value);
        return std::get<RunDrawing>(run.content[0]).image->rId;
    };
    // The pass put a copy of the shape into the run instead of editing the one it was given.
    ASSERT_NE(item.shape, original);
    EXPECT_EQ(rid_of(item.shape->textBody->content[0]), "rId5");
    EXPECT_EQ(rid_of(item.shape->textBody->content[1]), "rId6");
    EXPECT_EQ(rid_of(item.shape->textBody->content[2]), "rId2");
    // The original shape's first picture still has an empty rId, so the copy did not write through
    // to it.
    EXPECT_EQ(rid_of(original->textBody->content[0]), "");
}

TEST(StoryMedia, BadDataUrlFailsTheSave) {
    std::vector<BlockContent> blocks = {
        paragraph_of({ParagraphContent{picture_run("data:image/png;base64,@@")}})};
    Pass pass;
    auto done = materialize_block_images(blocks, pass.rels, pass.media);
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().message(),
              "canonical encoding failed: S13 package save: invalid image data URL base64");
}

// Body, then notes, then headers, numbered above the package's media; each
// story's relationships part gets its own relationship, and the content
// types learn the new extension once.
TEST(StoryMedia, SaveRelatesPicturesStoryByStory) {
    const std::string rels_ns = "http://schemas.openxmlformats.org/package/2006/relationships";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // The body relates its header as rId1, and the header part has no relationships of its own.
    // The existing image2.gif makes the new pictures start at number 3.
    const std::string source = tdx_test::make_docx({
        {"word/document.xml",
         tdx_test::document_xml("<w:p><w:r><w:t>a</w:t></w:r></w:p><w:sectPr>"
                                "<w:headerReference w:type=\"default\" r:id=\"rId1\"/>"
                                "</w:sectPr>")},
        {"word/_rels/document.xml.rels", "<Relationships xmlns=\"" + rels_ns +
                                             "\"><Relationship Id=\"rId1\" Type=\"" + rel +
                                             "header\" Target=\"header1.xml\"/></Relationships>"},
        {"word/header1.xml",
         "<w:hdr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
         "<w:p><w:r><w:t>h</w:t></w:r></w:p></w:hdr>"},
        {"word/media/image2.gif", "GIF89a"},
    });
    auto opened = open_package(source);
    auto& body = opened.parsed.document.content;
    ASSERT_EQ(body.size(), 1u);
    // One built picture is added to the body's only paragraph and one to the header's, so the save
    // has a pending picture in two stories.
    paragraph_make_mut(body[0])->content.push_back(ParagraphContent{picture_run()});
    ASSERT_TRUE(opened.parsed.headerEntries && opened.parsed.headerEntries->size() == 1);
    auto& header = (*opened.parsed.headerEntries)[0].story.content;
    paragraph_make_mut(header[0])->content.push_back(ParagraphContent{picture_run()});

    const std::string saved = save_bytes(opened, {.now = "2024-05-01T12:00:00.000Z"});
    // The body is numbered first and gets image3.png; the header then gets image4.png.
    EXPECT_EQ(entry_data(saved, "word/media/image3.png"), PNG_BYTES);
    EXPECT_EQ(entry_data(saved, "word/media/image4.png"), PNG_BYTES);
    // The document's relationships already use rId1 for the header, so its picture gets rId2. The
    // header's new relationships part starts again at rId1.
    EXPECT_NE(entry_data(saved, "word/_rels/document.xml.rels")
                  .find("<Relationship Id=\"rId2\" Type=\"" + rel +
                        "image\" Target=\"media/image3.png\"/>"),
              std::string::npos);
    EXPECT_NE(entry_data(saved, "word/_rels/header1.xml.rels")
                  .find("<Relationship Id=\"rId1\" Type=\"" + rel +
                        "image\" Target=\"media/image4.png\"/>"),
              std::string::npos);
    // Each part embeds the Id from its own relationships part, so both parts can use different
    // numbers for the same media type.
    EXPECT_NE(entry_data(saved, "word/document.xml").find("r:embed=\"rId2\""), std::string::npos);
    EXPECT_NE(entry_data(saved, "word/header1.xml").find("r:embed=\"rId1\""), std::string::npos);
    const std::string types = entry_data(saved, "[Content_Types].xml");
    // Two PNG pictures were saved, but the png extension is declared only once in the content
    // types.
    EXPECT_EQ(count_of(types, "Extension=\"png\""), 1u) << types;

    // The saved package reads back with both pictures resolving to their
    // media.
    auto reopened = open_package(saved);
    std::size_t pictures = 0;
    // This walks the paragraphs of the body and of the first header, counting every drawing. Each
    // one must resolve back to the same data URL.
    for (const auto* story :
         {&reopened.parsed.document.content, &(*reopened.parsed.headerEntries)[0].story.content})
        for (const BlockContent& block : *story)
            for (const ParagraphContent& item : as_paragraph(block)->content)
                if (const auto* run = std::get_if<docx_parse::Run>(&item.value))
                    for (const RunContent& content : run->content)
                        if (const auto* drawing = std::get_if<RunDrawing>(&content)) {
                            ++pictures;
                            EXPECT_EQ(drawing->image->src->str(), PNG_URL);
                        }
    EXPECT_EQ(pictures, 2u);
}

}  // namespace
}  // namespace docx_parse::save
