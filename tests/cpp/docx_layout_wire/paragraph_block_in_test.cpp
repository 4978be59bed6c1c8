/*
 * Checks reading a whole paragraph block on both paths. The last group reads it through BLOCK_IN,
 * where a paragraph is one tagged kind of block. Rows cover the required id, the seven-slot
 * positional form, content-control groups, nested attributes and run kinds. Run kinds are chosen
 * by word on both paths, and by position only on the buffered path. The rows are TwoPathCase
 * entries checked by expect_both_paths, as in the attribute tests.
 */
#include "docx_layout/wire/paragraph_block_in.hpp"

#include <gtest/gtest.h>

#include "docx_layout/wire/block_in.hpp"
#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

using wire_test::expect_both_paths;
using wire_test::TwoPathCase;

// "id" is required but may be null, which is written back as null. "sdtGroups" and "runs" are
// always written, as [] when absent. "kind" on a bare paragraph record is skipped. Positions are
// i64 and may be negative. The positional form reads once it reaches the id in its second slot,
// and arrays shorter than that are refused. A group with nothing set gets empty id and sdtType. In
// a group's array form the fourth slot here is null and is left out. Extra writer keys such as
// controlId are dropped.
TEST(ParagraphBlockIn, IdentityGroupsAndPositions) {
    const TwoPathCase cases[] = {
        {R"({"id":7})", R"({"sdtGroups":[],"id":7,"runs":[]})"},
        {R"({"id":null,"paraId":null,"attrs":null,"pmStart":null})",
         R"({"sdtGroups":[],"id":null,"runs":[]})"},
        {R"({"kind":"x","id":"p-3","paraId":"0A0B","pmStart":12,"pmEnd":-4})",
         R"({"sdtGroups":[],"id":"p-3","paraId":"0A0B","runs":[],"pmStart":12,"pmEnd":-4})"},
        {R"({"runs":[]})", "error: missing field `id`"},
        {"[]", "error: invalid length 1, expected struct ParagraphBlockIn with 7 elements"},
        {"[[]]", "error: invalid length 1, expected struct ParagraphBlockIn with 7 elements"},
        {R"([[],"p"])", R"({"sdtGroups":[],"id":"p","runs":[]})"},
        {R"([[],1,null,[],null,null,null,null])",
         "error: invalid length 8, expected 7 elements in sequence",
         "error: invalid length 8, expected fewer elements in array"},
        {R"({"id":1,"pmStart":3.5})", "error: invalid type: floating point `3.5`, expected i64"},
        {R"({"id":1,"pmEnd":9223372036854775808})",
         "error: invalid value: integer `9223372036854775808`, expected i64"},
        {R"({"id":1,"paraId":5})", "error: invalid type: integer `5`, expected a string"},
        {R"({"id":1,"runs":null})", "error: invalid type: null, expected a sequence"},
        {R"({"id":1,"sdtGroups":null})", "error: invalid type: null, expected a sequence"},
        {"5", "error: invalid type: integer `5`, expected struct ParagraphBlockIn"},
        // Groups: nothing required, the two texts refuse null, the writer's
        // extra keys dropped.
        {R"({"id":1,"sdtGroups":[{},["g","richText","t",null,"sdtLocked",true]]})",
         R"({"sdtGroups":[{"id":"","sdtType":""},{"id":"g","sdtType":"richText","tag":"t","lock":"sdtLocked","checked":true}],"id":1,"runs":[]})"},
        {R"({"id":1,"sdtGroups":[{"id":"g","sdtType":"text","controlId":4,"pos":9,"controlState":{},"properties":[1]}]})",
         R"({"sdtGroups":[{"id":"g","sdtType":"text"}],"id":1,"runs":[]})"},
        {R"({"id":1,"sdtGroups":[{"id":5}]})",
         "error: invalid type: integer `5`, expected a string"},
        {R"({"id":1,"sdtGroups":[{"id":null}]})", "error: invalid type: null, expected a string"},
        {R"({"id":1,"sdtGroups":[{"checked":"yes"}]})",
         R"(error: invalid type: string "yes", expected a boolean)"},
        {R"({"id":1,"sdtGroups":[5]})", "error: invalid type: integer `5`, expected struct SdtGroupIn"},
        {R"({"id":1,"sdtGroups":[["g","t",null,null,null,null,null,null,null]]})",
         "error: invalid length 9, expected 8 elements in sequence",
         "error: invalid length 9, expected fewer elements in array"},
    };
    for (const auto& c : cases) expect_both_paths(c, PARAGRAPH_BLOCK_IN);
}

// An unknown kind word, including "comment" and the capitalised "Text", reads as unsupported, and
// the run's other keys are dropped. An image run gains width 0.0, height 0.0 and an empty effects
// list. Integer kinds 0, 3 and 9 read on the buffered path as text, lineBreak and unsupported. The
// value-tree path refuses any integer kind. A run with no kind is refused, even in array form.
TEST(ParagraphBlockIn, RunKindsByWordOrByPositionOnlyWhenBuffered) {
    const TwoPathCase cases[] = {
        {R"({"id":1,"runs":[{"kind":"lineBreak"},{"kind":"comment","text":5},{"kind":"unsupported"},{"kind":"image","src":"a"}]})",
         R"({"sdtGroups":[],"id":1,"runs":[{"kind":"lineBreak"},{"kind":"unsupported"},{"kind":"unsupported"},{"kind":"image","src":"a","width":0.0,"height":0.0,"effects":[]}]})"},
        {R"({"id":1,"runs":[{"kind":0},{"kind":3,"pmStart":2},{"kind":9}]})",
         R"({"sdtGroups":[],"id":1,"runs":[{"kind":"text","text":""},{"kind":"lineBreak","pmStart":2},{"kind":"unsupported"}]})",
         "error: invalid type: integer `0`, expected variant identifier"},
        {R"({"id":1,"runs":[[]]})", "error: missing field `kind`"},
        {R"({"id":1,"runs":[{"text":"a"}]})", "error: missing field `kind`"},
        {R"({"id":1,"runs":["text"]})",
         R"(error: invalid type: string "text", expected internally tagged enum RunIn)"},
        {R"({"id":1,"runs":[{"kind":"Text","text":"a"}]})",
         R"({"sdtGroups":[],"id":1,"runs":[{"kind":"unsupported"}]})"},
    };
    for (const auto& c : cases) expect_both_paths(c, PARAGRAPH_BLOCK_IN);
}

// Both the empty object and the empty array read to an attribute record holding only its empty
// rule list.
TEST(ParagraphBlockIn, AttributesPresentEmptyOrAbsent) {
    const TwoPathCase cases[] = {
        {R"({"id":1,"attrs":{}})", R"({"sdtGroups":[],"id":1,"runs":[],"attrs":{"horizontalRules":[]}})"},
        {R"({"id":1,"attrs":[]})", R"({"sdtGroups":[],"id":1,"runs":[],"attrs":{"horizontalRules":[]}})"},
        {R"({"id":1,"attrs":"x"})",
         R"(error: invalid type: string "x", expected struct ParaAttrsIn)"},
        // The attributes' first refusal ends the block's read.
        {R"({"id":1,"attrs":{"bidi":1},"pmStart":2})",
         "error: invalid type: integer `1`, expected a boolean"},
    };
    for (const auto& c : cases) expect_both_paths(c, PARAGRAPH_BLOCK_IN);
}

// Through BLOCK_IN, "kind":"paragraph" is written first. The array form puts the kind word first,
// then the paragraph's slots. "Paragraph" with a capital reads as an unsupported block, and none
// of its other keys are kept. Kind 0 is taken by position on the buffered path only.
TEST(ParagraphBlockIn, IsTheParagraphKindOfABlock) {
    const TwoPathCase cases[] = {
        {R"({"id":7,"kind":"paragraph"})", R"({"kind":"paragraph","sdtGroups":[],"id":7,"runs":[]})"},
        {R"(["paragraph",[],"p",null,[{"kind":"text","text":"a"}]])",
         R"({"kind":"paragraph","sdtGroups":[],"id":"p","runs":[{"kind":"text","text":"a"}]})"},
        {R"(["paragraph",[]])",
         "error: invalid length 1, expected struct ParagraphBlockIn with 7 elements"},
        {R"({"kind":0,"id":7})", R"({"kind":"paragraph","sdtGroups":[],"id":7,"runs":[]})",
         "error: invalid type: integer `0`, expected variant identifier"},
        {R"({"kind":"Paragraph","id":7})", R"({"kind":"unsupported"})"},
    };
    for (const auto& c : cases) expect_both_paths(c, BLOCK_IN);
}

}  // namespace
}  // namespace docx_layout
