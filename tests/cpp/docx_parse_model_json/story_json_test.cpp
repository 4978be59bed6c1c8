// Blocks, paragraphs, tables, stories and comments in their JSON form.

#include <gtest/gtest.h>

#include <string>

#include "docx_parse/model/table.hpp"
#include "docx_parse/model_json/block_json.hpp"
#include "docx_parse/model_json/change_stamps_json.hpp"
#include "docx_parse/model_json/comment_json.hpp"
#include "docx_parse/model_json/model_nesting.hpp"
#include "docx_parse/model_json/paragraph_json.hpp"
#include "docx_parse/model_json/story_json.hpp"
#include "docx_parse/model_json/table_json.hpp"
#include "docx_parse_model_json/model_json_support.hpp"

namespace docx_parse {
namespace {

namespace json = platform::json;
using model_json_test::expect_reads;

// The single message given whenever an input fits none of the block shapes.
const std::string NO_BLOCK = "data did not match any variant of untagged enum BlockContent";
using model_json_test::NO_INLINE;
constexpr auto BLOCK_LIST = json::list_of(BLOCK_CONTENT);

TEST(StoryJson, BlocksAreToldApartInOrder) {
    // The four blocks are listed in the order of BlockContent's alternatives: paragraph, table,
    // block control and raw markup. The check at each position compares the variant index with
    // that position.
    const std::string list = R"([{"type":"paragraph","content":[]},)"
                             R"({"type":"table","rows":[{"type":"tableRow","cells":[]}]},)"
                             R"({"type":"blockSdt","properties":{"sdtType":"richText"},)"
                             R"("content":[{"type":"paragraph","content":[]}]},)"
                             R"({"type":"rawXml","xml":"<w:customXml/>"}])";
    for (const json_test::Via via : json_test::ALL_VIAS) {
        std::vector<BlockContent> blocks;
        ASSERT_EQ(json_test::read_via(via, list, BLOCK_LIST, &blocks), "ok");
        ASSERT_EQ(blocks.size(), 4u);
        for (std::size_t i = 0; i < blocks.size(); ++i) EXPECT_EQ(blocks[i].value.index(), i);
    }
    // Empty objects, numbers, strings, null and empty arrays all fall through to the same
    // no-variant message.
    for (const char* input : {"{}", "5", R"("x")", "null", "[]"})
        expect_reads(BLOCK_CONTENT, input, {NO_BLOCK}, input);
    // A table's "type" text is data: any word with rows is a table.
    expect_reads(BLOCK_CONTENT, R"({"type":"x","rows":[]})", {"ok"}, "table by shape");
    std::vector<BlockContent> table;
    // Read through the tree form, a block of unknown type that has rows lands on index 1, the
    // table alternative.
    ASSERT_EQ(json_test::read_via(json_test::Via::Tree, R"([{"type":"x","rows":[]}])", BLOCK_LIST,
                                  &table),
              "ok");
    EXPECT_EQ(table[0].value.index(), 1u);
}

// Wrapper spans travel beside the lists they wrap, in the object form only,
// and are left out when there are none, so forms without them read as
// before.
TEST(StoryJson, WrapperSpansRoundTrip) {
    // Fields in order are first, count, level, name, attributes, properties and the content
    // element name. One span is reused at every level below.
    WrapperSpan span{0, 1, 0, "w:sdt", {{"w:x", "1"}}, "<w:sdtPr/>", "w:sdtContent"};
    Table table;
    // Wrappers are set on the table, on its row and on that row's cell, so each level's wrappers
    // must survive the round trip.
    table.rows.emplace_back().wrappers = {span};
    table.rows[0].cells.emplace_back().wrappers = {span};
    table.wrappers = {span};
    EXPECT_EQ(model_json_test::round_trip(table, TABLE), "ok");
    Paragraph paragraph;
    paragraph.wrappers = {WrapperSpan{0, 0, 0, "w:bdo", {}, {}, {}}};
    // Empty attributes and an empty last member are left out, while properties is written even
    // when it is empty.
    EXPECT_EQ(json::to_text(paragraph, PARAGRAPH),
              R"({"type":"paragraph","content":[],"wrappers":[{"first":0,"count":0,"level":0,)"
              R"("name":"w:bdo","properties":""}]})");
    EXPECT_EQ(model_json_test::round_trip(paragraph, PARAGRAPH), "ok");
    // A paragraph with no wrappers writes no wrappers key, so its text matches the form without
    // spans.
    EXPECT_EQ(json::to_text(Paragraph{}, PARAGRAPH), R"({"type":"paragraph","content":[]})");
    BlockSdt control;
    control.wrappers = {span};
    EXPECT_EQ(model_json_test::round_trip(control, BLOCK_SDT), "ok");
    InlineSdt inline_control;
    inline_control.wrappers = {span};
    EXPECT_EQ(model_json_test::round_trip(inline_control, INLINE_SDT), "ok");
    TrackedInline change;
    change.wrappers = {span};
    EXPECT_EQ(model_json_test::round_trip(change, TRACKED_INLINE), "ok");
    Hyperlink link;
    link.wrappers = {span};
    EXPECT_EQ(model_json_test::round_trip(link, HYPERLINK), "ok");
    // A span in array form is refused; only the object form is read.
    expect_reads(WRAPPER_SPAN, R"([0,1,0,"w:x"])",
                 {"invalid type: sequence, expected struct WrapperSpan"}, "objects only");
}

// A control with no content, or only raw markup, fits the paragraph's form
// too; it must stay a control and keep its properties.
TEST(StoryJson, ControlsThatLookLikeParagraphsStayControls) {
    // Both contents could also pass as a paragraph's content list: one is empty and the other
    // holds only raw markup.
    for (const char* content : {"[]", R"([{"type":"rawXml","xml":"<w:bookmarkStart/>"}])"}) {
        BlockSdt control;
        control.properties.sdtType = "comboBox";
        control.properties.tag = "kept";
        // The content is read through the block codec so the control holds real BlockContent
        // values.
        auto raw = json::read_text(content, json::list_of(BLOCK_CONTENT));
        ASSERT_TRUE(raw);
        control.content = *raw;
        // A control block holds its content through a shared handle.
        const BlockContent block{Shared<BlockSdt>::make(control)};
        EXPECT_EQ(model_json_test::round_trip(block, BLOCK_CONTENT), "ok") << content;
        auto back = json::read_value(json::to_value(block, BLOCK_CONTENT), BLOCK_CONTENT);
        ASSERT_TRUE(back);
        // Index 2 is the block control alternative, so reading back did not turn it into a
        // paragraph.
        ASSERT_EQ(back->value.index(), 2u) << content;
        EXPECT_EQ(std::get<Shared<BlockSdt>>(back->value)->properties.tag, "kept");
    }
}

TEST(StoryJson, ParagraphAndTableMessages) {
    // All fifteen positions are given; the nulls and the two empty lists are accepted.
    const std::string fifteen =
        R"(["paragraph",null,null,null,null,null,[],null,null,null,null,[],)"
        R"(null,null,null])";
    expect_reads(PARAGRAPH, fifteen, {"ok"}, "15");
    // Cutting at the last comma drops the final element, which gives 14.
    expect_reads(PARAGRAPH, fifteen.substr(0, fifteen.rfind(',')) + "]",
                 {"invalid length 14, expected struct Paragraph with 15 elements"}, "14");
    // The defaulted attributes at position 6 shift a short array's count.
    expect_reads(PARAGRAPH, R"(["paragraph",null,null,null,null,null])",
                 {"invalid length 7, expected struct Paragraph with 15 elements"}, "6");
    // Wraps one content item in an otherwise empty paragraph object.
    const auto item = [](const std::string& json) {
        return R"({"type":"paragraph","content":[)" + json + "]}";
    };
    // An insertion item needs its info field.
    expect_reads(PARAGRAPH, item(R"({"type":"insertion"})"), {"missing field `info`"}, "insertion");
    // A numeric type gets its own message instead of the no-variant one.
    expect_reads(PARAGRAPH, item(R"({"type":5})"), {"paragraph content requires a string type"},
                 "number type");
    // Type words are case-sensitive, so "Insertion" matches no inline variant.
    expect_reads(PARAGRAPH, item(R"({"type":"Insertion"})"), {NO_INLINE}, "word case");

    expect_reads(TABLE, R"(["table",null,null,[]])",
                 {"invalid length 4, expected struct Table with 5 elements"}, "table short");
    // Column widths are numbers, and a numeric string is not converted.
    expect_reads(TABLE, R"({"type":"table","columnWidths":["2880"],"rows":[]})",
                 {"invalid type: string \"2880\", expected f64"}, "width text");
    // An empty object inside a cell's content fits no block shape.
    expect_reads(TABLE_CELL, R"({"type":"tableCell","content":[{}]})", {NO_BLOCK}, "cell block");
}

TEST(StoryJson, StoryFormsAndMessages) {
    Note note;
    note.type = "footnote";
    note.id = -1;
    // The negative id is written as -1.0, and noteType is written from its default "normal".
    EXPECT_EQ(json::to_text(note, NOTE),
              R"({"type":"footnote","id":-1.0,"noteType":"normal","content":[]})");
    // noteType is written from a default but still required on read.
    expect_reads(NOTE, R"({"type":"footnote","id":1,"content":[]})", {"missing field `noteType`"},
                 "note type");
    // customRootBindings may be left out but not given as null, while a null verbatimXml is
    // accepted.
    expect_reads(NOTE,
                 R"({"type":"footnote","id":1,"noteType":"normal","content":[],)"
                 R"("customRootBindings":null})",
                 {"invalid type: null, expected a sequence"}, "bindings null");
    expect_reads(NOTE,
                 R"({"type":"footnote","id":1,"noteType":"normal","content":[],)"
                 R"("verbatimXml":null})",
                 {"ok"}, "markup null");

    expect_reads(HEADER_FOOTER, R"(["header","default",[],[]])",
                 {"invalid length 4, expected struct HeaderFooter with 5 elements"}, "header");
    HeaderFooter header;
    header.type = "header";
    header.watermark = Watermark{PictureWatermark{}};
    // hdrFtrType is written from its default "default". The picture watermark writes its kind tag
    // with scale 1.0 and washout false.
    EXPECT_EQ(json::to_text(header, HEADER_FOOTER),
              R"({"type":"header","hdrFtrType":"default","content":[],)"
              R"("watermark":{"kind":"picture","scale":1.0,"washout":false}})");
    EXPECT_EQ(model_json_test::round_trip(header, HEADER_FOOTER), "ok");

    expect_reads(SECTION, R"({"content":[]})", {"missing field `properties`"}, "no properties");
    // An empty object reports the missing properties field, as the case with content did.
    expect_reads(SECTION, "{}", {"missing field `properties`"}, "empty section");
    expect_reads(SECTION, R"([null,{}])",
                 {"invalid length 2, expected struct Section with 3 elements"}, "short section");

    DocumentBody body;
    // Sections and comments are optional; setting them, even to an empty comment list, makes them
    // appear in the text.
    body.sections = std::vector<Section>{Section{}};
    body.comments = std::vector<Comment>{};
    EXPECT_EQ(json::to_text(body, DOCUMENT_BODY),
              R"({"content":[],"sections":[{"properties":{},"content":[]}],"comments":[]})");
    // A body with only content reads, so both optional lists may be left out.
    expect_reads(DOCUMENT_BODY, R"({"content":[]})", {"ok"}, "bare body");
}

TEST(StoryJson, CommentDefaultsAndMessages) {
    for (const json_test::Via via : json_test::ALL_VIAS) {
        Comment comment;
        ASSERT_EQ(
            json_test::read_via(via, R"({"id":3,"author":"A","content":[]})", COMMENT, &comment),
            "ok");
        // status, paletteIndex and blockContent fall back to "", 0 and an empty list when absent,
        // and are still written out afterward.
        EXPECT_EQ(comment.status, "");
        EXPECT_EQ(comment.paletteIndex, 0);
        EXPECT_TRUE(comment.blockContent.empty());
        EXPECT_EQ(json::to_text(comment, COMMENT),
                  R"({"id":3.0,"author":"A","content":[],"status":"","paletteIndex":0.0,)"
                  R"("blockContent":[]})");
    }
    expect_reads(COMMENT, R"({"id":3,"content":[]})", {"missing field `author`"}, "author");
    // Defaulted fields may be left out but not set to null.
    expect_reads(COMMENT, R"({"id":3,"author":"A","content":[],"status":null})",
                 {"invalid type: null, expected a string"}, "status null");
    expect_reads(COMMENT, R"({"id":3,"author":"A","content":[],"blockContent":null})",
                 {"invalid type: null, expected a sequence"}, "blocks null");
    // The array form declares 14 positions, and eleven are too few.
    expect_reads(COMMENT, R"([1,"A",null,null,[],null,null,"",null,null,null])",
                 {"invalid length 11, expected struct Comment with 14 elements"}, "11");
    // The defaulted status at position 7 shifts a short array's count.
    expect_reads(COMMENT, R"([1,"A",null,null,[],null,null])",
                 {"invalid length 8, expected struct Comment with 14 elements"}, "7");
    // Twelve elements are accepted where eleven are not, so the array may stop after the twelfth
    // position.
    expect_reads(COMMENT, R"([1,"A",null,null,[],null,null,"",null,null,null,null])", {"ok"}, "12");
    expect_reads(COMMENT, "3", {"invalid type: integer `3`, expected struct Comment"}, "number");
}

// Tables nested in cells as deep as the document reader allows by default
// write and read back within the model's budget.
TEST(StoryJson, TablesNestedToTheDefaultLimitReadBack) {
    // The default parse limits supply the depth, so the model is as deep as the document reader
    // allows.
    const std::size_t depth = ParseLimits{}.nesting_depth;
    BlockContent block = make_block(Paragraph{});
    // Each round wraps the current block in a cell, row and table, so depth tables end up nested
    // around one paragraph.
    for (std::size_t i = 0; i < depth; ++i) {
        TableCell cell;
        cell.content.push_back(std::move(block));
        TableRow row;
        row.cells.push_back(std::move(cell));
        Table table;
        table.rows.push_back(std::move(row));
        block = make_block(std::move(table));
    }
    DocumentBody body;
    body.content.push_back(block);
    // The same limit is passed to parsing and to each read, so none of the three paths may refuse
    // the deep text.
    const std::size_t limit = model_json_nesting_limit(ParseLimits{});
    const std::string text = json::to_text(body, DOCUMENT_BODY);
    auto tree = json::parse_value(text, limit);
    ASSERT_TRUE(tree) << tree.error().message();
    auto content = json::parse_content(text, limit);
    ASSERT_TRUE(content) << content.error().message();
    // The tree, the content form and the text must each read back a body equal to the one written.
    for (auto back : {json::read_value(*tree, DOCUMENT_BODY, limit),
                      json::read_content(*content, DOCUMENT_BODY, limit),
                      json::read_text(text, DOCUMENT_BODY, limit)}) {
        ASSERT_TRUE(back) << back.error().message();
        EXPECT_TRUE(*back == body);
    }
}

}  // namespace
}  // namespace docx_parse
