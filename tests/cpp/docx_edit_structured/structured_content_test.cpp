// The whole export document read from JSON text: what it accepts beyond what
// the writer produces, and where it stops with which message.

#include <gtest/gtest.h>

#include <string>

#include "docx_edit/structured/structured_content.hpp"

using docx_edit::DocxStructuredContent;

namespace {

// The five fields that precede stories, without braces, so a case can splice them into object
// text.
constexpr const char* HEADER =
    R"("schemaVersion":1,"revisionView":"markup","anchorScope":"snapshot",)"
    R"("includedStories":["body"],"includeFormatting":true)";

// extra follows truncated, so passing a truncated key makes it appear twice.
std::string document(const std::string& stories, const std::string& extra = "") {
    return std::string("{") + HEADER + R"(,"stories":)" + stories +
           R"(,"diagnostics":[],"truncated":false)" + extra + "}";
}

// A story whose one block holds `levels` nested content-control blocks, the
// innermost carrying an unknown key with `padding` nested arrays.
std::string nested_document(int levels, int padding) {
    // Each copy opens a control block and its blocks array without closing them; the loop at the
    // end closes one level per copy.
    const std::string control =
        R"({"id":"b","anchor":["control","body","c"],"kind":"contentControl","control":)"
        R"(["c",null,"richText",null,null,null,false,false],"story":null,"blocks":[)";
    std::string blocks = "[";
    for (int i = 0; i < levels; ++i) blocks += control;
    blocks +=
        R"({"id":"p","anchor":["paragraph","body","X"],"kind":"break","breakType":"page","x":)";
    // padding 2 gives [[]] as the value of the unknown key x.
    blocks += std::string(padding, '[') + std::string(padding, ']') + "}";
    // Each "]}" closes one blocks array and its control block.
    for (int i = 0; i < levels; ++i) blocks += "]}";
    blocks += "]";
    return document(R"([{"story":"body","kind":"body","uses":[],"blocks":)" + blocks + "}]");
}

// The message includes the line and column where reading stopped.
std::string read_message(const std::string& text) {
    auto read = DocxStructuredContent::deserialize(text);
    return read ? "ok" : read.error().message();
}

}  // namespace

// Columns count characters from 1 and mark where the reader stopped: the closing brace for a
// missing field, so {"schemaVersion":1} reports column 19, and the last digit of a number, so 256
// ending at column 20. A version that fits in u8 but is not 1 is refused, while 256 and 1.0 fail
// the u8 read first; empty text reports column 0.
TEST(StructuredContent, RefusalsWithTheirPositions) {
    struct Case {
        std::string text;
        std::string message;
    };
    // The array form needs exactly eight elements and a ninth is trailing. Story kinds are
    // lowercase names, uses is required, unpaired surrogate escapes are refused, and sectionIndex
    // 4294967296 is one past the top of u32.
    const Case cases[] = {
        {"{}", "missing field `schemaVersion` at line 1 column 2"},
        {R"({"schemaVersion":1})", "missing field `revisionView` at line 1 column 19"},
        // The version is refused as soon as it is read, whatever follows.
        {R"({"schemaVersion":2,"revisionView":5,"truncated":null})",
         "structured content schema version 2 is not supported; expected 1 at line 1 column 18"},
        {"[0]",
         "structured content schema version 0 is not supported; expected 1 at line 1 column 2"},
        {R"({"schemaVersion":256})",
         "invalid value: integer `256`, expected u8 at line 1 column 20"},
        {R"({"schemaVersion":300})",
         "invalid value: integer `300`, expected u8 at line 1 column 20"},
        {R"({"schemaVersion":1.0})",
         "invalid type: floating point `1.0`, expected u8 at line 1 column 20"},
        {std::string("{") + HEADER + R"(,"stories":[],"diagnostics":[]})",
         "missing field `truncated` at line 1 column 150"},
        {document("[]", R"(,"truncated":true)"),
         "duplicate field `truncated` at line 1 column 180"},
        {R"([1,"accepted","snapshot",["body"],true,[],[]])",
         "invalid length 7, expected struct DocxStructuredContent with 8 elements at line 1 column "
         "45"},
        {R"([1,"accepted","snapshot",["body"],true,[],[],false,null])",
         "trailing characters at line 1 column 52"},
        {document("[]") + " x", "trailing characters at line 1 column 170"},
        {"", "EOF while parsing a value at line 1 column 0"},
        {"\"doc\"",
         "invalid type: string \"doc\", expected struct DocxStructuredContent at line 1 column 5"},
        {document(R"([{"story":"s","kind":"Body","uses":[],"blocks":[]}])"),
         "unknown variant `Body`, expected one of `body`, `header`, `footer`, `footnote`, "
         "`endnote`, `comment` at line 1 column 157"},
        {document(R"([{"story":"s","kind":"body","blocks":[]}])"),
         "missing field `uses` at line 1 column 170"},
        // Tags of blocks are read from buffered content and may be an index;
        // an anchor read straight from the text may not.
        {document(R"([{"story":"s","kind":"body","uses":[],"blocks":[)"
                  R"({"id":"b","anchor":{"kind":0,"story":"s","paraId":"X"},"kind":6,)"
                  R"("breakType":"page"}]}])"),
         "invalid type: integer `0`, expected variant identifier at line 1 column 206"},
        {document(R"([{"story":"s\ud800","kind":"body","uses":[],"blocks":[]}])"),
         "unexpected end of hex escape at line 1 column 149"},
        {document(R"([{"story":"\udc00","kind":"body","uses":[],"blocks":[]}])"),
         "lone leading surrogate in hex escape at line 1 column 147"},
        {document(R"([{"story":"s","kind":"body","uses":[{"sectionIndex":4294967296,)"
                  R"("variant":"first"}],"blocks":[]}])"),
         "invalid value: integer `4294967296`, expected u32 at line 1 column 192"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_message(c.text), c.message) << c.text;
}

// The whole document may be an eight-element array with whitespace and newlines around it; enum
// values may be one-key maps with null, includedStories keeps repeats in order, an unknown story
// key is skipped, and stories, uses entries and anchors may each be arrays.
TEST(StructuredContent, LenientForms) {
    const std::string text =
        "  [1, \"original\", {\"session\":null}, [\"footers\",\"body\",\"footers\"], false,\n"
        R"( [{"story":"hf:rId3","kind":{"footer":null},"unknown":{"a":[{}]},"uses":[[2,"even"]],)"
        R"("blocks":[],"comment":null},)"
        R"( ["comment:7","comment",null,null,{"id":"7","author":null,"resolved":true,)"
        R"("anchors":[["unlocated","comment:7","story-too-large"]]},[],[]]],)"
        " [], true]\n ";
    auto read = DocxStructuredContent::deserialize(text);
    ASSERT_TRUE(read.has_value()) << read.error().message();
    DocxStructuredContent expected;
    expected.revision_view = docx_edit::RevisionView::Original;
    expected.anchor_scope = docx_edit::AnchorScope::Session;
    using docx_edit::StoryCategory;
    expected.included_stories = {StoryCategory::Footers, StoryCategory::Body,
                                 StoryCategory::Footers};
    expected.include_formatting = false;
    expected.truncated = true;
    docx_edit::ExportStory footer{"hf:rId3", docx_edit::StoryKind::Footer};
    footer.uses = {{2, docx_edit::HeaderFooterVariant::Even}};
    docx_edit::ExportStory comment{"comment:7", docx_edit::StoryKind::Comment};
    comment.comment = docx_edit::CommentMetadata{"7"};
    comment.comment->resolved = true;
    comment.comment->anchors = {docx_edit::Anchor{
        docx_edit::UnlocatedAnchor{"comment:7", docx_edit::UnlocatedReason::StoryTooLarge}}};
    expected.stories = {footer, comment};
    EXPECT_EQ(*read, expected);
    // Written back, each story gains null part, noteId and comment where absent, uses become
    // objects, and the comment metadata gains null author, date and parentId.
    EXPECT_EQ(read->to_json(),
              R"({"schemaVersion":1,"revisionView":"original","anchorScope":"session",)"
              R"("includedStories":["footers","body","footers"],"includeFormatting":false,)"
              R"("stories":[{"story":"hf:rId3","kind":"footer","part":null,"noteId":null,)"
              R"("comment":null,"uses":[{"sectionIndex":2,"variant":"even"}],"blocks":[]},)"
              R"({"story":"comment:7","kind":"comment","part":null,"noteId":null,"comment":)"
              R"({"id":"7","author":null,"date":null,"parentId":null,"resolved":true,"anchors":)"
              R"([{"kind":"unlocated","story":"comment:7","reason":"story-too-large"}]},)"
              R"("uses":[],"blocks":[]}],"diagnostics":[],"truncated":true})");
    // json_size must agree with the length of the text to_json produces.
    EXPECT_EQ(read->json_size(), read->to_json().size());
}

TEST(StructuredContent, NestingBudget) {
    // Under L control blocks the break block stands at level 2L + 5 and its
    // anchor array one deeper; the padding's arrays start one below the block.
    EXPECT_EQ(read_message(nested_document(50, 22)), "ok");
    EXPECT_EQ(read_message(nested_document(50, 23)).rfind("recursion limit exceeded", 0), 0u);
    // With 60 levels the block is at 125 and its anchor array at 126, so two padding arrays end at
    // 127; with 61 the anchor array alone reaches 128.
    EXPECT_EQ(read_message(nested_document(60, 2)), "ok");
    EXPECT_EQ(read_message(nested_document(61, 0)).rfind("recursion limit exceeded", 0), 0u);
    // A document right at the limit also writes back with a size matching json_size.
    auto deep = DocxStructuredContent::deserialize(nested_document(50, 22));
    ASSERT_TRUE(deep.has_value());
    EXPECT_EQ(deep->to_json().size(), deep->json_size());
}
