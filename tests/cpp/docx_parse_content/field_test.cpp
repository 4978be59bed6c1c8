/*
 * Tests how inline reading assembles Word fields. Complex fields built from begin, separate and
 * end field characters are checked for their instruction, type, result runs, structured items and
 * tree. The tests also cover nesting, depth limits, unclosed fields, stray characters and fields
 * spanning paragraphs. Simple fields are checked for their attributes and content. Fields inside
 * tracked changes must stay within the change and survive a JSON round trip. Most cases build the
 * paragraph XML from the small string helpers and read it through a fresh fixture.
 */
#include <gtest/gtest.h>

#include "docx_parse/content/block_reader.hpp"
#include "docx_parse/content/field_assembler.hpp"
#include "docx_parse/content/inline_reader.hpp"
#include "docx_parse/model_json/model_nesting.hpp"
#include "docx_parse/model_json/paragraph_json.hpp"
#include "docx_parse_content/content_fixture.hpp"

namespace docx_parse {
namespace {

using tdx_test::ContentFixture;
using tdx_test::parse_fragment;

// Wraps the fragment in a w:p element and reads its inline content at depth zero with a fresh
// fixture, so every call starts with untouched default limits and error messages name
// word/document.xml.
std::expected<ParagraphContentList, DocxReadError> try_read_field_content(std::string_view inner) {
    ContentFixture fixture;
    auto xml = parse_fragment("w:p", inner);
    return read_inline_content(xml.root(), fixture.context, 0, RunTextMode::Normal);
}

// On error it records a failure and returns an empty list, so the caller's size assertions fail
// instead of dereferencing a missing value.
ParagraphContentList read_field_content(std::string_view inner) {
    auto content = try_read_field_content(inner);
    EXPECT_TRUE(content) << (content ? "" : content.error().message());
    return content ? std::move(*content) : ParagraphContentList{};
}

template <class T>
const T& field_item(const ParagraphContentList& content, std::size_t i) {
    return platform::get_unboxed<T>(content.at(i).value);
}

// Only text items count; field characters, instruction text and any other run items add nothing,
// so a run holding a lone field character yields an empty string.
std::string run_text(const Run& run) {
    std::string text;
    for (const RunContent& part : run.content)
        if (const auto* t = std::get_if<RunText>(&part)) text += t->text;
    return text;
}

// Puts any attributes inside the begin character; with none, the element keeps just a trailing
// space before the slash.
std::string begin(std::string_view attributes = "") {
    return "<w:r><w:fldChar w:fldCharType=\"begin\" " + std::string(attributes) + "/></w:r>";
}
const std::string SEPARATE = R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r>)";
const std::string END = R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)";
std::string text_run(std::string_view text) {
    return "<w:r><w:t>" + std::string(text) + "</w:t></w:r>";
}

TEST(ComplexFields, PageFieldFromFiveRuns) {
    auto content = read_field_content(
        begin(R"(w:dirty="true")") +
        R"(<w:r><w:rPr><w:b/></w:rPr><w:instrText xml:space="preserve"> PAGE \* MERGEFORMAT </w:instrText></w:r>)" +
        SEPARATE + text_run("3") + END);
    // Begin, code, separate, result and end runs all fold into a single field item.
    ASSERT_EQ(content.size(), 1u);
    const auto& field = field_item<ComplexField>(content, 0);
    // The instruction is kept without its surrounding spaces, and its first word becomes the type.
    EXPECT_EQ(field.instruction, R"(PAGE \* MERGEFORMAT)");
    EXPECT_EQ(field.fieldType, "PAGE");
    EXPECT_EQ(field.dirty, true);
    EXPECT_EQ(field.fldLock, std::nullopt);
    ASSERT_EQ(field.fieldCode.size(), 1u);
    ASSERT_EQ(field.fieldResult.size(), 1u);
    EXPECT_EQ(run_text(field.fieldResult[0]), "3");
    EXPECT_EQ(field.formatting->bold, true);  // the first run of the field that has any
    ASSERT_TRUE(field.structuredCode && field.structuredResult && field.fieldTree);
    EXPECT_EQ(field.structuredCode->inline_->size(), 1u);
    EXPECT_EQ(field.structuredResult->inline_->size(), 1u);
    // The tree shows the result and, with no nested field, has no children.
    EXPECT_EQ(field.fieldTree->displayMode, "result");
    EXPECT_EQ(field.fieldTree->version, 1);
    EXPECT_EQ(field.fieldTree->children, std::nullopt);
    // With no w:ffData in the begin character, form data stays unset.
    EXPECT_EQ(field.formData, std::nullopt);
}

TEST(ComplexFields, FormFieldDataOfTheBeginCharacterIsKept) {
    auto content =
        read_field_content(R"(<w:r><w:fldChar w:fldCharType="begin"><w:ffData><w:name w:val="Box"/>
        <w:checkBox><w:checked/></w:checkBox></w:ffData></w:fldChar></w:r>
        <w:r><w:instrText>FORMCHECKBOX</w:instrText></w:r>)" +
                           END);
    // The form data sits inside the begin character itself, and no separate character follows the
    // code.
    const auto& field = field_item<ComplexField>(content, 0);
    EXPECT_EQ(field.fieldType, "FORMCHECKBOX");
    ASSERT_TRUE(field.formData);
    EXPECT_EQ(field.formData->name, "Box");
}

TEST(ComplexFields, TypeFromInstruction) {
    struct Case {
        std::string_view instruction;
        std::string_view type;
    };
    // The type is the first word of the instruction, upper-cased, after leading spaces, a leading
    // backslash or a leading non-breaking space (UTF-8 C2 A0). A word ending at a quote still
    // counts. A word glued to digits or holding a non-ASCII letter gives UNKNOWN, as do an
    // instruction starting with '=' and an empty one.
    const Case cases[] = {
        {"  mergefield Name", "MERGEFIELD"},
        {"=1+2", "UNKNOWN"},
        {"", "UNKNOWN"},
        {"\\PAGE", "PAGE"},
        {"SEQ1", "UNKNOWN"},
        {"seq Figure", "SEQ"},
        {"\xC2\xA0"
         "TOC \\o",
         "TOC"},
        {"Pagé", "UNKNOWN"},
        {"HYPERLINK\"x\"", "HYPERLINK"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(field_type_from_instruction(c.instruction), c.type) << c.instruction;
}

// A run holding field characters keeps what else it holds, where it stands.
TEST(ComplexFields, RunsHoldingFieldCharactersKeepTheirOtherItems) {
    // Here all the field characters, the instruction and the result share one run.
    auto whole =
        read_field_content(R"(<w:r><w:fldChar w:fldCharType="begin"/><w:instrText>PAGE</w:instrText>
        <w:fldChar w:fldCharType="separate"/><w:t>3</w:t><w:fldChar w:fldCharType="end"/></w:r>)");
    ASSERT_EQ(whole.size(), 1u);
    const auto& field = field_item<ComplexField>(whole, 0);
    EXPECT_EQ(field.fieldType, "PAGE");
    ASSERT_EQ(field.fieldResult.size(), 1u);
    EXPECT_EQ(run_text(field.fieldResult[0]), "3");
    EXPECT_EQ(field.fieldResult[0].content.size(), 1u);  // the characters are not kept

    auto around = read_field_content(
        R"(<w:r><w:t>a</w:t><w:fldChar w:fldCharType="begin"/>
        <w:instrText>REF x</w:instrText></w:r>)" +
        SEPARATE + R"(<w:r><w:t>b</w:t><w:fldChar w:fldCharType="end"/><w:t>c</w:t></w:r>)");
    // The text around the field characters splits off into ordinary runs before and after the
    // field item.
    ASSERT_EQ(around.size(), 3u);
    EXPECT_EQ(run_text(field_item<docx_parse::Run>(around, 0)), "a");
    EXPECT_EQ(run_text(field_item<ComplexField>(around, 1).fieldResult.at(0)), "b");
    EXPECT_EQ(run_text(field_item<docx_parse::Run>(around, 2)), "c");
}

// The save writes a result from its items: each result run must be an
// item too, text and all, however the runs split around field characters.
TEST(ComplexFields, ResultItemsHoldTheResultRuns) {
    // The three cases are: result text in two runs; result and end split across runs that also
    // hold field characters; and a 4 standing after a nested field whose own result is 3.
    const std::string cases[] = {
        begin() + R"(<w:r><w:instrText>PAGE</w:instrText></w:r>)" + SEPARATE + text_run("3") +
            text_run("4") + END,
        R"(<w:r><w:fldChar w:fldCharType="begin"/><w:instrText>PAGE</w:instrText>
            <w:fldChar w:fldCharType="separate"/><w:t>3</w:t></w:r><w:r><w:t>4</w:t>
            <w:fldChar w:fldCharType="end"/></w:r>)",
        begin() + SEPARATE + begin() + SEPARATE + text_run("3") + END + text_run("4") + END,
    };
    for (const std::string& xml : cases) {
        auto content = read_field_content(xml);
        ASSERT_EQ(content.size(), 1u) << xml;
        const auto& field = field_item<ComplexField>(content, 0);
        ASSERT_TRUE(field.structuredResult) << xml;
        std::string item_text;
        // A nested field is one item, so its text is counted through its result runs.
        for (const InlineNode& node : *field.structuredResult->inline_) {
            if (const auto* run = std::get_if<docx_parse::Run>(&node.value))
                item_text += run_text(*run);
            else if (const auto* inner = platform::get_if_unboxed<ComplexField>(&node.value))
                for (const auto& run : inner->fieldResult) item_text += run_text(run);
        }
        // Every case must give 34; a result run missing from the items would drop a digit.
        EXPECT_EQ(item_text, "34") << xml;
    }
}

TEST(ComplexFields, NestingAndTheDepthLimit) {
    auto nested =
        read_field_content(begin() + R"(<w:r><w:instrText>IF</w:instrText></w:r>)" + SEPARATE +
                           begin() + R"(<w:r><w:instrText>PAGE</w:instrText></w:r>)" + SEPARATE +
                           text_run("2") + END + text_run("x") + END);
    ASSERT_EQ(nested.size(), 1u);
    const auto& outer = field_item<ComplexField>(nested, 0);
    EXPECT_EQ(outer.fieldType, "IF");
    // The outer result holds only its own run; the nested field's 2 lives in the nested item.
    ASSERT_EQ(outer.fieldResult.size(), 1u);
    EXPECT_EQ(run_text(outer.fieldResult[0]), "x");
    const auto& items = *outer.structuredResult->inline_;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(platform::get_unboxed<ComplexField>(items[0].value).fieldType, "PAGE");
    ASSERT_TRUE(outer.fieldTree->children);
    EXPECT_EQ(outer.fieldTree->children->size(), 1u);

    std::string deep;
    // Thirty-two unclosed begins stay within the default field depth; a thirty-third is refused
    // with a resource-limit error naming the part.
    for (int i = 0; i < 32; ++i) deep += begin();
    EXPECT_TRUE(try_read_field_content(deep));
    auto failed = try_read_field_content(deep + begin());
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), "resource limit fieldDepth exceeded in word/document.xml");
}

TEST(ComplexFields, OpenFieldsAndStrayCharacters) {
    auto open = read_field_content(R"(<w:bookmarkStart w:id="1" w:name="b"/>)" + begin() +
                                   R"(<w:r><w:instrText>REF b</w:instrText></w:r>)" + SEPARATE +
                                   R"(<w:bookmarkStart w:id="2" w:name="in"/>)" + text_run("ab") +
                                   R"(<w:commentRangeStart w:id="5"/>)");
    // The bookmark before the begin stays outside. With no end, the field takes everything up to
    // the end of the paragraph.
    ASSERT_EQ(open.size(), 2u);
    const auto& field = field_item<ComplexField>(open, 1);
    // The bookmark, the run and the comment's marker, kept as written where
    // it stood.
    ASSERT_EQ(field.structuredResult->inline_->size(), 3u);
    // Markup the reader does not model, such as the comment range start, is kept as written XML.
    EXPECT_EQ(std::get<RawInlineXml>(field.structuredResult->inline_->at(2).value).xml,
              R"(<w:commentRangeStart w:id="5"/>)");
    // Only the ab run counts as a result run; the bookmark and the raw markup are items alone.
    EXPECT_EQ(field.fieldResult.size(), 1u);

    // An end, a text run and a separate with no begin each stay an ordinary run, giving three
    // items.
    auto stray = read_field_content(END + text_run("t") + SEPARATE);
    ASSERT_EQ(stray.size(), 3u);
    EXPECT_EQ(field_item<docx_parse::Run>(stray, 0).content.size(), 1u);  // left as written
}

TEST(ComplexFields, FieldSpanningParagraphsJoinsTheirBlocks) {
    ContentFixture fixture;
    auto xml = parse_fragment("w:body", "<w:p>" + begin() +
                                            "<w:r><w:instrText>TOC</w:instrText></w:r></w:p>"
                                            "<w:p>" +
                                            SEPARATE + text_run("entry") +
                                            "</w:p>"
                                            "<w:p>" +
                                            text_run("more") + END + "</w:p>");
    // Reading at block level lets a field begun in one paragraph gather the following paragraphs
    // into its result.
    auto blocks = read_blocks(fixture.context, xml.root(), 0, RenderedBreaks::Recorded);
    ASSERT_TRUE(blocks) << blocks.error().message();
    // The three paragraphs stay in the body. The field sits in the first one and holds two result
    // blocks and no inline result, since its first paragraph holds no result text.
    ASSERT_EQ(blocks->size(), 3u);
    const auto& field =
        platform::get_unboxed<ComplexField>(as_paragraph(blocks->at(0))->content.at(0).value);
    EXPECT_EQ(field.fieldType, "TOC");
    ASSERT_TRUE(field.structuredResult && field.structuredResult->blocks);
    EXPECT_EQ(field.structuredResult->blocks->size(), 2u);
    EXPECT_EQ(field.structuredResult->inline_->size(), 0u);
    EXPECT_EQ(field.fieldTree->result->blocks->size(), 2u);
    // Code that sits wholly in the first paragraph leaves the code with no blocks.
    EXPECT_EQ(field.structuredCode->blocks, std::nullopt);
    // The end stays in the paragraph it stood in, after the text before it;
    // the field itself holds no end, so a save writes it there once.
    const auto& last = as_paragraph(blocks->at(2))->content;
    // The last paragraph keeps the run holding more and the run holding the end character.
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(run_text(std::get<docx_parse::Run>(last[0].value)), "more");
    ASSERT_TRUE(field.characterRuns);
    EXPECT_TRUE(field.characterRuns->begin);
    EXPECT_FALSE(field.characterRuns->end);
}

TEST(SimpleFields, AttributesAndContent) {
    auto content = read_field_content(R"(<w:fldSimple w:instr=" DATE " w:fldLock="on" w:dirty="1">
        <w:r><w:t>today</w:t></w:r><w:bookmarkStart w:id="1" w:name="b"/></w:fldSimple>
        <w:fldSimple><w:bookmarkStart w:id="2"/><w:bookmarkEnd w:id="2"/></w:fldSimple>)");
    ASSERT_EQ(content.size(), 2u);
    const auto& field = field_item<SimpleField>(content, 0);
    // The instruction is kept exactly, spaces included, while the type comes from its trimmed
    // first word; dirty accepts 1 as true.
    EXPECT_EQ(field.instruction, " DATE ");
    EXPECT_EQ(field.fieldType, "DATE");
    EXPECT_EQ(field.fldLock, std::nullopt);
    EXPECT_EQ(field.dirty, true);
    ASSERT_EQ(field.content.size(), 1u);
    EXPECT_EQ(field.structuredResult->inline_->size(), 1u);
    EXPECT_EQ(field.fieldTree->result->inline_->size(), 1u);
    EXPECT_EQ(field.fieldTree->displayMode, std::nullopt);
    // A field with no instruction and only bookmark markers gets the UNKNOWN type, no result runs,
    // and neither a structured result nor a tree.
    const auto& bare = field_item<SimpleField>(content, 1);
    EXPECT_EQ(bare.instruction, "");
    EXPECT_EQ(bare.fieldType, "UNKNOWN");
    EXPECT_TRUE(bare.content.empty());
    EXPECT_EQ(bare.structuredResult, std::nullopt);
    EXPECT_EQ(bare.fieldTree, std::nullopt);
}

// A save writes the main part from the model: a change inside a field's
// result must be somewhere in it.
TEST(SimpleFields, TrackedChangesInsideAreKept) {
    auto content = read_field_content(R"(<w:fldSimple w:instr="PAGE"><w:ins w:id="4" w:author="A">
        <w:r><w:t>7</w:t></w:r></w:ins></w:fldSimple>)");
    const auto& field = field_item<SimpleField>(content, 0);
    ASSERT_TRUE(field.structuredResult);
    // The insertion is not unwrapped into runs but kept as its raw XML, first among the result
    // items.
    const auto& raw = std::get<RawInlineXml>(field.structuredResult->inline_->at(0).value);
    EXPECT_NE(raw.xml.find("<w:t>7</w:t>"), std::string::npos);
}

TEST(SimpleFields, ChildrenOfAnOpenComplexFieldGoIntoIt) {
    auto content = read_field_content(
        begin() + R"(<w:r><w:instrText>IF</w:instrText></w:r>)" + SEPARATE +
        R"(<w:fldSimple w:instr="PAGE"><w:r><w:t>9</w:t></w:r></w:fldSimple>)" + END);
    ASSERT_EQ(content.size(), 1u);
    const auto& field = field_item<ComplexField>(content, 0);
    // The simple field's run counts as the complex field's result, and the simple field stays a
    // result item of its own.
    ASSERT_EQ(field.fieldResult.size(), 1u);
    EXPECT_EQ(run_text(field.fieldResult[0]), "9");
    EXPECT_TRUE(platform::holds_unboxed<SimpleField>(field.structuredResult->inline_->at(0).value));
}

// A field inserted, deleted or moved with change tracking on is a field of
// the change's content, its result runs with it; deleted text reads as
// text, and the model's JSON form carries the field back.
TEST(FieldsInTrackedChanges, AComplexFieldStaysInTheChange) {
    struct Case {
        const char* wrapper;
        TrackedInlineKind kind;
        const char* instr;
        const char* text;
    };
    // Insertions and moves-to use instrText and t; deletions and moves-from use delInstrText and
    // delText.
    for (const Case& c :
         {Case{"ins", TrackedInlineKind::Insertion, "instrText", "t"},
          Case{"moveTo", TrackedInlineKind::MoveTo, "instrText", "t"},
          Case{"del", TrackedInlineKind::Deletion, "delInstrText", "delText"},
          Case{"moveFrom", TrackedInlineKind::MoveFrom, "delInstrText", "delText"}}) {
        SCOPED_TRACE(c.wrapper);
        // Builds the prefixed tag name, for example w:ins, which is used for both the start tag
        // and the end tag.
        const std::string wrapper = std::string("w:") + c.wrapper;
        auto content = read_field_content(
            text_run("Sessions: ") + "<" + wrapper + R"( w:id="1" w:author="A">)" + begin() +
            "<w:r><w:" + c.instr + R"(> HYPERLINK "https://example.com/boot" </w:)" + c.instr +
            "></w:r>" + SEPARATE + "<w:r><w:rPr><w:u w:val=\"single\"/></w:rPr><w:" + c.text +
            ">Boot Camp Session</w:" + c.text + "></w:r>" + END + "</" + wrapper + ">");
        // The leading text run stays outside, and the change holds the whole field as its one
        // item.
        ASSERT_EQ(content.size(), 2u);
        const auto& change = field_item<TrackedInline>(content, 1);
        EXPECT_EQ(change.type, c.kind);
        ASSERT_EQ(change.content.size(), 1u);
        const auto& field = platform::get_unboxed<ComplexField>(change.content[0].value);
        EXPECT_EQ(field.fieldType, "HYPERLINK");
        // The instruction loses its outer spaces but keeps its quoted target.
        EXPECT_EQ(field.instruction, R"(HYPERLINK "https://example.com/boot")");
        ASSERT_EQ(field.fieldResult.size(), 1u);
        EXPECT_EQ(run_text(field.fieldResult[0]), "Boot Camp Session");

        // The round trip reads back under the nesting limit that default limits give, and the
        // result must compare equal to what was read.
        const std::size_t limit = model_json_nesting_limit(ParseLimits{});
        const auto tree = platform::json::to_value(content[1], PARAGRAPH_CONTENT);
        auto back = platform::json::read_value(tree, PARAGRAPH_CONTENT, limit);
        ASSERT_TRUE(back) << back.error().message();
        EXPECT_TRUE(*back == content[1]);
    }
}

TEST(FieldsInTrackedChanges, ASimpleFieldDeletedReadsItsResultAsDeletedText) {
    auto content = read_field_content(R"(<w:del w:id="1" w:author="A">
        <w:fldSimple w:instr=" PAGE "><w:r><w:delText>7</w:delText><w:t>8</w:t></w:r></w:fldSimple>
        </w:del><w:fldSimple w:instr=" PAGE "><w:r><w:delText>9</w:delText></w:r></w:fldSimple>)");
    ASSERT_EQ(content.size(), 2u);
    const auto& deleted = platform::get_unboxed<SimpleField>(
        field_item<TrackedInline>(content, 0).content.at(0).value);
    // Inside a deletion, both delText and t become the field's result text: 7 then 8.
    ASSERT_EQ(deleted.content.size(), 1u);
    EXPECT_EQ(run_text(deleted.content[0]), "78");
    // The plain text inside the deletion is marked so, as a deleted run's.
    EXPECT_EQ(std::get<RunText>(deleted.content[0].content.at(1)).plainInDeletion, true);
    // Outside a deletion, deleted text is not the field's result.
    EXPECT_EQ(run_text(field_item<SimpleField>(content, 1).content.at(0)), "");
}

// Each wrapper's content is assembled on its own: a field begun in one
// change and ended in another is closed at the end of the first, and the
// end stays an ordinary run of the second.
TEST(FieldsInTrackedChanges, BeginAndEndInDifferentWrappers) {
    auto content = read_field_content(R"(<w:ins w:id="1" w:author="A">)" + begin() +
                                      "<w:r><w:instrText>PAGE</w:instrText></w:r>" + SEPARATE +
                                      text_run("4") + R"(</w:ins><w:ins w:id="2" w:author="B">)" +
                                      END + text_run("b") + "</w:ins>");
    ASSERT_EQ(content.size(), 2u);
    const auto& first = field_item<TrackedInline>(content, 0).content;
    // The separate and the result inside the first insertion close with it, leaving one field.
    ASSERT_EQ(first.size(), 1u);
    const auto& field = platform::get_unboxed<ComplexField>(first[0].value);
    EXPECT_EQ(field.fieldType, "PAGE");
    ASSERT_EQ(field.fieldResult.size(), 1u);
    EXPECT_EQ(run_text(field.fieldResult[0]), "4");
    const auto& second = field_item<TrackedInline>(content, 1).content;
    ASSERT_EQ(second.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<FieldChar>(
        std::get<docx_parse::Run>(second[0].value).content.at(0)));
    EXPECT_EQ(run_text(std::get<docx_parse::Run>(second[1].value)), "b");
}

}  // namespace
}  // namespace docx_parse
