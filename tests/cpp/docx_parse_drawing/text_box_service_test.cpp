// The block reader's text-box hook over real block reads: the box's blocks,
// the shape where the drawing stood, nesting failures ending the read.

#include "docx_parse/drawing/text_box_service.hpp"

#include <gtest/gtest.h>

#include <string>

#include "docx_parse/content/block_reader.hpp"
#include "docx_parse/model/shape.hpp"
#include "docx_parse_content/content_fixture.hpp"

namespace {

using namespace docx_parse;

// Wraps block markup in an inline drawing whose wps:wsp shape holds a text box. The markup becomes
// that box's w:txbxContent.
std::string box(const std::string& content) {
    return R"(<w:drawing><wp:inline><wp:extent cx="10" cy="20"/><a:graphic><a:graphicData>)"
           R"(<wps:wsp><wps:spPr/><wps:txbx><w:txbxContent>)" +
           content +
           R"(</w:txbxContent></wps:txbx><wps:bodyPr/></wps:wsp>)"
           R"(</a:graphicData></a:graphic></wp:inline></w:drawing>)";
}

// Each block as the text of its runs, enough to see which blocks came.
std::vector<std::string> texts_of(const std::vector<BlockContent>& blocks) {
    // Every block gets an entry, empty for non-paragraphs, so each index matches the block's
    // position.
    std::vector<std::string> texts;
    for (const BlockContent& block : blocks) {
        std::string& text = texts.emplace_back();
        const Paragraph* paragraph = as_paragraph(block);
        if (paragraph == nullptr) continue;
        for (const ParagraphContent& item : paragraph->content)
            if (const auto* run = std::get_if<Run>(&item.value))
                for (const RunContent& part : run->content)
                    if (const auto* t = std::get_if<RunText>(&part)) text += t->text;
    }
    return texts;
}

// Reads blocks with the text-box hook installed. The fixture's context points at services, whose
// read_text_box_body is the service being checked. The context keeps a pointer to this object's
// own services, so a copy would still point at the original.
struct TextBoxReader {
    tdx_test::ContentFixture fixture;
    DrawingServices services;
    explicit TextBoxReader(ParseLimits limits = {}) : fixture(limits) {
        services.read_text_box_body = drawing::text_box_body_reader();
        fixture.context.drawings = &services;
    }
    std::expected<std::vector<BlockContent>, DocxReadError> read(const std::string& body) {
        const auto xml = tdx_test::parse_fragment("w:body", body);
        return read_blocks(fixture.context, xml.root(), 0, RenderedBreaks::Recorded);
    }
};

// Returns the first run of the first paragraph. at() throws on an empty list and std::get throws
// on another kind, which fails the check instead of reading out of range.
const docx_parse::Run& first_run(const std::vector<BlockContent>& blocks) {
    return std::get<docx_parse::Run>(
        std::get<Shared<Paragraph>>(blocks.at(0).value)->content.at(0).value);
}

// The box becomes a RunShape where the drawing stood in the run. The text after the drawing stays
// a separate item of the same run.
TEST(TextBoxService, BoxStandsWhereItsDrawingStood) {
    TextBoxReader reader;
    const auto blocks = reader.read(
        "<w:p><w:r>" +
        box("<w:p/><w:customXml w:element=\"k\"><w:p><w:r><w:t>Datum plane</w:t></w:r></w:p>"
            "</w:customXml>") +
        "<w:t>after</w:t></w:r></w:p>");
    ASSERT_TRUE(blocks) << blocks.error().message();
    const docx_parse::Run& run = first_run(*blocks);
    ASSERT_EQ(run.content.size(), 2u);
    const auto& item = std::get<RunShape>(run.content[0]);
    // The empty paragraph and the paragraph inside w:customXml both come back as blocks, while the
    // wrapper element is not one of them.
    EXPECT_EQ(texts_of(item.shape->textBody->content),
              (std::vector<std::string>{"", "Datum plane"}));
    // The wrapper around the box's second block is kept for a save.
    EXPECT_EQ(item.shape->textBody->wrappers,
              (std::vector<WrapperSpan>{{1, 1, 0, "w:customXml", {{"w:element", "k"}}, "", {}}}));
    // Outside alternatives, the kept source starts at the w:drawing itself.
    EXPECT_TRUE(item.source->view().starts_with("<w:drawing>"));
    EXPECT_EQ(std::get<RunText>(run.content[1]).text, "after");

    // Inside alternatives, the whole alternative content is what is saved.
    const auto alternate = reader.read(
        "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\">" + box("<w:p/>") +
        "</mc:Choice><mc:Fallback><w:pict/></mc:Fallback></mc:AlternateContent></w:r></w:p>");
    ASSERT_TRUE(alternate) << alternate.error().message();
    const auto& kept = std::get<RunShape>(first_run(*alternate).content.at(0));
    EXPECT_TRUE(kept.source->view().starts_with("<mc:AlternateContent"));
    // The kept source also holds the fallback's w:pict.
    EXPECT_NE(kept.source->view().find("<w:pict/>"), std::string_view::npos);
}

// Four boxes nested inside one another go past a nesting depth of 3. The read fails with a message
// naming nestingDepth rather than dropping the deep box, while default limits read the same
// markup.
TEST(TextBoxService, NestingFailuresEndTheRead) {
    ParseLimits shallow;
    shallow.nesting_depth = 3;
    std::string nested = "<w:p><w:r><w:t>deep</w:t></w:r></w:p>";
    // Each pass wraps the previous markup in a new paragraph, run and box. After four passes the
    // innermost paragraph sits under four text boxes.
    for (int i = 0; i < 4; ++i) nested = "<w:p><w:r>" + box(nested) + "</w:r></w:p>";
    TextBoxReader limited(shallow);
    const auto refused = limited.read(nested);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message().find("nestingDepth"), std::string::npos)
        << refused.error().message();
    TextBoxReader roomy;
    EXPECT_TRUE(roomy.read(nested));
}

}  // namespace
