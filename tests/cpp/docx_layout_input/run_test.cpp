/*
 * Reads single runs from JSON, writes them back, and compares the text with what each case
 * expects. A refused input gives the reader's message after "error: ". The cases cover the object
 * and array forms of each run kind, how members are dropped or refused, how unknown or numbered
 * kinds are handled, and the ranges of the text-run attributes. The last test reads a whole
 * envelope to show that an unsupported run keeps its slot between its neighbours.
 */
#include "docx_layout/input/run.hpp"

#include <gtest/gtest.h>

#include <string>

#include "envelope_outcome.hpp"

namespace docx_layout {
namespace {

using testing::block_outcome;
using testing::Case;
using testing::envelope_outcome;
using testing::run_outcome;

// In object form the members may come in any order. Unknown keys are dropped, including "Bold",
// which differs from "bold" only by case, and a null member is left out. The run is written back
// in one fixed order with f64 numbers, so pmStart 3 becomes 3.0. In array form the kind comes
// first. Text, tab and field runs refuse the array form, while lineBreak takes pmStart and pmEnd
// by position and needs both. An unknown kind name becomes unsupported, and an unsupported array
// may hold nothing after its kind. A whole-number kind picks a kind by position: 3 is lineBreak
// and 9 is unsupported.
TEST(Run, KindsAndTheirMembers) {
    const Case cases[] = {
        {R"({"kind": "text", "text": ""})", R"({"kind":"text","text":""})"},
        {R"({"text": "a", "kind": "text", "bold": true, "pmStart": 3})",
         R"({"kind":"text","bold":true,"text":"a","pmStart":3.0})"},
        {R"({"kind": "text", "text": "a", "bold": true, "italic": null, "Bold": 1, "other": [1]})",
         R"({"kind":"text","bold":true,"text":"a"})"},
        {R"({"kind": "text"})", "error: missing field `text`"},
        {R"({"text": "a"})", "error: missing field `kind`"},
        {R"({"kind": "text", "text": "a", "bold": true, "bold": false})",
         "error: duplicate field `bold`"},
        {R"({"kind": "text", "text": "a", "text": "b"})", "error: duplicate field `text`"},
        {R"(["text", "a"])", "error: invalid type: sequence, expected struct TextRun"},
        {R"(["tab"])", "error: invalid type: sequence, expected struct TabRun"},
        {R"(["field", "PAGE"])", "error: invalid type: sequence, expected struct FieldRun"},
        {R"({"kind": "tab"})", R"({"kind":"tab"})"},
        {R"({"kind": "tab", "leaderGlyphs": [{"c": "."}, 3], "width": 36, "color": "red"})",
         R"({"kind":"tab","color":"red","width":36.0,"leaderGlyphs":[{"c":"."},3]})"},
        {R"(["lineBreak", 1, 2])", R"({"kind":"lineBreak","pmStart":1.0,"pmEnd":2.0})"},
        {R"(["lineBreak", 1])",
         "error: invalid length 1, expected struct LineBreakRun with 2 elements"},
        {R"({"kind": "lineBreak", "text": "x", "bold": true})", R"({"kind":"lineBreak"})"},
        {R"({"kind": "field", "fieldType": "PAGE"})", R"({"kind":"field","fieldType":"PAGE"})"},
        {R"({"kind": "field", "instruction": "PAGE"})", "error: missing field `fieldType`"},
        {R"({"kind": "field", "fallback": "1", "fieldType": "NUMPAGES", "rawType": "NUMPAGES", "instruction": " NUMPAGES ", "italic": false})",
         R"({"kind":"field","italic":false,"fieldType":"NUMPAGES","rawType":"NUMPAGES","instruction":" NUMPAGES ","fallback":"1"})"},
        {R"({"kind": "footnote", "id": 3})", R"({"kind":"unsupported"})"},
        {R"({"kind": "comment", "x": 1})", R"({"kind":"unsupported"})"},
        {R"({"kind": "unsupported"})", R"({"kind":"unsupported"})"},
        {R"(["footnote"])", R"({"kind":"unsupported"})"},
        {R"(["footnote", 3])", "error: invalid length 1, expected 0 elements in sequence"},
        {R"({"kind": 9})", R"({"kind":"unsupported"})"},
        {R"({"kind": 3})", R"({"kind":"lineBreak"})"},
        {R"({"kind": -1})", "error: invalid type: integer `-1`, expected variant identifier"},
        {R"({"kind": 1.5})",
         "error: invalid type: floating point `1.5`, expected variant identifier"},
        {R"({"kind": null})", "error: invalid type: null, expected variant identifier"},
        {R"({"kind": true})", "error: invalid type: boolean `true`, expected variant identifier"},
        {"5", "error: invalid type: integer `5`, expected internally tagged enum Run"},
    };
    // Streaming the input into the failed expectation names the case that broke.
    for (const auto& c : cases) EXPECT_EQ(run_outcome(c.input), c.expected) << c.input;
}

// Places the caller's members after the text member and its comma, so each case supplies at least
// one member.
std::string text_run_with(std::string_view attrs) {
    return R"({"kind": "text", "text": "a", )" + std::string(attrs) + "}";
}

TEST(Run, Attributes) {
    const Case cases[] = {
        {R"("bidiLevel": 255, "logicalOrder": 0)",
         R"({"kind":"text","logicalOrder":0,"bidiLevel":255,"text":"a"})"},
        {R"("bidiLevel": 256)", "error: invalid value: integer `256`, expected u8"},
        {R"("bidiLevel": -1)", "error: invalid value: integer `-1`, expected u8"},
        {R"("logicalOrder": 2.0)", "error: invalid type: floating point `2.0`, expected u64"},
        {R"("logicalOrder": -1)", "error: invalid value: integer `-1`, expected u64"},
        {R"("commentIds": [])", R"({"kind":"text","commentIds":[],"text":"a"})"},
        {R"("commentIds": null)", R"({"kind":"text","text":"a"})"},
        {R"("commentIds": [1, "2"])", "error: invalid type: string \"2\", expected f64"},
        {R"("commentIds": "3")", "error: invalid type: string \"3\", expected a sequence"},
        {R"("underline": true)", R"({"kind":"text","underline":true,"text":"a"})"},
        {R"("underline": false)", R"({"kind":"text","underline":false,"text":"a"})"},
        {R"("underline": {})", R"({"kind":"text","underline":{},"text":"a"})"},
        {R"("underline": {"style": "wave", "color": "#2e7d32", "x": 0})",
         R"({"kind":"text","underline":{"style":"wave","color":"#2e7d32"},"text":"a"})"},
        {R"("underline": "single")",
         "error: data did not match any variant of untagged enum UnderlineSpec"},
        {R"("underline": {"style": 1})",
         "error: data did not match any variant of untagged enum UnderlineSpec"},
        {R"("underline": {"style": "a", "style": "b"})",
         "error: data did not match any variant of untagged enum UnderlineSpec"},
        {R"("underline": ["double"])",
         "error: data did not match any variant of untagged enum UnderlineSpec"},
        {R"("underline": null)", R"({"kind":"text","text":"a"})"},
        {R"("hyperlink": {"tooltip": "t"})", "error: missing field `href`"},
        {R"("hyperlink": ["u"])",
         "error: invalid length 1, expected struct HyperlinkInfo with 6 elements"},
        {R"("hyperlink": ["u", null, true])",
         R"({"kind":"text","hyperlink":{"href":"u","noDefaultStyle":true},"text":"a"})"},
        {R"("hyperlink": ["u", null, null, null, null, null, null])",
         "error: invalid length 7, expected 6 elements in sequence"},
        {R"("fontSlots": [], "language": {})",
         R"({"kind":"text","fontSlots":{},"language":{},"text":"a"})"},
        {R"("fontSlots": ["Calibri"], "language": [null, "ja-JP"])",
         R"({"kind":"text","fontSlots":{"ascii":"Calibri"},"language":{"eastAsia":"ja-JP"},"text":"a"})"},
        {R"("fontSlots": [null, null, null, null, null, null, null, null, null, null])",
         "error: invalid length 10, expected 9 elements in sequence"},
        {R"("language": [null, null, null, null])",
         "error: invalid length 4, expected 3 elements in sequence"},
        {R"("modernEffects": {"z": [1.0], "a": null}, "fontSize": 11)",
         R"({"kind":"text","fontSize":11.0,"modernEffects":{"a":null,"z":[1.0]},"text":"a"})"},
    };
    // Each case's members are spliced into a text run with text "a".
    for (const auto& c : cases)
        EXPECT_EQ(run_outcome(text_run_with(c.input)), c.expected) << c.input;
}

// The input is already in written form: every attribute in output order, with integers only where
// the field is an integer type (logicalOrder, bidiLevel). An exact round trip then shows that no
// attribute is dropped, renamed or moved.
TEST(Run, EveryAttributeIsWrittenInItsPlace) {
    const std::string all =
        R"({"kind":"text","bold":true,"italic":false,"underline":{"style":"dash"},"strike":true,)"
        R"("color":"#ff0000","highlight":"yellow","fontFamily":"Arial","fontSlots":{"cs":"Arial"},)"
        R"("fontSize":11.0,"fontSizeCs":12.0,"boldCs":true,"italicCs":false,"complexScript":true,)"
        R"("language":{"latin":"en-US"},"letterSpacing":0.5,"superscript":true,"subscript":false,)"
        R"("allCaps":true,"smallCaps":false,"positionPx":-2.0,"horizontalScale":90.0,)"
        R"("kerningMinPt":8.0,"imprint":true,"emboss":false,"textShadow":true,"textOutline":false,)"
        R"("emphasisMark":"dot","hidden":false,"rtl":true,"snapToGrid":false,"textEffect":"blink",)"
        R"("modernEffects":[1],"hyperlink":{"href":"https://x.test/","tooltip":"t"},)"
        R"("footnoteRefId":1.0,"endnoteRefId":2.0,"commentIds":[3.0,4.5],"isInsertion":true,)"
        R"("isDeletion":false,"changeAuthor":"me","changeDate":"2024-01-01","changeRevisionId":7.0,)"
        R"("logicalOrder":3,"bidiLevel":1,"text":"a","pmStart":1.0,"pmEnd":2.0,"inlineSdtWidget":{"k":1}})";
    // Equality with the input means reading and writing are inverse for every attribute.
    EXPECT_EQ(run_outcome(all), all);
}

// The measured element uses the array form [block, measure]. The line break gives null positions,
// which are accepted.
TEST(Run, UnsupportedRunsKeepTheirPlace) {
    Input input;
    ASSERT_EQ(
        envelope_outcome(
            R"({"measured": [[{"kind": "paragraph", "id": 1, "runs": [{"kind": "text", "text": "a"}, {"kind": "comment"}, ["lineBreak", null, null]]}, ["x"]]]})",
            &input),
        "ok");
    // std::get throws if the block is not a paragraph, so a wrong kind fails the test instead of
    // reading a bad variant.
    const auto& runs = std::get<ParagraphBlock>(input.measured[0].block.kind).runs;
    // ASSERT stops the test here, so the indexing below never goes past a short list.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<TextRun>(runs[0].kind));
    EXPECT_TRUE(std::holds_alternative<UnsupportedRun>(runs[1].kind));
    EXPECT_TRUE(std::holds_alternative<LineBreakRun>(runs[2].kind));
}

}  // namespace
}  // namespace docx_layout
