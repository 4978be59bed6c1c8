/*
 * These tests check how the main document and notes parts are written. Each part starts with an
 * XML declaration and a root carrying a fixed set of namespace declarations. A merged mc:Ignorable
 * list follows, and then the body or notes. Kept root bindings from the source are added when they
 * have valid names, with values escaped, and ignorable tokens are filtered against the declared
 * prefixes. A failure in any block or note fails the whole part. resolve_part_target_opt maps a
 * relationship target to a part path, or gives none.
 */
#include <gtest/gtest.h>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/serializer/main_document.hpp"
#include "docx_parse_serializer/writer_results.hpp"

namespace docx_parse::serializer {
namespace {

// The namespace declarations expected on every written document root, in their exact written
// order.
const std::string REDUCED =
    " xmlns:wpc=\"http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas\""
    " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
    " xmlns:o=\"urn:schemas-microsoft-com:office:office\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\""
    " xmlns:v=\"urn:schemas-microsoft-com:vml\""
    " xmlns:wp14=\"http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing\""
    " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
    " xmlns:w10=\"urn:schemas-microsoft-com:office:word\""
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\""
    " xmlns:w15=\"http://schemas.microsoft.com/office/word/2012/wordml\""
    " xmlns:w16se=\"http://schemas.microsoft.com/office/word/2015/wordml/symex\""
    " xmlns:w16cid=\"http://schemas.microsoft.com/office/word/2016/wordml/cid\""
    " xmlns:w16=\"http://schemas.microsoft.com/office/word/2018/wordml\""
    " xmlns:w16cex=\"http://schemas.microsoft.com/office/word/2018/wordml/cex\""
    " xmlns:w16sdtdh=\"http://schemas.microsoft.com/office/word/2020/wordml/sdtdatahash\""
    " xmlns:wne=\"http://schemas.microsoft.com/office/word/2006/wordml\""
    " xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\""
    " xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"";
// The ignorable prefixes written even when no bindings supply mc:Ignorable.
const std::string DEFAULT_IGNORABLE =
    " mc:Ignorable=\"w14 w15 w16se w16cid w16 w16cex w16sdtdh wp14\"";
const std::string DECLARATION = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";

using writer_test::text_of;

TEST(MainDocumentPart, EmptyBody) {
    SerializerContext context;
    // With no blocks, no final section and no bindings, the body is empty but the full root is
    // still written.
    EXPECT_EQ(text_of(write_main_document_part({}, nullptr, {}, context)),
              DECLARATION + "<w:document" + REDUCED + DEFAULT_IGNORABLE +
                  "><w:body></w:body></w:document>");
}

TEST(MainDocumentPart, BlocksFinalSectionAndRootBindings) {
    SerializerContext context;
    std::vector<BlockContent> blocks = {make_block(Paragraph{}), make_block(Paragraph{})};
    SectionProperties section;
    section.pageWidth = 12240;
    // Expected handling: cx1 is kept, and w:conformance has its value escaped. "bad name" is not a
    // valid attribute name and is dropped. The source mc:Ignorable list is merged into the default
    // one.
    std::vector<RawAttribute> bindings = {{"xmlns:cx1", "urn:cx1"},
                                          {"w:conformance", "a<b"},
                                          {"bad name", "x"},
                                          {"mc:Ignorable", "w14 cx1 zz"}};
    EXPECT_EQ(text_of(write_main_document_part(blocks, &section, bindings, context)),
              DECLARATION + "<w:document" + REDUCED +
                  " xmlns:cx1=\"urn:cx1\" w:conformance=\"a&lt;b\""
                  " mc:Ignorable=\"w14 w15 w16se w16cid w16 w16cex w16sdtdh wp14 cx1\">"
                  "<w:body><w:p></w:p><w:p></w:p><w:sectPr><w:pgSz w:w=\"12240\"/></w:sectPr>"
                  "</w:body></w:document>");

    // An empty raw inline block fails the replay check, and the whole document write returns that
    // error.
    std::vector<BlockContent> broken = {make_block(RawInlineXml{"", std::nullopt})};
    EXPECT_EQ(
        text_of(write_main_document_part(broken, nullptr, {}, context)),
        "error: canonical encoding failed: replayed fragment must contain exactly one element");
}

TEST(MainDocumentPart, IgnorableTokens) {
    struct Case {
        std::vector<RawAttribute> bindings;
        const char* extra;
    };
    // Repeated and undeclared tokens are dropped. In the second case only x survives from the
    // source list, since the bindings declare it. w10 and wne are declared on the root but are not
    // defaults, so they are appended.
    const Case cases[] = {
        {{{"mc:Ignorable", "w14 w14 wp14 undeclared"}}, ""},
        {{{"mc:Ignorable", "w14\xE2\x80\x83w15\tx foo"}, {"xmlns:x", "urn:x"}}, " x"},
        {{{"mc:Ignorable", "w10 wne"}}, " w10 wne"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(build_mc_ignorable(c.bindings),
                  " mc:Ignorable=\"w14 w15 w16se w16cid w16 w16cex w16sdtdh wp14" +
                      std::string(c.extra) + "\"");
}

TEST(NotesPart, NotesFromTheModelAndFromStoredMarkup) {
    SerializerContext context;
    // Three notes are used: a model separator, a model note with kept bindings, and one stored as
    // verbatim markup.
    std::vector<Note> notes(3);
    notes[0].noteType = "separator";
    notes[0].id = -1;
    // A fractional id is written as 2.5, not rounded.
    notes[1].id = 2.5;
    notes[1].content.push_back(make_block(Paragraph{}));
    // The note's own mc:Ignorable "w14" is not repeated on the note, while w:extra is kept.
    notes[1].customRootBindings = {{"mc:Ignorable", "w14"}, {"w:extra", "1"}};
    // Verbatim markup is copied as given, after the footnote name check.
    notes[2].verbatimXml = "<w:footnote w:id=\"3\"/>";
    auto text = text_of(write_notes_part(notes, "footnote", "footnotes", context));
    const std::string body =
        "><w:footnote w:type=\"separator\" w:id=\"-1\"></w:footnote><w:footnote w:id=\"2.5\" "
        "w:extra=\"1\""
        "><w:p></w:p></w:footnote><w:footnote w:id=\"3\"/>"
        "</w:footnotes>";
    EXPECT_TRUE(text.starts_with(DECLARATION + "<w:footnotes xmlns:wpc=")) << text;
    EXPECT_NE(
        text.find(" mc:Ignorable=\"w14 w15 w16se w16cid w16 w16cex w16sdtdh w16sdtfl w16du wp14\"" +
                  body),
        std::string::npos)
        << text;

    notes.resize(1);
    // A stored endnote in a footnotes part fails the name check, so the part is not written.
    notes[0].verbatimXml = "<w:endnote w:id=\"1\"/>";
    EXPECT_EQ(text_of(write_notes_part(notes, "footnote", "footnotes", context)),
              "error: canonical encoding failed: validated XML fragment expected w:footnote, found "
              "w:endnote");
}

// A note that kept its part's declarations repeats only those the notes
// root does not make the same way, so its start tag reads back unchanged
// after a save (a save's root would otherwise be copied onto the note).
TEST(NotesPart, NoteBindingsLeaveOutWhatTheRootDeclares) {
    SerializerContext context;
    std::vector<Note> notes(1);
    notes[0].id = 1;
    // wpi and w16sdtfl match what the notes root declares, so they are left out. wpg names another
    // URI and is kept, and mo is new. In the ignorable list the note keeps the document defaults
    // plus mo.
    notes[0].customRootBindings = {
        {"xmlns:wpi", "http://schemas.microsoft.com/office/word/2010/wordprocessingInk"},
        {"xmlns:w16sdtfl", "http://schemas.microsoft.com/office/word/2024/wordml/sdtformatlock"},
        {"xmlns:wpg", "urn:elsewhere"},
        {"xmlns:mo", "urn:mo"},
        {"mc:Ignorable", "w14 w16sdtfl mo"}};
    auto text = text_of(write_notes_part(notes, "footnote", "footnotes", context));
    const std::string tag =
        "<w:footnote w:id=\"1\" xmlns:wpg=\"urn:elsewhere\" xmlns:mo=\"urn:mo\" "
        "mc:Ignorable=\"w14 w15 w16se w16cid w16 w16cex w16sdtdh wp14 mo\">";
    EXPECT_NE(text.find(tag), std::string::npos) << text;
}

TEST(MainDocumentPart, RelationshipTargetsThatNameNoPart) {
    // A target is resolved against the source part's folder.
    EXPECT_EQ(resolve_part_target_opt("word/document.xml", "header1.xml"), "word/header1.xml");
    // A target that climbs above the package root gives no part.
    EXPECT_EQ(resolve_part_target_opt("word/document.xml", "../../../x.xml"), std::nullopt);
}

}  // namespace
}  // namespace docx_parse::serializer
