// Runs, inline nodes, fields and content-control properties in their JSON
// form.

#include <gtest/gtest.h>

#include <string>

#include "docx_parse/model/chart_part.hpp"
#include "docx_parse/model/horizontal_rule.hpp"
#include "docx_parse/model/image.hpp"
#include "docx_parse/model/shape.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/model_json/block_json.hpp"
#include "docx_parse/model_json/field_json.hpp"
#include "docx_parse/model_json/inline_json.hpp"
#include "docx_parse/model_json/paragraph_json.hpp"
#include "docx_parse/model_json/run_json.hpp"
#include "docx_parse/model_json/sdt_properties_json.hpp"
#include "docx_parse_model_json/model_json_support.hpp"

namespace docx_parse {
namespace {

namespace json = platform::json;
using model_json_test::expect_reads;

using model_json_test::nulls;

using model_json_test::NO_INLINE;

// Each expect_reads list gives the tree form's message first, then buffered content's, then
// text's; a single message holds for all three forms.
TEST(InlineJson, RunContentMessages) {
    // The kinds are numbered 0 to 19, so index 1 names a real kind and index 20 is one past the
    // last of the twenty words listed below.
    const auto& C = RUN_CONTENT;
    // Only buffered content takes a kind's index for its word.
    expect_reads(C, R"({"type":1})",
                 {"invalid type: integer `1`, expected variant identifier", "ok",
                  "invalid type: integer `1`, expected variant identifier"},
                 "index");
    expect_reads(C, R"({"type":20})",
                 {"invalid type: integer `20`, expected variant identifier",
                  "invalid value: integer `20`, expected variant index 0 <= i < 20",
                  "invalid type: integer `20`, expected variant identifier"},
                 "index past the kinds");
    // The ternary picks each tag's message by its first character: '-' for the integer, '1' for
    // the float, 't' for the boolean, and anything else for null.
    for (const char* tag : {"-1", "1.5", "true", "null"})
        expect_reads(C, std::string(R"({"type":)") + tag + "}",
                     {std::string("invalid type: ") +
                      (tag[0] == '-'   ? "integer `-1`"
                       : tag[0] == '1' ? "floating point `1.5`"
                       : tag[0] == 't' ? "boolean `true`"
                                       : "null") +
                      ", expected variant identifier"},
                     tag);
    // In array form the tag comes first, and a unit kind such as tab takes no elements after it,
    // so one trailing null gives length 1 against 0.
    expect_reads(C, R"(["tab",null])", {"invalid length 1, expected 0 elements in sequence"},
                 "unit with more");
    // The object form of a unit kind skips keys it does not know, so a stray "text" beside tab
    // still reads.
    expect_reads(C, R"({"type":"tab","text":"x"})", {"ok"}, "unit skips keys");
    // In array form a field char needs four elements after its tag; "begin" alone counts as one.
    expect_reads(
        C, R"(["fieldChar","begin"])",
        {"invalid length 1, expected struct variant RunContent::FieldChar with 4 elements"},
        "short field char");
    // The tag plus four elements reads in every form, even though three of them are null.
    expect_reads(C, R"(["fieldChar","begin",null,null,null])", {"ok"}, "field char array");
    // Words match by case, so "Tab" is refused, and the message lists all twenty words in kind
    // order.
    expect_reads(C, R"({"type":"Tab"})",
                 {"unknown variant `Tab`, expected one of `text`, `tab`, `break`, `symbol`, "
                  "`footnoteRef`, `endnoteRef`, `footnoteRefMark`, `endnoteRefMark`, `separator`, "
                  "`continuationSeparator`, `commentReference`, `fieldChar`, `instrText`, "
                  "`softHyphen`, `noBreakHyphen`, `drawing`, `shape`, `horizontalRule`, `chart`, "
                  "`opaqueDrawing`"},
                 "word");
    expect_reads(C, R"({"type":"symbol"})", {"missing field `font`"}, "symbol");
    expect_reads(C, R"({"type":"drawing"})", {"missing field `image`"}, "drawing");
    expect_reads(C, R"({"type":"horizontalRule"})", {"missing field `rule`"}, "rule");
    // A rule's height is required even when other rule keys are given.
    expect_reads(C, R"({"type":"horizontalRule","rule":{"alignment":"left"}})",
                 {"missing field `height`"}, "rule height");
    expect_reads(C, R"({"type":"opaqueDrawing","kind":"x"})", {"missing field `xml`"}, "opaque");
    // A bare string is refused because the kind is read from a "type" key inside a map.
    expect_reads(C, R"("text")",
                 {"invalid type: string \"text\", expected internally tagged enum RunContent"},
                 "string");
    // Following Expected::in, the tree form accepts the repeated key, while buffered content and
    // text both report it.
    expect_reads(C, R"({"type":"text","text":"a","type":"tab"})", {"ok", "duplicate field `type`"},
                 "type twice");
    expect_reads(C, R"({"text":"a","type":"text","text":"b"})", {"ok", "duplicate field `text`"},
                 "text twice");
    // Note ids are read as f64, so a string that spells a number is still refused.
    expect_reads(C, R"({"type":"footnoteRef","id":"2"})",
                 {"invalid type: string \"2\", expected f64"}, "id text");
    expect_reads(C, R"({"type":"fieldChar","charType":"begin","formData":{"checkboxSize":"9"}})",
                 {"invalid type: string \"9\", expected f64"}, "form data");
    // nulls(15) builds a 15-element array, two short of the 17 fields FieldFormData needs in array
    // form.
    expect_reads(FIELD_FORM_DATA, nulls(15),
                 {"invalid length 15, expected struct FieldFormData with 17 elements"},
                 "form data short");
    expect_reads(RUN, R"({"type":"run","content":{}})", {"invalid type: map, expected a sequence"},
                 "content map");
}

TEST(InlineJson, RunMessagesAndForms) {
    // A run's tag can be the word "run" or a map whose single key is "run" with a null value.
    expect_reads(RUN, R"({"type":{"run":null},"content":[]})", {"ok"}, "tag as map");
    expect_reads(RUN, R"({"type":"Run","content":[]})", {"unknown variant `Run`, expected `run`"},
                 "word");
    // The value under the tag key must be null, because the tag carries no payload.
    expect_reads(RUN, R"({"type":{"run":1},"content":[]})",
                 {"invalid type: integer `1`, expected unit"}, "tag payload");
    expect_reads(RUN, R"({"type":{"run":null,"x":null},"content":[]})",
                 {"invalid value: map, expected map with a single key"}, "tag map");
    expect_reads(RUN, R"({"type":3,"content":[]})",
                 {"invalid type: integer `3`, expected string or map"}, "tag number");
    // Unlike run content, a Run counts its tag as one of its four array elements, so
    // ["run",null,[]] has length 3.
    expect_reads(RUN, R"(["run",null,[]])",
                 {"invalid length 3, expected struct Run with 4 elements"}, "short");
    // Five elements draw a different message in each form: the tree's, buffered content's, then
    // the text reader's "trailing characters".
    expect_reads(RUN, R"(["run",null,null,[],null])",
                 {"invalid length 5, expected fewer elements in array",
                  "invalid length 5, expected 4 elements in sequence", "trailing characters"},
                 "long");
    expect_reads(RUN, R"({"content":[]})", {"missing field `type`"}, "no tag");
    // With both keys missing, the tag is reported first.
    expect_reads(RUN, "{}", {"missing field `type`"}, "empty");
    expect_reads(RUN, R"({"type":"run"})", {"missing field `content`"}, "no content");

    // Written directly, keys come out in field order: "type" first, then "content".
    EXPECT_EQ(json::to_text(docx_parse::Run{}, RUN), R"({"type":"run","content":[]})");
    EXPECT_EQ(json::to_text(json::to_value(docx_parse::Run{}, RUN)),
              R"({"content":[],"type":"run"})");

    docx_parse::Run run;
    // An empty but present list is written as [], while an absent optional is left out.
    run.propertyChanges = std::vector<RunPropertyChange>{};
    run.content = {FootnoteReference{2, std::nullopt},
                   CommentReference{},
                   FieldChar{"begin", std::nullopt, std::nullopt, FieldFormData{}},
                   RunText{"  a  b ", std::nullopt, std::nullopt},
                   RunBreak{},
                   RunHorizontalRule{std::make_shared<const HorizontalRule>(), std::nullopt}};
    // The note id 2 is written as 2.0 because ids are f64. The text keeps its spaces as they are,
    // and a default rule writes its null width keys rather than leaving them out.
    const std::string text = json::to_text(run, RUN);
    EXPECT_EQ(text,
              R"({"type":"run","propertyChanges":[],"content":[)"
              R"({"type":"footnoteRef","id":2.0},{"type":"commentReference"},)"
              R"({"type":"fieldChar","charType":"begin","formData":{}},)"
              R"({"type":"text","text":"  a  b "},{"type":"break"},)"
              R"({"type":"horizontalRule","rule":{"width":null,"widthPercent":null,)"
              R"("height":19050.0,"alignment":"center","noShade":false,"color":"","xml":""}}]})");
    EXPECT_EQ(
        json::to_text(json::to_value(RunContent{RunText{"x", true, std::nullopt}}, RUN_CONTENT)),
        R"({"preserveSpace":true,"text":"x","type":"text"})");
}

TEST(InlineJson, InlineNodeMessages) {
    const auto& N = INLINE_NODE;
    // Through the union, rawXml's array form takes three elements: the tag, xml and sourceOrdinal.
    expect_reads(N, R"(["rawXml","<x/>",null])", {"ok"}, "raw array");
    expect_reads(RAW_INLINE_XML, R"(["rawXml","<x/>"])",
                 {"invalid length 2, expected struct RawInlineXml with 3 elements"}, "raw short");
    // Both ends of the u32 range, 0 and 4294967295, are accepted.
    for (const char* ordinal : {"0", "4294967295"})
        expect_reads(N,
                     std::string(R"({"type":"rawXml","xml":"","sourceOrdinal":)") + ordinal + "}",
                     {"ok"}, ordinal);
    // Each refused ordinal fails the u32 check in a different way: one past the top, a negative
    // number, a float even when it is whole (3.0), or a string.
    const struct {
        const char* ordinal;
        const char* message;
    } refused[] = {
        {"4294967296", "invalid value: integer `4294967296`, expected u32"},
        {"-1", "invalid value: integer `-1`, expected u32"},
        {"3.0", "invalid type: floating point `3.0`, expected u32"},
        {"3.5", "invalid type: floating point `3.5`, expected u32"},
        {"\"3\"", "invalid type: string \"3\", expected u32"},
    };
    for (const auto& r : refused) {
        const std::string input =
            std::string(R"({"type":"rawXml","xml":"","sourceOrdinal":)") + r.ordinal + "}";
        // The direct reader reports why the ordinal fails. Through the union every variant fails,
        // so only the generic NO_INLINE message comes back.
        expect_reads(RAW_INLINE_XML, input, {r.message}, r.ordinal);
        expect_reads(N, input, {NO_INLINE}, r.ordinal);
    }
    // A hyperlink with no children, or with null children, matches no variant of the union.
    expect_reads(N, R"({"type":"hyperlink"})", {NO_INLINE}, "hyperlink without children");
    expect_reads(N, R"({"type":"hyperlink","children":null})", {NO_INLINE}, "null children");
    expect_reads(HYPERLINK, R"({"type":"hyperlink"})", {"missing field `children`"}, "direct");
    // A single unknown item in a run's content makes the whole node fail to match.
    expect_reads(N, R"({"type":"run","content":[{"type":"tab"},{"type":"x"}]})", {NO_INLINE},
                 "bad item");
    // Under the union, index 1 reads in every form, while at the top level only buffered content
    // accepted it.
    expect_reads(N, R"({"type":"run","content":[{"type":1}]})", {"ok"}, "index under the union");
    expect_reads(N, "5", {NO_INLINE}, "number");
    expect_reads(BOOKMARK_START, R"({"type":"bookmarkStart","id":"3","name":"a"})",
                 {"invalid type: string \"3\", expected f64"}, "bookmark id");
    expect_reads(MATH_EQUATION, R"({"type":"mathEquation"})", {"missing field `display`"}, "math");
    // A content position has one element in array form, so [1,2] draws each form's "too long"
    // message.
    expect_reads(CONTENT_POSITION, "[1,2]",
                 {"invalid length 2, expected fewer elements in array",
                  "invalid length 2, expected 1 element in sequence", "trailing characters"},
                 "position");
    // A hyperlink reads its children with the same reader, at any depth.
    for (const json_test::Via via : json_test::ALL_VIAS) {
        // Nested hyperlinks read with the same reader. The snake-case "doc_location" key is not
        // recognised and is skipped, so the read still succeeds with docLocation empty.
        InlineNode node;
        ASSERT_EQ(json_test::read_via(
                      via,
                      R"({"type":"hyperlink","doc_location":"x","children":[)"
                      R"({"type":"hyperlink","children":[{"type":"run","content":[]}]}]})",
                      N, &node),
                  "ok");
        const auto& outer = platform::get_unboxed<Hyperlink>(node.value);
        EXPECT_FALSE(outer.docLocation);
        ASSERT_EQ(outer.children.size(), 1u);
        EXPECT_EQ(platform::get_unboxed<Hyperlink>(outer.children[0].value).children.size(), 1u);
    }

    // Absent optionals are left out, the id is written as 1.0, and an empty position is written as
    // {}.
    BookmarkStart start{1, "b", std::nullopt, std::nullopt, ContentPosition{}};
    EXPECT_EQ(json::to_text(InlineNode{start}, N),
              R"({"type":"bookmarkStart","id":1.0,"name":"b","position":{}})");
    // sourceOrdinal is a u32, so it is written as 7, not 7.0.
    EXPECT_EQ(json::to_text(InlineNode{RawInlineXml{"<x/>", 7}}, N),
              R"({"type":"rawXml","xml":"<x/>","sourceOrdinal":7})");
}

TEST(InlineJson, ContentControlAndFieldMessages) {
    expect_reads(SDT_PROPERTIES, "{}", {"missing field `sdtType`"}, "empty");
    expect_reads(SDT_PROPERTIES, R"({"sdtType":null})", {"invalid type: null, expected a string"},
                 "null type");
    // nulls(28, "checkbox") puts the type first and fills the other 27 fields with null; one fewer
    // element is refused.
    expect_reads(SDT_PROPERTIES, nulls(28, R"("checkbox")"), {"ok"}, "28");
    expect_reads(SDT_PROPERTIES, nulls(27, R"("checkbox")"),
                 {"invalid length 27, expected struct SdtProperties with 28 elements"}, "27");
    expect_reads(SDT_PROPERTIES, R"({"sdtType":"comboBox","listItems":[{"value":"a"}]})",
                 {"missing field `displayText`"}, "list item");
    expect_reads(SDT_PROPERTIES, R"({"sdtType":"comboBox","listItems":{}})",
                 {"invalid type: map, expected a sequence"}, "list items map");
    // The date state needs five elements in array form; four are refused.
    expect_reads(SDT_PROPERTIES, R"({"sdtType":"date","dateState":[null,null,null,null]})",
                 {"invalid length 4, expected struct SdtDateState with 5 elements"}, "date");
    expect_reads(SDT_PROPERTIES, R"({"sdtType":"x","gallery":{"unique":"yes"}})",
                 {"invalid type: string \"yes\", expected a boolean"}, "gallery");
    expect_reads(SDT_PROPERTIES, R"({"sdtType":"x","runProperties":{"bold":1}})",
                 {"invalid type: integer `1`, expected a boolean"}, "run properties");
    // Like the duplicate run content keys above, only the tree form accepts the repeated key.
    expect_reads(SDT_CONTROL_STATE, R"({"selectedIndex":1,"selectedIndex":2})",
                 {"ok", "duplicate field `selectedIndex`"}, "state twice");
    expect_reads(SIMPLE_FIELD, R"({"type":"simpleField"})", {"missing field `instruction`"},
                 "simple field");
    expect_reads(SIMPLE_FIELD, R"({"type":"simpleField","instruction":"PAGE"})",
                 {"missing field `fieldType`"}, "simple field type");
    // Eight elements in array form: the tag, instruction, fieldType, the content list, two
    // booleans, then two null optionals.
    expect_reads(SIMPLE_FIELD, R"(["simpleField","PAGE","PAGE",[],true,false,null,null])", {"ok"},
                 "simple field array");
    // A simple field's content holds runs only, so a hyperlink is refused with the run tag's
    // message.
    expect_reads(SIMPLE_FIELD,
                 R"({"type":"simpleField","instruction":"","fieldType":"","content":)"
                 R"([{"type":"hyperlink","children":[]}]})",
                 {"unknown variant `hyperlink`, expected `run`"}, "a field's content is runs");
    expect_reads(COMPLEX_FIELD,
                 R"({"type":"complexField","instruction":"","fieldType":"","fieldCode":[]})",
                 {"missing field `fieldResult`"}, "complex field");
    // A structured field tree needs five elements in array form, and structured field content
    // needs two.
    expect_reads(STRUCTURED_FIELD_TREE, nulls(4),
                 {"invalid length 4, expected struct StructuredFieldTree with 5 elements"}, "tree");
    expect_reads(STRUCTURED_FIELD_CONTENT, "[]",
                 {"invalid length 0, expected struct StructuredFieldContent with 2 elements"},
                 "content");
    expect_reads(STRUCTURED_FIELD_TREE, R"({"version":"2"})",
                 {"invalid type: string \"2\", expected f64"}, "version");

    FieldChar begin{"begin", std::nullopt, std::nullopt, FieldFormData{}};
    EXPECT_EQ(json::to_text(RunContent{begin}, RUN_CONTENT),
              R"({"type":"fieldChar","charType":"begin","formData":{}})");
    // A default tree has every field absent, so nothing is written but {}.
    EXPECT_EQ(json::to_text(StructuredFieldTree{}, STRUCTURED_FIELD_TREE), "{}");
    InlineSdt sdt;
    // A default InlineSdt still holds properties whose sdtType is "richText", and its empty
    // content is written as [].
    EXPECT_EQ(json::to_text(InlineNode{sdt}, INLINE_NODE),
              R"({"type":"inlineSdt","properties":{"sdtType":"richText"},"content":[]})");
}

// A paragraph's worth of every kind of inline content: each run content kind, every inline kind,
// fields whose structured parts hold inline nodes and blocks, trees nested in trees.
Paragraph every_inline_kind() {
    Run run;
    run.formatting = TextFormatting{};
    run.formatting->bold = true;
    // One default property change, so the list is present and not empty.
    run.propertyChanges = std::vector<RunPropertyChange>{RunPropertyChange{}};
    // A rule with every field set, and its markup kept, so nothing falls back to a default.
    auto rule = std::make_shared<const HorizontalRule>(
        HorizontalRule{std::nullopt, 50.0, 19050, "left", "", true, "<w:pict/>"});
    FieldFormData form;
    form.name = "Check1";
    form.listEntries = std::vector<std::string>{"a", "b"};
    form.selectedIndex = 1;
    // The field char carries the form data above, with a list and a selected index, plus extra
    // elements.
    FieldChar begin{"begin", true, std::nullopt, form};
    begin.extraElements = std::vector<std::string>{"<w:fldData>AA==</w:fldData>"};
    // Each of the twenty run content kinds appears once, and text appears twice: once with
    // preserveSpace set, once with its third field holding markup.
    run.content = {
        RunText{" spaced ", true, std::nullopt},
        RunText{"\xE2\x98\xBA", std::nullopt, std::string("<mc:AlternateContent/>")},
        RunTab{},
        RunBreak{std::string("page"), std::string("all")},
        RunSymbol{"Wingdings", "F04A", {}},
        FootnoteReference{2, true},
        EndnoteReference{3, std::nullopt},
        FootnoteRefMark{},
        EndnoteRefMark{},
        RunSeparator{},
        ContinuationSeparator{},
        CommentReference{7},
        begin,
        InstrText{" PAGE "},
        SoftHyphen{},
        NoBreakHyphen{},
        RunDrawing{std::make_shared<const Image>(new_picture_image("rId9")), std::nullopt},
        RunShape{std::make_shared<const Shape>(), std::nullopt},
        RunHorizontalRule{rule, std::nullopt},
        RunChart{std::make_shared<const Chart>(), std::nullopt},
        OpaqueDrawing{"pict", "<w:pict/>"}};

    Paragraph inner;
    inner.content.push_back(ParagraphContent{Run{}});
    StructuredFieldContent result;
    // The structured result holds both inline nodes and blocks, and the block is a paragraph.
    result.inline_ = std::vector<InlineNode>{InlineNode{run}};
    result.blocks = std::vector<BlockContent>{make_block(inner)};
    StructuredFieldTree tree;
    tree.version = 1;
    tree.displayMode = "result";
    tree.result = result;
    // The copy of tree is taken before children is assigned, so the nested tree has no children of
    // its own, giving exactly one level of nesting.
    tree.children = std::vector<StructuredFieldTree>{StructuredFieldTree{}, tree};

    SimpleField simple;
    simple.instruction = " PAGE ";
    simple.fieldType = "PAGE";
    simple.content = {run};
    simple.fldLock = true;
    simple.structuredResult = result;
    simple.fieldTree = tree;
    ComplexField complex;
    complex.instruction = "REF x";
    complex.fieldType = "REF";
    complex.fieldCode = {run};
    // The result is a single default Run, unlike fieldCode, which holds the full run.
    complex.fieldResult = {Run{}};
    complex.formatting = TextFormatting{};
    complex.dirty = false;
    complex.structuredCode = StructuredFieldContent{};
    complex.structuredResult = result;
    complex.fieldTree = tree;
    complex.formData = form;
    complex.extraElements = std::vector<std::string>{"<w:fldData/>"};

    Hyperlink link;
    link.rId = "rId4";
    link.history = true;
    link.docLocation = "loc";
    link.children = {InlineNode{run}, InlineNode{BookmarkStart{1, "b", 0, 2, ContentPosition{}}}};
    // An empty but present list, so the round trip must keep the difference from absent.
    link.structuredChildren = std::vector<InlineNode>{};
    InlineSdt sdt;
    sdt.properties->sdtType = "dropDownList";
    sdt.properties->listItems = std::vector<SdtListItem>{{"A", "a"}};
    sdt.properties->dateState = SdtDateState{};
    sdt.properties->gallery = SdtGalleryState{std::nullopt, "c", true};
    sdt.properties->color = ColorValue{};
    sdt.properties->color->rgb = "FF0000";
    sdt.content = {InlineNode{link}};

    // Eight nodes in this order, so the simple field lands at index 3, where the test below reads
    // it back.
    Paragraph paragraph;
    // The loop copies each node, and the visit moves the chosen alternative out of that copy into
    // a ParagraphContent. This needs each inline kind to also be a paragraph content kind.
    for (InlineNode node :
         {InlineNode{run}, InlineNode{link}, InlineNode{BookmarkEnd{1, ContentPosition{4}}},
          InlineNode{simple}, InlineNode{complex}, InlineNode{sdt},
          InlineNode{MathEquation{"block", "<m:oMath/>", "x"}},
          InlineNode{RawInlineXml{"<w:customXml/>", 3}}})
        std::visit(
            [&](auto& kind) { paragraph.content.push_back(ParagraphContent{std::move(kind)}); },
            node.value);
    return paragraph;
}

TEST(InlineJson, EveryInlineKindRoundTripsThroughEveryForm) {
    const Paragraph paragraph = every_inline_kind();
    // round_trip checks that the written text parses to the same tree, and that each read form
    // rebuilds a paragraph equal to this one.
    EXPECT_EQ(model_json_test::round_trip(paragraph, PARAGRAPH), "ok");
    // The structured result's blocks come back as blocks.
    const auto back = json::read_value(json::to_value(paragraph, PARAGRAPH), PARAGRAPH);
    ASSERT_TRUE(back);
    // Index 3 is the simple field, following the loop order in every_inline_kind.
    const auto& simple = platform::get_unboxed<SimpleField>(back->content[3].value);
    ASSERT_TRUE(simple.structuredResult && simple.structuredResult->blocks);
    // The block in the structured result reads back as a paragraph, not as some other block kind.
    EXPECT_NE(as_paragraph(simple.structuredResult->blocks->front()), nullptr);
}

}  // namespace
}  // namespace docx_parse
