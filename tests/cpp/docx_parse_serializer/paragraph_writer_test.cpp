/*
 * Builds model records by hand, passes them to the serializer's paragraph, inline, hyperlink,
 * content-control and block writers, and compares the exact XML text that comes back, with errors
 * also turned into text by text_of. Most tests set up one SerializerContext of their own.
 * written() makes a fresh context for each paragraph and also checks that the context's queue of
 * pending page-break marks is empty afterwards. The expected strings fix attribute order, which
 * values are dropped when empty, and how numeric ids and whitespace-only text are normalized.
 */
#include <gtest/gtest.h>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/serializer/block.hpp"
#include "docx_parse/serializer/content_control.hpp"
#include "docx_parse/serializer/hyperlink.hpp"
#include "docx_parse/serializer/inline.hpp"
#include "docx_parse/serializer/paragraph.hpp"
#include "docx_parse_serializer/writer_results.hpp"

namespace docx_parse::serializer {
namespace {

using writer_test::text_run;

using writer_test::text_of;

// Wraps write_paragraph with a fresh context. The EXPECT on pending_page_breaks runs for
// successful and failed writes alike, so every test that goes through here also checks that a
// paragraph leaves no page-break mark queued for a later run.
std::string written(const Paragraph& paragraph) {
    SerializerContext context;
    auto text = write_paragraph(paragraph, context);
    EXPECT_TRUE(context.pending_page_breaks.empty());
    return text_of(text);
}

TEST(ParagraphWriter, IdentityAttributes) {
    // Each case gives the paraId and textId fields, the stored extra attributes and the expected
    // start tag; only the text up to the first '>' is compared.
    struct Case {
        std::optional<std::string> para_id, text_id;
        std::vector<RawAttribute> extra;
        std::string start_tag;
    };
    const std::string w14 = "http://schemas.microsoft.com/office/word/2010/wordml";
    // An explicit paraId replaces a stored w14:paraId ("OLD") and the other stored attributes
    // follow it; a stored paraId survives only when the field is unset; when xmlns:w14 is bound
    // elsewhere, a stored prefix bound to the w14 URI (x, whose value has edge spaces) is reused;
    // without one, w14p1 is declared because an attribute already uses w14p0; names with a space,
    // non-ASCII bytes or no text are dropped.
    const Case cases[] = {
        {std::nullopt, std::nullopt, {}, "<w:p>"},
        {"1A2B3C4D", "77777777", {}, "<w:p w14:paraId=\"1A2B3C4D\" w14:textId=\"77777777\">"},
        {"1A2B3C4D",
         std::nullopt,
         {{"w14:paraId", "OLD"}, {"w:rsidR", "00AB"}},
         "<w:p w14:paraId=\"1A2B3C4D\" w:rsidR=\"00AB\">"},
        {std::nullopt, std::nullopt, {{"w14:paraId", "OLD"}}, "<w:p w14:paraId=\"OLD\">"},
        {std::nullopt, "77777777", {}, "<w:p w14:textId=\"77777777\">"},
        {"11111111",
         std::nullopt,
         {{"xmlns:w14", "urn:other"}, {"xmlns:x", " " + w14 + " "}},
         "<w:p x:paraId=\"11111111\" xmlns:w14=\"urn:other\" xmlns:x=\" " +
             std::string("http://schemas.microsoft.com/office/word/2010/wordml") + " \">"},
        {"11111111",
         std::nullopt,
         {{"xmlns:w14", "urn:other"}, {"w14p0:x", "1"}},
         "<w:p xmlns:w14p1=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
         "w14p1:paraId=\"11111111\" xmlns:w14=\"urn:other\" w14p0:x=\"1\">"},
        {std::nullopt, std::nullopt, {{"bad name", "1"}, {"w:\xC3\xA9", "2"}, {"", "3"}}, "<w:p>"},
    };
    for (const Case& c : cases) {
        Paragraph p;
        p.paraId = c.para_id;
        p.textId = c.text_id;
        p.extraAttributes = c.extra;
        std::string text = written(p);
        // Taking the substring up to and including the first '>' isolates the start tag; for
        // "<w:p>" that is the first five characters.
        EXPECT_EQ(text.substr(0, text.find('>') + 1), c.start_tag);
        EXPECT_TRUE(text.ends_with("</w:p>")) << text;
    }
    // A default paragraph has no attributes and no content but is still written with an explicit
    // end tag, not self-closed.
    EXPECT_EQ(written(Paragraph{}), "<w:p></w:p>");
}

TEST(ParagraphWriter, TrackedChangesRangesAndDeletedText) {
    // Tracked-change ids and authors are normalized here: the insertion's id 3.5 is written as "0"
    // while the deletion's 2 stays "2", the whitespace-only author becomes "Unknown", " Ann " is
    // trimmed to "Ann" and the date "  " is dropped. Text inside the deletion uses w:delText, even
    // inside the nested hyperlink; the empty move-from is self-closed, and the range start keeps
    // its empty name.
    Paragraph p;
    TrackedInline insertion{
        docx_parse::TrackedInlineKind::Insertion, {3.5, "   ", std::string("  ")}, {}};
    insertion.content.push_back(InlineNode{text_run("new")});
    TrackedInline deletion{docx_parse::TrackedInlineKind::Deletion,
                           {2, " Ann ", std::string("2024-01-01T00:00:00Z")},
                           {}};
    deletion.content.push_back(InlineNode{text_run("old")});
    Hyperlink link;
    link.anchor = "x";
    link.children.push_back(InlineNode{text_run("linked")});
    deletion.content.push_back(InlineNode{link});
    p.content.push_back(ParagraphContent{insertion});
    p.content.push_back(ParagraphContent{deletion});
    p.content.push_back(ParagraphContent{
        TrackedInline{docx_parse::TrackedInlineKind::MoveFrom, {1, "B", std::nullopt}, {}}});
    p.content.push_back(ParagraphContent{RangeStart{docx_parse::MoveRangeKind::MoveTo, 5, ""}});
    p.content.push_back(ParagraphContent{RangeEnd{docx_parse::MoveRangeKind::MoveTo, 5}});
    EXPECT_EQ(
        written(p),
        "<w:p><w:ins w:id=\"0\" w:author=\"Unknown\"><w:r><w:t>new</w:t></w:r></w:ins>"
        "<w:del w:id=\"2\" w:author=\"Ann\" w:date=\"2024-01-01T00:00:00Z\"><w:r><w:delText>old"
        "</w:delText></w:r><w:hyperlink "
        "w:anchor=\"x\"><w:r><w:t>linked</w:t></w:r></w:hyperlink></w:del>"
        "<w:moveFrom w:id=\"1\" w:author=\"B\"/><w:moveToRangeStart w:id=\"5\" w:name=\"\"/>"
        "<w:moveToRangeEnd w:id=\"5\"/></w:p>");
}

TEST(ParagraphWriter, DeletionRenamesOnlyTextAndInstructionTags) {
    docx_parse::Run run;
    run.content.push_back(RunTab{});
    run.content.push_back(RunText{" a ", std::nullopt});
    run.content.push_back(InstrText{"PAGE"});
    run.content.push_back(RunText{"", std::nullopt});
    Paragraph p;
    // Inside a MoveFrom change, as inside a deletion, text becomes w:delText and instruction text
    // becomes w:delInstrText, while the tab stays w:tab. The " a " text keeps
    // xml:space="preserve", and the empty text is still written as an empty element.
    TrackedInline deletion{docx_parse::TrackedInlineKind::MoveFrom, {1, "A", std::nullopt}, {}};
    deletion.content.push_back(InlineNode{run});
    p.content.push_back(ParagraphContent{deletion});
    EXPECT_EQ(written(p),
              "<w:p><w:moveFrom w:id=\"1\" w:author=\"A\"><w:r><w:tab/><w:delText "
              "xml:space=\"preserve\"> a </w:delText><w:delInstrText>PAGE</w:delInstrText>"
              "<w:delText></w:delText></w:r></w:moveFrom></w:p>");
}

// Bookmarks, fields and content controls inside a tracked change used to be
// dropped by a save.
TEST(ParagraphWriter, NonRunItemsInsideTrackedChangesAreWritten) {
    Paragraph p;
    // The bookmark start, simple field and bookmark end are written in place and in order inside
    // w:del, and the field's own result run also switches to w:delText.
    TrackedInline deletion{docx_parse::TrackedInlineKind::Deletion, {1, "A", std::nullopt}, {}};
    deletion.content.push_back(
        InlineNode{BookmarkStart{7, "mark", std::nullopt, std::nullopt, std::nullopt}});
    SimpleField field;
    field.instruction = "PAGE";
    field.content.push_back(text_run("3"));
    deletion.content.push_back(InlineNode{field});
    deletion.content.push_back(InlineNode{BookmarkEnd{7, std::nullopt}});
    p.content.push_back(ParagraphContent{deletion});
    EXPECT_EQ(written(p),
              "<w:p><w:del w:id=\"1\" w:author=\"A\"><w:bookmarkStart w:id=\"7\" w:name=\"mark\"/>"
              "<w:fldSimple w:instr=\"PAGE\"><w:r><w:delText>3</w:delText></w:r></w:fldSimple>"
              "<w:bookmarkEnd w:id=\"7\"/></w:del></w:p>");
}

TEST(ParagraphWriter, CommentRangeEndGetsOneReferenceRun) {
    const std::string reference =
        "<w:r><w:rPr><w:rStyle w:val=\"CommentReference\"/></w:rPr><w:commentReference "
        "w:id=\"4\"/></w:r>";
    // Only the first w:commentRangeEnd for id 4 is followed by the generated run with the
    // CommentReference style; the second end marker for the same id gets none.
    Paragraph p;
    p.content.push_back(
        ParagraphContent{CommentRange{docx_parse::CommentRangeKind::Start, 4, std::nullopt}});
    p.content.push_back(
        ParagraphContent{CommentRange{docx_parse::CommentRangeKind::End, 4, std::nullopt}});
    p.content.push_back(
        ParagraphContent{CommentRange{docx_parse::CommentRangeKind::End, 4, std::nullopt}});
    EXPECT_EQ(written(p), "<w:p><w:commentRangeStart w:id=\"4\"/><w:commentRangeEnd w:id=\"4\"/>" +
                              reference + "<w:commentRangeEnd w:id=\"4\"/></w:p>");

    // Paragraph q already holds a reference to comment 4 in a run inside a hyperlink, so its end
    // marker gets no generated run. The hyperlink has neither rId nor anchor, so it is written as
    // just its child run.
    docx_parse::Run holder;
    holder.content.push_back(CommentReference{4});
    Paragraph q;
    q.content.push_back(
        ParagraphContent{CommentRange{docx_parse::CommentRangeKind::End, 4, std::nullopt}});
    Hyperlink link;
    link.children.push_back(InlineNode{holder});
    q.content.push_back(ParagraphContent{link});
    EXPECT_EQ(
        written(q),
        "<w:p><w:commentRangeEnd w:id=\"4\"/><w:r><w:commentReference w:id=\"4\"/></w:r></w:p>");
}

TEST(ParagraphWriter, RenderedPageBreakMarksTheFirstRunAndIsPoppedOnFailure) {
    // renderedPageBreakBefore puts w:lastRenderedPageBreak into the first run only; run "b" gets
    // nothing.
    Paragraph p;
    p.renderedPageBreakBefore = true;
    p.content.push_back(ParagraphContent{text_run("a")});
    p.content.push_back(ParagraphContent{text_run("b")});
    EXPECT_EQ(
        written(p),
        "<w:p><w:r><w:lastRenderedPageBreak/><w:t>a</w:t></w:r><w:r><w:t>b</w:t></w:r></w:p>");
    // An empty raw fragment makes the whole paragraph fail. written() still checks that the queued
    // mark was removed, which the test name calls popped.
    p.content.push_back(ParagraphContent{RawInlineXml{"", std::nullopt}});
    EXPECT_EQ(
        written(p),
        "error: canonical encoding failed: replayed fragment must contain exactly one element");
}

TEST(InlineWriter, BookmarksFieldsAndMath) {
    SerializerContext context;
    // The lambda shares one context across every node written below.
    auto write = [&](InlineNode node) { return text_of(write_inline_node(node, context)); };
    // An empty bookmark name is still written as w:name="", and nullopt column fields are left
    // out; the next case writes colFirst 0 and colLast 2 after the name.
    EXPECT_EQ(write(InlineNode{BookmarkStart{1, "", std::nullopt, std::nullopt, std::nullopt}}),
              "<w:bookmarkStart w:id=\"1\" w:name=\"\"/>");
    EXPECT_EQ(write(InlineNode{BookmarkStart{1, "t", 0, 2, std::nullopt}}),
              "<w:bookmarkStart w:id=\"1\" w:name=\"t\" w:colFirst=\"0\" w:colLast=\"2\"/>");
    SimpleField simple;
    simple.instruction = "DATE \\@ \"d\"";
    simple.fldLock = true;
    // Quotes in the instruction are escaped as &quot; while the backslash is kept, and fldLock is
    // written as "true", not "1".
    EXPECT_EQ(write(InlineNode{simple}),
              "<w:fldSimple w:instr=\"DATE \\@ &quot;d&quot;\" w:fldLock=\"true\"></w:fldSimple>");
    // Math with empty markup writes nothing. Markup whose root is neither m:oMath nor m:oMathPara
    // is an error, and a valid block equation is replayed unchanged.
    EXPECT_EQ(write(InlineNode{MathEquation{"inline", "", std::nullopt}}), "");
    EXPECT_EQ(write(InlineNode{MathEquation{"inline", "<m:r/>", std::nullopt}}),
              "error: canonical encoding failed: validated math fragment expected m:oMath or "
              "m:oMathPara, found m:r");
    EXPECT_EQ(write(InlineNode{MathEquation{"block", "<m:oMathPara/>", std::nullopt}}),
              "<m:oMathPara/>");
}

TEST(InlineWriter, ComplexFieldExpandsIntoFieldCharacterRuns) {
    SerializerContext context;
    // The field's bold formatting goes on each generated run (begin, instruction, separate and
    // end), while the result run "7" keeps its own empty formatting; " PAGE " gets
    // xml:space="preserve" because of its edge spaces.
    ComplexField field;
    field.instruction = " PAGE ";
    field.fldLock = true;
    field.formatting = TextFormatting{};
    field.formatting->bold = true;
    field.fieldResult.push_back(text_run("7"));
    const std::string b = "<w:rPr><w:b/></w:rPr>";
    EXPECT_EQ(text_of(write_inline_node(InlineNode{field}, context)),
              "<w:r>" + b + "<w:fldChar w:fldCharType=\"begin\" w:fldLock=\"true\"/></w:r><w:r>" +
                  b + "<w:instrText xml:space=\"preserve\"> PAGE </w:instrText></w:r><w:r>" + b +
                  "<w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>7</w:t></w:r><w:r>" + b +
                  "<w:fldChar w:fldCharType=\"end\"/></w:r>");

    // The first result run's own formatting wins; a structured result with
    // blocks falls back to the result runs.
    field.fieldResult.front().formatting = TextFormatting{};
    // Italic on the first result run then becomes the formatting of all four field-character runs,
    // replacing the field's bold.
    field.fieldResult.front().formatting->italic = true;
    // Once fieldCode has runs, they are written in place of the w:instrText run, with their own
    // formatting rather than the field's.
    field.fieldCode.push_back(text_run("code"));
    // This structured result holds the inline "s" but no blocks, and the expected output still
    // shows the result run "7", not "s".
    field.structuredResult = StructuredFieldContent{
        std::vector<InlineNode>{InlineNode{text_run("s")}}, std::vector<BlockContent>{}};
    const std::string i = "<w:rPr><w:i/></w:rPr>";
    EXPECT_EQ(text_of(write_inline_node(InlineNode{field}, context)),
              "<w:r>" + i +
                  "<w:fldChar w:fldCharType=\"begin\" w:fldLock=\"true\"/></w:r>"
                  "<w:r><w:t>code</w:t></w:r><w:r>" +
                  i + "<w:fldChar w:fldCharType=\"separate\"/></w:r><w:r>" + i +
                  "<w:t>7</w:t></w:r><w:r>" + i + "<w:fldChar w:fldCharType=\"end\"/></w:r>");
}

TEST(HyperlinkWriter, AttributesAndChildren) {
    SerializerContext context;
    auto write = [&](const Hyperlink& h) { return text_of(write_hyperlink(h, context)); };
    Hyperlink bare;
    bare.children.push_back(InlineNode{text_run("x")});
    // With neither rId nor anchor, the w:hyperlink wrapper is left out and only the children are
    // written.
    EXPECT_EQ(write(bare), "<w:r><w:t>x</w:t></w:r>");

    Hyperlink href_only;
    href_only.href = "https://example.com";
    // href is not written as an attribute and the empty rId is omitted, yet the w:hyperlink
    // element is kept; having no children, it gets an explicit end tag.
    href_only.rId = "";
    EXPECT_EQ(write(href_only), "<w:hyperlink></w:hyperlink>");

    Hyperlink full;
    full.rId = "rId5";
    full.anchor = "top";
    // history false is written as "0". The default SimpleField child has no instruction and writes
    // nothing, so only the run and the bookmark end appear.
    full.history = false;
    full.children.push_back(InlineNode{text_run("a")});
    full.children.push_back(InlineNode{SimpleField{}});
    full.children.push_back(InlineNode{BookmarkEnd{2, std::nullopt}});
    EXPECT_EQ(write(full),
              "<w:hyperlink r:id=\"rId5\" w:anchor=\"top\" w:history=\"0\"><w:r><w:t>a</w:t></w:r>"
              "<w:bookmarkEnd w:id=\"2\"/></w:hyperlink>");
}

// A field inside a hyperlink lives only in the structured list, which a
// save used to ignore.
TEST(HyperlinkWriter, StructuredChildrenAreWrittenInOrder) {
    SerializerContext context;
    Hyperlink link;
    link.anchor = "a";
    link.children.push_back(InlineNode{text_run("before")});
    SimpleField field;
    field.instruction = "PAGE";
    field.content.push_back(text_run("2"));
    // structuredChildren replaces children as the source: "before" is written once even though
    // both lists hold it, and the field that only the structured list holds is written after it.
    link.structuredChildren =
        std::vector<InlineNode>{InlineNode{text_run("before")}, InlineNode{field}};
    EXPECT_EQ(
        text_of(write_hyperlink(link, context)),
        "<w:hyperlink w:anchor=\"a\"><w:r><w:t>before</w:t></w:r><w:fldSimple w:instr=\"PAGE\">"
        "<w:r><w:t>2</w:t></w:r></w:fldSimple></w:hyperlink>");
}

TEST(ContentControlWriter, StructuredProperties) {
    struct Case {
        // Each case is a setter applied to a fresh SdtProperties, plus the children expected
        // between <w:sdtPr> and </w:sdtPr>.
        void (*set)(SdtProperties&);
        const char* children;
    };
    // Even with nothing set, an empty w:sdtPr is written; a lock of "unlocked" writes nothing.
    const Case cases[] = {
        {[](SdtProperties&) {}, ""},
        {[](SdtProperties& p) { p.lock = "unlocked"; }, ""},
        {[](SdtProperties& p) {
             p.alias = "A";
             // The empty tag is left out, while the other fields are written in the order alias,
             // id, lock, placeholder (as a w:docPart inside w:placeholder), showingPlcHdr.
             p.tag = "";
             p.id = 12;
             p.lock = "sdtLocked";
             p.placeholder = "DefaultPlaceholder";
             p.showingPlaceholder = true;
         },
         "<w:alias w:val=\"A\"/><w:id w:val=\"12\"/><w:lock w:val=\"sdtLocked\"/><w:placeholder>"
         "<w:docPart w:val=\"DefaultPlaceholder\"/></w:placeholder><w:showingPlcHdr/>"},
        {[](SdtProperties& p) { p.sdtType = "checkbox"; },
         "<w14:checkbox><w14:checked w14:val=\"0\"/><w14:checkedState w14:val=\"2612\" "
         "w14:font=\"MS Gothic\"/><w14:uncheckedState w14:val=\"2610\" w14:font=\"MS Gothic\"/>"
         "</w14:checkbox>"},
        {[](SdtProperties& p) {
             p.sdtType = "dropDownList";
             // The dropdown writes w:lastValue="" and every list item, including the one whose
             // display text and value are empty.
             p.listItems = std::vector<SdtListItem>{{"One", "1"}, {"", ""}};
         },
         "<w:dropDownList w:lastValue=\"\"><w:listItem w:displayText=\"One\" w:value=\"1\"/>"
         "<w:listItem w:displayText=\"\" w:value=\"\"/></w:dropDownList>"},
        {[](SdtProperties& p) { p.sdtType = "comboBox"; }, "<w:comboBox w:lastValue=\"\"/>"},
        {[](SdtProperties& p) {
             p.sdtType = "date";
             p.dateFormat = "d/M/yyyy";
         },
         "<w:date><w:dateFormat w:val=\"d/M/yyyy\"/></w:date>"},
        {[](SdtProperties& p) {
             p.sdtType = "plainText";
             // The plainText type is written as w:text, with multiLine true as "1".
             p.multiLine = true;
         },
         "<w:text w:multiLine=\"1\"/>"},
    };
    for (const Case& c : cases) {
        SdtProperties p;
        c.set(p);
        // The expected text always has the w:sdtPr wrapper, even for the case with nothing set.
        EXPECT_EQ(write_sdt_properties(p), std::string("<w:sdtPr>") + c.children + "</w:sdtPr>");
    }
}

TEST(ContentControlWriter, StoredPropertiesAreReplayedAndEmptyOnesWrittenEmpty) {
    SerializerContext context;
    InlineSdt control;
    // The stored rawPropertiesXml takes the place of every structured field, so the alias
    // "ignored" is not written.
    control.properties->alias = "ignored";
    control.properties->rawPropertiesXml = "<w:sdtPr><w:alias w:val=\"kept\"/></w:sdtPr>";
    // Empty content is self-closed as <w:sdtContent/>.
    EXPECT_EQ(text_of(write_inline_sdt(control, context)),
              "<w:sdt><w:sdtPr><w:alias w:val=\"kept\"/></w:sdtPr><w:sdtContent/></w:sdt>");

    // Stored end-properties markup must have a w:sdtEndPr root; a w:sdtPr root makes the write
    // fail.
    control.properties->rawEndPropertiesXml = "<w:sdtPr/>";
    EXPECT_EQ(text_of(write_inline_sdt(control, context)),
              "error: canonical encoding failed: validated XML fragment expected w:sdtEndPr, found "
              "w:sdtPr");

    // An empty stored markup gives an empty `w:sdtPr` for inline and block
    // controls alike.
    control.properties->rawPropertiesXml = "";
    control.properties->rawEndPropertiesXml.reset();
    control.content.push_back(InlineNode{text_run("v")});
    EXPECT_EQ(
        text_of(write_inline_sdt(control, context)),
        "<w:sdt><w:sdtPr></w:sdtPr><w:sdtContent><w:r><w:t>v</w:t></w:r></w:sdtContent></w:sdt>");
    BlockSdt block;
    block.properties.rawPropertiesXml = "";
    EXPECT_EQ(text_of(write_block_sdt(block, context)),
              "<w:sdt><w:sdtPr></w:sdtPr><w:sdtContent/></w:sdt>");
}

TEST(BlockWriter, BlockControlsAndRawBlocks) {
    SerializerContext context;
    BlockSdt plain;
    // A block control with no properties writes no w:sdtPr at all, unlike the empty stored markup
    // above, and its paragraph goes inside w:sdtContent.
    plain.content.push_back(make_block(Paragraph{}));
    EXPECT_EQ(text_of(write_block(make_block(plain), context)),
              "<w:sdt><w:sdtContent><w:p></w:p></w:sdtContent></w:sdt>");
    BlockSdt tagged;
    // Setting only a tag gives a w:sdtPr that holds just w:tag.
    tagged.properties.tag = "t";
    EXPECT_EQ(text_of(write_block(make_block(tagged), context)),
              "<w:sdt><w:sdtPr><w:tag w:val=\"t\"/></w:sdtPr><w:sdtContent/></w:sdt>");
    EXPECT_EQ(
        text_of(write_block(make_block(RawInlineXml{"<w:customXml/>", std::nullopt}), context)),
        "<w:customXml/>");
    // Unbalanced raw block markup fails; only the first 30 characters, the fixed error prefix, are
    // compared.
    EXPECT_EQ(
        text_of(write_block(make_block(RawInlineXml{"<a>", std::nullopt}), context)).substr(0, 30),
        "error: malformed XML in replay");
}

}  // namespace
}  // namespace docx_parse::serializer
