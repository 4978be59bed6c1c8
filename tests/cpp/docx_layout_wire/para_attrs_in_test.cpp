/*
 * Checks that the paragraph attribute record reads the same way whether it comes from buffered
 * content or straight from a value tree. Each row is a TwoPathCase: the input text, then either
 * the record written back or an "error: …" text. A third entry gives the value-tree outcome where
 * it differs, which in these rows is always an over-long array. expect_both_paths runs every row
 * through the PARA_ATTRS_IN codec on both paths. The repeated-key group at the end checks only the
 * buffered path.
 */
#include "docx_layout/wire/para_attrs_in.hpp"

#include <gtest/gtest.h>

#include <string>

#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

using wire_test::expect_both_paths;
using wire_test::read_buffered;
using wire_test::TwoPathCase;

// Written form of a record with nothing set: "horizontalRules" is written even when empty, while
// unset optional keys are left out. A row expecting this means every key in its input was read as
// absent or skipped.
const std::string NO_RULES = R"({"horizontalRules":[]})";

// Builds the positional form with n elements: an empty array in the horizontal-rules slot, then
// n-1 nulls. For example, n=3 gives "[[],null,null]". For n of 1 or less the loop never runs and
// the result is "[[]]".
std::string array_of_nulls(int n) {
    std::string text = "[[]";
    // Starts at 1 because the first element, the empty rule list, is already in the text.
    for (int i = 1; i < n; ++i) text += ",null";
    return text + "]";
}

// The positional form takes at most 22 elements: 22 reads and 23 is refused. The two paths word
// that refusal differently. A null in an optional slot reads as absent, but "horizontalRules" is a
// sequence and refuses null. In the positional row the second slot is alignment and the third is
// spacing. The whole number 1 is written back as 1.0 because spacing holds f64. Keys the record
// does not read are skipped, including "Bidi", which differs from "bidi" only in case.
TEST(ParaAttrsIn, FormsNullsAndSkippedKeys) {
    const TwoPathCase cases[] = {
        {"{}", NO_RULES},
        {"[]", NO_RULES},
        {array_of_nulls(22), NO_RULES},
        {array_of_nulls(23), "error: invalid length 23, expected 22 elements in sequence",
         "error: invalid length 23, expected fewer elements in array"},
        {R"([[],"center",{"before":1}])",
         R"({"horizontalRules":[],"alignment":"center","spacing":{"before":1.0}})"},
        {R"({"alignment":null,"spacing":null,"bidi":null,"borders":null,"tabs":null,"pPrIns":null,"listMarkerRevision":null,"defaultFontSize":null})",
         NO_RULES},
        {R"({"horizontalRules":null})", "error: invalid type: null, expected a sequence"},
        // Keys the wire does not keep are skipped whatever they hold.
        {R"({"keepNext":"x","numPr":5,"styleId":[],"spacingExplicit":null,"Bidi":1})", NO_RULES},
        {R"({"bidi":1})", "error: invalid type: integer `1`, expected a boolean"},
        {R"({"listMarkerFontSize":12,"defaultFontSize":10.5,"autoSpaceDE":false})",
         R"({"horizontalRules":[],"listMarkerFontSize":12.0,"defaultFontSize":10.5,"autoSpaceDE":false})"},
        {R"({"listMarkerFontSize":"12"})", R"(error: invalid type: string "12", expected f64)"},
        {R"({"shading":7})", "error: invalid type: integer `7`, expected a string"},
        {"true", "error: invalid type: boolean `true`, expected struct ParaAttrsIn"},
    };
    // Every row uses the same codec on both paths, so any difference between the paths shows up as
    // a failure on one of them.
    for (const auto& c : cases) expect_both_paths(c, PARA_ATTRS_IN);
}

// The revision reads from a bare string or from a map with one key whose value is unit. Only a
// null value counts as unit on both paths. An empty map is accepted as unit only on the buffered
// path. Variant words are matched exactly, so "Del" is refused. Unlike an unknown record key, an
// unknown variant word is never skipped. A map with zero keys or with two keys is refused.
TEST(ParaAttrsIn, ListMarkerRevisionIsInsOrDel) {
    // Shared expected form; three rows read to it, showing that "del" as a string and as a map
    // give the same record.
    const std::string del = R"({"horizontalRules":[],"listMarkerRevision":"del"})";
    const TwoPathCase cases[] = {
        {R"({"listMarkerRevision":"ins"})", R"({"horizontalRules":[],"listMarkerRevision":"ins"})"},
        {R"({"listMarkerRevision":"del"})", del},
        {R"({"listMarkerRevision":{"del":null}})", del},
        {R"({"listMarkerRevision":{"del":{}}})", del,
         "error: invalid type: map, expected unit"},
        {R"({"listMarkerRevision":{"ins":true}})",
         "error: invalid type: boolean `true`, expected unit"},
        {R"({"listMarkerRevision":"Del"})", "error: unknown variant `Del`, expected `ins` or `del`"},
        {R"({"listMarkerRevision":"moveFrom"})",
         "error: unknown variant `moveFrom`, expected `ins` or `del`"},
        {R"({"listMarkerRevision":{}})", "error: invalid value: map, expected map with a single key"},
        {R"({"listMarkerRevision":{"ins":null,"del":null}})",
         "error: invalid value: map, expected map with a single key"},
        {R"({"listMarkerRevision":5})", "error: invalid type: integer `5`, expected string or map"},
    };
    for (const auto& c : cases) expect_both_paths(c, PARA_ATTRS_IN);
}

// A tab stop reads from an object or from an array in the order val, pos, leader. An empty array
// gives an empty tab stop, and 4 elements are refused. Of the spacing keys, only "before" is
// written back; "line", "lineRule" and "after" do not come back. Spacing arrays stop at 2
// elements. An indent array maps in order to left, right and firstLine, up to 4 elements. A
// revision keeps revisionId, author and date and drops other keys; a null author is left out.
// revisionId must be an i64. The value 9223372036854775808 is one past the largest i64 and is
// refused.
TEST(ParaAttrsIn, TabsSpacingIndentAndRevisions) {
    const TwoPathCase cases[] = {
        {R"({"tabs":[]})", R"({"horizontalRules":[],"tabs":[]})"},
        {R"({"tabs":[{"pos":12},["left",720,"dot"],[]]})",
         R"({"horizontalRules":[],"tabs":[{"pos":12.0},{"val":"left","pos":720.0,"leader":"dot"},{}]})"},
        {R"({"tabs":[5]})", "error: invalid type: integer `5`, expected struct TabStopIn"},
        {R"({"tabs":[null]})", "error: invalid type: null, expected struct TabStopIn"},
        {R"({"tabs":{}})", "error: invalid type: map, expected a sequence"},
        {R"({"tabs":[["left",1,"dot",4]]})",
         "error: invalid length 4, expected 3 elements in sequence",
         "error: invalid length 4, expected fewer elements in array"},
        {R"({"spacing":{"before":12,"line":18,"lineRule":"auto","after":null}})",
         R"({"horizontalRules":[],"spacing":{"before":12.0}})"},
        {R"({"spacing":{"before":"12"}})", R"(error: invalid type: string "12", expected f64)"},
        {R"({"spacing":[1,2,3]})", "error: invalid length 3, expected 2 elements in sequence",
         "error: invalid length 3, expected fewer elements in array"},
        {R"({"indent":[10,0,24]})",
         R"({"horizontalRules":[],"indent":{"left":10.0,"right":0.0,"firstLine":24.0}})"},
        {R"({"indent":[1,2,3,4,5]})", "error: invalid length 5, expected 4 elements in sequence",
         "error: invalid length 5, expected fewer elements in array"},
        {R"({"pPrIns":{"revisionId":-7,"author":"a","extra":[1]},"pPrDel":[7,null,"2024"]})",
         R"({"horizontalRules":[],"pPrIns":{"revisionId":-7,"author":"a"},"pPrDel":{"revisionId":7,"date":"2024"}})"},
        {R"({"pPrIns":{"revisionId":1.5}})", "error: invalid type: floating point `1.5`, expected i64"},
        {R"({"pPrIns":{"revisionId":"7"}})", R"(error: invalid type: string "7", expected i64)"},
        {R"({"pPrIns":{"revisionId":9223372036854775808}})",
         "error: invalid value: integer `9223372036854775808`, expected i64"},
        {R"({"pPrDel":"a"})", R"(error: invalid type: string "a", expected struct RevisionInfoIn)"},
        {R"({"pPrDel":[1,"a","b","c"]})", "error: invalid length 4, expected 3 elements in sequence",
         "error: invalid length 4, expected fewer elements in array"},
    };
    for (const auto& c : cases) expect_both_paths(c, PARA_ATTRS_IN);
}

// A null side is dropped, and so are "inside" and "Top": only "bar" comes back from the mixed row.
// The array form fills sides in order, first top, then bottom, up to 6 elements. An edge reads
// from an object or from an array ordered color, style, width, space. The object form is written
// back in that same order whatever the input order was. Width must be a number.
TEST(ParaAttrsIn, BordersAndEdges) {
    const TwoPathCase cases[] = {
        {R"({"borders":{}})", R"({"horizontalRules":[],"borders":{}})"},
        {R"({"borders":{"top":null,"bar":{},"inside":{"style":"single"},"Top":5}})",
         R"({"horizontalRules":[],"borders":{"bar":{}}})"},
        {R"({"borders":[["#000000","single",1,4],[]]})",
         R"({"horizontalRules":[],"borders":{"top":{"color":"#000000","style":"single","width":1.0,"space":4.0},"bottom":{}}})"},
        {R"({"borders":{"left":{"space":2,"width":0.5,"style":"dashed","color":"red"}}})",
         R"({"horizontalRules":[],"borders":{"left":{"color":"red","style":"dashed","width":0.5,"space":2.0}}})"},
        {R"({"borders":{"top":5}})", "error: invalid type: integer `5`, expected struct BorderEdgeIn"},
        {R"({"borders":{"top":{"width":true}}})",
         "error: invalid type: boolean `true`, expected f64"},
        {R"({"borders":{"top":["a","b",1,2,3]}})",
         "error: invalid length 5, expected 4 elements in sequence",
         "error: invalid length 5, expected fewer elements in array"},
        {R"({"borders":[null,null,null,null,null,null,null]})",
         "error: invalid length 7, expected 6 elements in sequence",
         "error: invalid length 7, expected fewer elements in array"},
        {R"({"borders":"single"})",
         R"(error: invalid type: string "single", expected struct ParaBordersIn)"},
    };
    for (const auto& c : cases) expect_both_paths(c, PARA_ATTRS_IN);
}

// A horizontal rule has no optional parts. Its array form needs exactly 8 elements. Seven or zero
// elements are refused with a message naming 8. Nine elements are refused with the usual over-long
// message, which differs between the paths. In the object form, input key order does not matter
// and the unknown "x" is dropped. A missing alignment or height is refused, and height refuses
// null.
TEST(ParaAttrsIn, HorizontalRulesAreWholeRecords) {
    // Width is written as an explicit null rather than left out. The two rows show that the whole
    // numbers 50, 2, 3 and 4 come back as floats.
    const std::string rule = R"({"width":null,"widthPercent":50.0,"height":2.0,"alignment":"center","noShade":true,"color":"auto","pmStart":3.0,"pmEnd":4.0})";
    const TwoPathCase cases[] = {
        {R"({"horizontalRules":[[null,50,2,"center",true,"auto",3,4]]})",
         R"({"horizontalRules":[)" + rule + "]}"},
        {R"({"horizontalRules":[{"pmEnd":4,"pmStart":3,"color":"auto","noShade":true,"alignment":"center","height":2,"widthPercent":50,"x":1}]})",
         R"({"horizontalRules":[)" + rule + "]}"},
        {R"({"horizontalRules":[[null,50,2,"center",true,"auto",3]]})",
         "error: invalid length 7, expected struct HorizontalRule with 8 elements"},
        {R"({"horizontalRules":[[]]})",
         "error: invalid length 0, expected struct HorizontalRule with 8 elements"},
        {R"({"horizontalRules":[[null,50,2,"center",true,"auto",3,4,5]]})",
         "error: invalid length 9, expected 8 elements in sequence",
         "error: invalid length 9, expected fewer elements in array"},
        {R"({"horizontalRules":[{"noShade":true,"pmStart":1,"pmEnd":2,"height":1}]})",
         "error: missing field `alignment`"},
        {R"({"horizontalRules":[{"alignment":"left"}]})", "error: missing field `height`"},
        {R"({"horizontalRules":[{"height":null}]})", "error: invalid type: null, expected f64"},
        {R"({"horizontalRules":[{"noShade":0}]})",
         "error: invalid type: integer `0`, expected a boolean"},
        {R"({"horizontalRules":[null]})", "error: invalid type: null, expected struct HorizontalRule"},
    };
    for (const auto& c : cases) expect_both_paths(c, PARA_ATTRS_IN);
}

// A value tree holds each key once; buffered content keeps a repeat, which
// is refused.
TEST(ParaAttrsIn, RepeatedKeysRefusedWhereTheyCanOccur) {
    // The styleId row shows that the refusal applies only to keys the record reads; a skipped key
    // may repeat freely.
    const TwoPathCase cases[] = {
        {R"({"tabs":[],"tabs":null})", "error: duplicate field `tabs`"},
        {R"({"borders":{"top":{},"top":null}})", "error: duplicate field `top`"},
        {R"({"spacing":{"before":1,"before":2}})", "error: duplicate field `before`"},
        {R"({"styleId":"a","styleId":"b"})", NO_RULES},
    };
    // Only the buffered path is checked, because the repeats cannot survive into a value tree to
    // be refused.
    for (const auto& c : cases)
        EXPECT_EQ(read_buffered(c.input, PARA_ATTRS_IN), c.buffered)
            << c.input;
}

}  // namespace
}  // namespace docx_layout
