// Comment bodies go to the seed as the model's records and are seeded as the
// body is: the same stories, raw blocks and fonts as their JSON form gives,
// and the same export and control listing.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>

#include "docx_edit/editing_doc/whole_document.hpp"
#include "docx_edit/read_entries/control_read.hpp"
#include "docx_edit/read_entries/structured_read.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "docx_parse/package/parsed_document_json.hpp"
#include "seed_comparison.hpp"
#include "support/zip_fixture.hpp"

namespace docx_edit {
namespace comment_bodies {

// Declares, once on the comments root, each prefix the fixture uses, so the drawing, picture and
// text-box elements inside the comment bodies resolve when the part is parsed.
constexpr std::string_view NAMESPACES =
    R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"
    R"( xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing")"
    R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
    R"( xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture")"
    R"( xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape")";

// An empty properties string leaves out w:rPr entirely, so text_run("", "x") yields a bare run
// holding only its text.
std::string text_run(std::string_view properties, std::string_view text) {
    return "<w:r>" +
           (properties.empty() ? "" : "<w:rPr>" + std::string(properties) + "</w:rPr>") +
           "<w:t>" + std::string(text) + "</w:t></w:r>";
}

std::string paragraph(std::string_view content) {
    return "<w:p>" + std::string(content) + "</w:p>";
}

// The same wrapper serves as a block control around a paragraph or as an inline control around a
// run, depending on the content passed in. Every control built here carries id 7, so the controls
// in the fixture differ only by alias.
std::string control(std::string_view alias, std::string_view content) {
    return R"(<w:sdt><w:sdtPr><w:alias w:val=")" + std::string(alias) +
           R"("/><w:id w:val="7"/></w:sdtPr><w:sdtContent>)" + std::string(content) +
           "</w:sdtContent></w:sdt>";
}

// The blip refers to rId9, which only word/_rels/comments.xml.rels defines. The picture therefore
// resolves only because it sits in a comment body.
const std::string PICTURE =
    R"(<w:r><w:drawing><wp:inline><wp:extent cx="914400" cy="457200"/>)"
    R"(<wp:docPr id="1" name="Picture 1"/><a:graphic>)"
    R"(<a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture">)"
    R"(<pic:pic><pic:nvPicPr><pic:cNvPr id="1" name="p.png"/><pic:cNvPicPr/></pic:nvPicPr>)"
    R"(<pic:blipFill><a:blip r:embed="rId9"/></pic:blipFill><pic:spPr/></pic:pic>)"
    R"(</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>)";

// A text box whose content holds an inline control: a control only the
// JSON form of a drawing shows.
const std::string TEXT_BOX =
    R"(<w:r><w:drawing><wp:anchor><wp:extent cx="100" cy="200"/><wp:docPr id="2" name="Box"/>)"
    R"(<a:graphic><a:graphicData><wps:wsp><wps:spPr/><wps:txbx><w:txbxContent>)" +
    paragraph(control("boxed", text_run("", "in box"))) +
    R"(</w:txbxContent></wps:txbx><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic>)"
    R"(</wp:anchor></w:drawing></w:r>)";

// Builds one row of two 2000-wide cells. The first cell holds a paragraph set in Optima, and the
// second holds a block control aliased "in cell". The export and listing tests search for that
// alias.
std::string table() {
    const auto cell = [](std::string_view blocks) {
        return R"(<w:tc><w:tcPr><w:tcW w:w="2000" w:type="dxa"/></w:tcPr>)" + std::string(blocks) +
               "</w:tc>";
    };
    return R"(<w:tbl><w:tblPr><w:tblW w:w="4000" w:type="dxa"/></w:tblPr><w:tblGrid>)"
           R"(<w:gridCol w:w="2000"/><w:gridCol w:w="2000"/></w:tblGrid><w:tr>)" +
           cell(paragraph(text_run(R"(<w:rFonts w:ascii="Optima"/>)", "cell"))) +
           cell(control("in cell", paragraph(text_run("", "held")))) + "</w:tr></w:tbl>";
}

// The comment's XML id is the number passed in, so the body paragraphs' range ids 1 to 6 match
// comments 1 to 6.
std::string comment(int id, std::string_view blocks) {
    return R"(<w:comment w:id=")" + std::to_string(id) + R"(" w:author="A" w:initials="A">)" +
           std::string(blocks) + "</w:comment>";
}

// Six bodies, read in this order as comments[0] to comments[5]. Comment 1 holds an italic
// paragraph, a table and an empty paragraph (three blocks). Comment 2 holds a picture and a text
// box. Comment 3 holds a Garamond block control and an inline control. Comment 4 wraps a paragraph
// in bookmark markup. Comment 5 holds two plain paragraphs, and comment 6 is empty.
const std::string COMMENTS =
    "<w:comments" + std::string(NAMESPACES) + ">" +
    comment(1, paragraph(text_run("<w:i/>", "a table:")) + table() + "<w:p/>") +
    comment(2, paragraph(text_run("", "a picture ") + PICTURE) + paragraph(TEXT_BOX)) +
    comment(3, control("block", paragraph(text_run(R"(<w:rFonts w:ascii="Garamond"/>)", "x"))) +
                   paragraph(text_run("", "a ") + control("inline", text_run("<w:b/>", "y")))) +
    comment(4, R"(<w:bookmarkStart w:id="1" w:name="kept"/>)" +
                   paragraph(text_run("", "after kept markup")) + R"(<w:bookmarkEnd w:id="1"/>)") +
    comment(5, paragraph(text_run("", "paragraphs only")) + paragraph(text_run("", "two"))) +
    comment(6, "") + "</w:comments>";

// The Type URI is the shared relationships prefix followed by kind, so "comments" and "image"
// select the comments part and the picture.
std::string relationship(std::string_view id, std::string_view kind, std::string_view target) {
    return R"(<Relationship Id=")" + std::string(id) + R"(" Target=")" + std::string(target) +
           R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/)" +
           std::string(kind) + R"("/>)";
}

// The body holds one paragraph per comment, each anchoring its range start and end around "text
// N". The media entry only has to exist as a part and is never read as an image here.
std::string document_bytes() {
    std::string body;
    for (int id = 1; id <= 6; ++id)
        body += paragraph(R"(<w:commentRangeStart w:id=")" + std::to_string(id) + R"("/>)" +
                          text_run("", "text " + std::to_string(id)) +
                          R"(<w:commentRangeEnd w:id=")" + std::to_string(id) + R"("/>)");
    const std::string rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    return tdx_test::make_docx({
        {"word/document.xml", tdx_test::document_xml(body)},
        {"word/_rels/document.xml.rels",
         rels + relationship("rId8", "comments", "comments.xml") + "</Relationships>"},
        {"word/comments.xml", COMMENTS},
        {"word/_rels/comments.xml.rels",
         rels + relationship("rId9", "image", "media/p.png") + "</Relationships>"},
        {"word/media/p.png", "not a picture"},
    });
}

// Reports a parse failure with EXPECT, not ASSERT, because gtest's ASSERT macros need a void
// function. The empty ParsedDocument it then returns makes the caller's size assertion fail.
docx_parse::ParsedDocument read_fixture() {
    const std::string bytes = document_bytes();
    auto document = docx_parse::read_package(std::string_view(bytes), {}, {});
    EXPECT_TRUE(document) << (document ? "" : document.error().message());
    return document ? std::move(*document) : docx_parse::ParsedDocument{};
}

// The envelope with every story, comments included, inside its JSON tree.
seed::SeedEnvelope tree_envelope(const docx_parse::ParsedDocument& document) {
    // Resetting both block-record members leaves readers only the JSON value. That value is
    // rebuilt from a copy with its media cleared, so the caller's document is left unchanged.
    seed::SeedEnvelope envelope = seed_envelope_of(document);
    envelope.body_blocks.reset();
    envelope.story_blocks.reset();
    docx_parse::ParsedDocument without_media = document;
    without_media.media.clear();
    envelope.value = docx_parse::seed_envelope_value(without_media);
    return envelope;
}

// Checks that seeding from the model's records matches seeding from the JSON form: for the fixture
// as read, after a comment loses its block list, and after a comment's id becomes unreadable.
TEST(CommentBodies, SeedFromRecordsAsFromTheirJsonForm) {
    docx_parse::ParsedDocument document = read_fixture();
    // A parse that drops or adds a comment stops the test here, before any index into the list
    // below.
    ASSERT_TRUE(document.document.comments && document.document.comments->size() == 6);
    seed_test::expect_same_seeding(document, "comments");

    // A comment known by its paragraphs only seeds them, both ways.
    docx_parse::Comment& paragraphs_only = (*document.document.comments)[4];
    // Index 4 is comment 5. With blockContent cleared, only its two content paragraphs remain to
    // be seeded.
    ASSERT_EQ(paragraphs_only.content.size(), 2u);
    paragraphs_only.blockContent.clear();
    seed_test::expect_same_seeding(document, "comment of paragraphs only");

    auto seeded = seed::seed_envelope(seed_envelope_of(document), nullptr);
    ASSERT_TRUE(seeded);
    const auto& comments = seeded->package.comments;
    ASSERT_EQ(comments.size(), 6u);
    // Comment 1 seeds three records: the italic paragraph, the table and the trailing empty
    // paragraph.
    EXPECT_EQ(comments[0].blocks.records.size(), 3u);
    EXPECT_EQ(comments[4].blocks.records.size(), 2u);
    // Comment 6 was written with no blocks at all, so its seeded body is empty.
    EXPECT_TRUE(comments[5].blocks.empty());
    for (const seed::SeedComment& comment : comments)
        EXPECT_TRUE(comment.blocks.values.empty()) << comment.id;
    // Unseeded without a source index, the bodies still name their fonts.
    EXPECT_TRUE(seeded->known_fonts.contains("Optima"));
    // Optima appears only in comment 1's table cell and Garamond only in comment 3's block
    // control. Finding both shows that fonts nested in tables and controls are collected.
    EXPECT_TRUE(seeded->known_fonts.contains("Garamond"));

    // A comment whose id does not read is left out, its fonts still named.
    (*document.document.comments)[2].id = std::numeric_limits<double>::quiet_NaN();
    // Index 2 is comment 3, now with a NaN id. Five comments remain, and Garamond, used only in
    // that comment, is still listed.
    auto without_third = seed::seed_envelope(seed_envelope_of(document), nullptr);
    ASSERT_TRUE(without_third);
    EXPECT_EQ(without_third->package.comments.size(), 5u);
    EXPECT_TRUE(without_third->known_fonts.contains("Garamond"));
    seed_test::expect_same_seeding(document, "comment without a usable id");
}

// Compares the structured export and the content-control listing built from records with those
// built from the JSON tree, and checks that both reach text inside comment bodies.
TEST(CommentBodies, ExportAndControlListingAsFromTheirJsonForm) {
    const std::string bytes = document_bytes();
    auto document = docx_parse::read_package(std::string_view(bytes), {}, {});
    ASSERT_TRUE(document);
    // The fixture holds no tracked changes, but each revision view must still give identical
    // output from both sources.
    for (const RevisionView view : {RevisionView::Accepted, RevisionView::Markup}) {
        ExportOptions options;
        options.stories = {StoryCategory::Body, StoryCategory::Comments};
        options.revision_view = view;
        options.include_formatting = true;
        auto from_records =
            read_structured_export(seed_envelope_of(*document), document->packageEntries, options);
        auto from_tree =
            read_structured_export(tree_envelope(*document), document->packageEntries, options);
        ASSERT_TRUE(from_records && from_tree);
        const std::string text = from_records->to_json();
        EXPECT_EQ(text, from_tree->to_json());
        EXPECT_NE(text.find("in cell"), std::string::npos) << text;
        // This text follows a bookmarkStart in comment 4, so finding it shows that leading markup
        // does not hide the rest of the body.
        EXPECT_NE(text.find("after kept markup"), std::string::npos) << text;
    }

    ControlReadOptions options;
    // The limit is well above the four controls in the comments ("in cell", "boxed", "block",
    // "inline"), so no listing is cut short.
    options.max_controls = 100;
    auto controls_from_records = read_content_controls(
        seed_envelope_of(*document), document->packageEntries, options, std::nullopt);
    auto controls_from_tree = read_content_controls(
        tree_envelope(*document), document->packageEntries, options, std::nullopt);
    ASSERT_TRUE(controls_from_records && controls_from_tree);
    const std::string listed = controls_from_records->to_json();
    EXPECT_EQ(listed, controls_from_tree->to_json());
    EXPECT_NE(listed.find("in cell"), std::string::npos) << listed;

    // Read against a package without its comments part, the bodies holding
    // controls (in a cell, in a text box, at the top and inline) are named.
    std::vector<docx_parse::PackageEntry> without_comments;
    // Copies every entry except the comments part, so the controls in comment bodies have no
    // source part to be located in.
    for (const docx_parse::PackageEntry& entry : document->packageEntries)
        if (entry.name != "word/comments.xml") without_comments.push_back(entry);
    auto unlocated_from_records =
        read_content_controls(seed_envelope_of(*document), without_comments, options, std::nullopt);
    auto unlocated_from_tree =
        read_content_controls(tree_envelope(*document), without_comments, options, std::nullopt);
    ASSERT_TRUE(unlocated_from_records && unlocated_from_tree);
    const std::string unlocated = unlocated_from_records->to_json();
    EXPECT_EQ(unlocated, unlocated_from_tree->to_json());
    // Comments 1, 2 and 3 are the bodies holding controls (in a cell, in a text box, and at block
    // and inline level), which gives the count of 3 in the listing's text.
    EXPECT_NE(unlocated.find("3 raw XML blocks or comment bodies"), std::string::npos) << unlocated;
}

}  // namespace comment_bodies
}  // namespace docx_edit
