/*
 * Checks how paragraph blocks and their attribute records are read from JSON objects and arrays,
 * written back and refused. The written text puts members in a fixed order rather than input
 * order, with numbers as floats. One test inspects the parsed Input to show that empty and absent
 * attrs differ. The attribute-record test reads each written result again to check that it is
 * stable.
 */
#include "docx_layout/input/paragraph_block.hpp"

#include <gtest/gtest.h>

#include <string>

#include "envelope_outcome.hpp"

namespace docx_layout {
namespace {

using testing::block_outcome;
using testing::Case;
using testing::envelope_outcome;

// Wraps an attrs value in a minimal paragraph block with id 1 and no runs; written_with_attrs
// gives the matching written form.
std::string with_attrs(std::string_view attrs) {
    return R"({"kind": "paragraph", "id": 1, "runs": [], "attrs": )" + std::string(attrs) + "}";
}
std::string written_with_attrs(std::string_view attrs) {
    return R"({"kind":"paragraph","id":1.0,"runs":[],"attrs":)" + std::string(attrs) + "}";
}

// Builds a 38-element ParagraphAttrs array: the given first element followed by 37 nulls.
std::string thirty_eight(std::string_view first) {
    std::string text(1, '[');
    text += first;
    for (int i = 1; i < 38; ++i) text += ", null";
    return text + "]";
}

TEST(ParagraphBlock, MembersAndRefusals) {
    // An unknown key such as note is ignored, a string id is kept, and sdtGroups is written first
    // when present. A null sdtGroups or attrs is dropped. The array form takes the tag and seven
    // members, with id in the second slot. An empty horizontalRules writes nothing while null is
    // refused, and the first slot of the 38-element form behaves the same way. Wrongly cased keys
    // such as Bidi are ignored.
    const Case cases[] = {
        {R"({"kind": "paragraph", "id": 1, "runs": []})",
         R"({"kind":"paragraph","id":1.0,"runs":[]})"},
        {R"({"runs": [], "note": 5, "id": "p1", "kind": "paragraph", "paraId": "00AB", "pmStart": 3, "pmEnd": 9, "sdtGroups": []})",
         R"({"kind":"paragraph","sdtGroups":[],"id":"p1","paraId":"00AB","runs":[],"pmStart":3.0,"pmEnd":9.0})"},
        {R"({"kind": "paragraph", "runs": []})", "error: missing field `id`"},
        {R"({"kind": "paragraph", "id": 1})", "error: missing field `runs`"},
        {R"({"kind": "paragraph", "id": 1, "runs": null})",
         "error: invalid type: null, expected a sequence"},
        {R"({"kind": "paragraph", "id": 1, "runs": [], "sdtGroups": null, "attrs": null})",
         R"({"kind":"paragraph","id":1.0,"runs":[]})"},
        {R"(["paragraph", []])",
         "error: invalid length 1, expected struct ParagraphBlock with 7 elements"},
        {R"(["paragraph", null, 4, null, [], null, null, null])",
         R"({"kind":"paragraph","id":4.0,"runs":[]})"},
        {R"(["paragraph", null, 4, null, [], null, null, null, null])",
         "error: invalid length 8, expected 7 elements in sequence"},
        {with_attrs("{}"), written_with_attrs("{}")},
        {with_attrs(R"({"horizontalRules": []})"), written_with_attrs("{}")},
        {with_attrs(R"({"horizontalRules": null})"),
         "error: invalid type: null, expected a sequence"},
        {with_attrs(R"({"keepNext": false, "widowControl": true, "Bidi": 3})"),
         written_with_attrs(R"({"keepNext":false,"widowControl":true})")},
        {with_attrs(R"({"bidi": true, "bidi": true})"), "error: duplicate field `bidi`"},
        {with_attrs(R"({"keepNext": "yes"})"),
         "error: invalid type: string \"yes\", expected a boolean"},
        {with_attrs(R"({"styleId": 5})"), "error: invalid type: integer `5`, expected a string"},
        {with_attrs(R"({"pPrIns": {"b": 2, "a": "x"}, "pPrDel": null, "effectiveStyleId": ""})"),
         written_with_attrs(R"({"effectiveStyleId":"","pPrIns":{"a":"x","b":2}})")},
        {with_attrs(R"({"tabs": null, "numPr": {"numId": 3, "ilvl": 0}})"),
         written_with_attrs(R"({"numPr":{"numId":3.0,"ilvl":0.0}})")},
        {with_attrs(R"({"tabs": []})"), written_with_attrs(R"({"tabs":[]})")},
        {with_attrs(thirty_eight("[]")), written_with_attrs("{}")},
        {with_attrs(thirty_eight("null")), "error: invalid type: null, expected a sequence"},
        {with_attrs("[[]]"),
         "error: invalid length 1, expected struct ParagraphAttrs with 38 elements"},
        {with_attrs("5"), "error: invalid type: integer `5`, expected struct ParagraphAttrs"},
    };
    for (const auto& c : cases) EXPECT_EQ(block_outcome(c.input), c.expected) << c.input;
}

// The envelope holds two measured entries, each a block paired with ["x"]; the first has attrs {}
// and the second attrs null.
TEST(ParagraphBlock, AttrsEmptyAndAbsentDiffer) {
    Input input;
    ASSERT_EQ(envelope_outcome(R"({"measured": [[)" + with_attrs("{}") + R"(, ["x"]], [)" +
                                   with_attrs("null") + R"(, ["x"]]]})",
                               &input),
              "ok");
    // Each entry's block must hold a ParagraphBlock in its kind variant, otherwise std::get throws
    // bad_variant_access.
    const auto& empty = std::get<ParagraphBlock>(input.measured[0].block.kind);
    const auto& none = std::get<ParagraphBlock>(input.measured[1].block.kind);
    // attrs {} is held as a present, default ParagraphAttrs, while null leaves the optional empty,
    // so the two can be told apart after reading.
    ASSERT_TRUE(empty.attrs.has_value());
    EXPECT_EQ(*empty.attrs, ParagraphAttrs{});
    EXPECT_FALSE(none.attrs.has_value());
}

TEST(ParagraphBlock, AttributeRecords) {
    // Each row gives an attrs value and, on success, only the inner attrs text, which the loop
    // wraps. Spacing, indent, borders, tabs and horizontal rules are tried in object and array
    // form. A bar border sits in the sixth array slot. Horizontal rules write width and
    // widthPercent as null even when they are not given.
    const Case cases[] = {
        {R"({"spacing": {}})", R"({"spacing":{}})"},
        {R"({"spacing": null})", "{}"},
        {R"({"spacing": {"before": null, "before": 6}})", "error: duplicate field `before`"},
        {R"({"spacing": [1, 2, 3]})",
         "error: invalid length 3, expected struct ParagraphSpacing with 7 elements"},
        {R"({"spacing": [1, 2, 3, 4, 5, "a", "b", 8]})",
         "error: invalid length 8, expected 7 elements in sequence"},
        {R"({"spacing": [null, null, 12, 6, null, null, null]})",
         R"({"spacing":{"before":12.0,"after":6.0}})"},
        {R"({"spacing": {"Before": 12, "lineRule": "auto", "line": 240}})",
         R"({"spacing":{"line":240.0,"lineRule":"auto"}})"},
        {R"({"spacing": {"lineRule": 240}})",
         "error: invalid type: integer `240`, expected a string"},
        {R"({"spacingExplicit": {"before": 1}})",
         "error: invalid type: integer `1`, expected a boolean"},
        {R"({"spacingExplicit": [true]})",
         "error: invalid length 1, expected struct SpacingExplicit with 2 elements"},
        {R"({"indent": [1, 2, 3, -4]})",
         R"({"indent":{"left":1.0,"right":2.0,"firstLine":3.0,"hanging":-4.0}})"},
        {R"({"borders": {"top": null, "left": {"style": "single", "width": 0.5}}})",
         R"({"borders":{"left":{"style":"single","width":0.5}}})"},
        {R"({"borders": [null, null, null, null, null, {"color": "000000"}]})",
         R"({"borders":{"bar":{"color":"000000"}}})"},
        {R"({"borders": {"top": [null]}})",
         "error: invalid length 1, expected struct BorderStyle with 4 elements"},
        {R"({"tabs": [{"pos": 720}]})", "error: missing field `val`"},
        {R"({"tabs": [{"val": "left"}]})", "error: missing field `pos`"},
        {R"({"tabs": [{"val": "left", "pos": null}]})", "error: invalid type: null, expected f64"},
        {R"({"tabs": [null]})", "error: invalid type: null, expected struct TabStop"},
        {R"({"tabs": [["left", 720]]})",
         "error: invalid length 2, expected struct TabStop with 3 elements"},
        {R"({"tabs": [["left", 720, null], {"val": "right", "pos": 9000, "leader": "dot"}]})",
         R"({"tabs":[{"val":"left","pos":720.0},{"val":"right","pos":9000.0,"leader":"dot"}]})"},
        {R"({"horizontalRules": [{}]})", "error: missing field `height`"},
        {R"({"horizontalRules": [{"height": 1, "alignment": "left"}]})",
         "error: missing field `noShade`"},
        {R"({"horizontalRules": [{"height": 1, "alignment": "left", "noShade": null}]})",
         "error: invalid type: null, expected a boolean"},
        {R"({"horizontalRules": [{"height": 1, "alignment": "left", "noShade": true, "color": "red", "pmStart": 1, "pmEnd": 2}]})",
         R"({"horizontalRules":[{"width":null,"widthPercent":null,"height":1.0,"alignment":"left","noShade":true,"color":"red","pmStart":1.0,"pmEnd":2.0}]})"},
        {R"({"horizontalRules": [[null, 50, 1, "center", false, "red", 1, 2]]})",
         R"({"horizontalRules":[{"width":null,"widthPercent":50.0,"height":1.0,"alignment":"center","noShade":false,"color":"red","pmStart":1.0,"pmEnd":2.0}]})"},
    };
    for (const auto& c : cases) {
        const std::string outcome = block_outcome(with_attrs(c.input));
        // Error strings are compared as they are; other expectations are wrapped in the written
        // paragraph.
        const std::string expected =
            c.expected.starts_with("error: ") ? c.expected : written_with_attrs(c.expected);
        EXPECT_EQ(outcome, expected) << c.input;
        // What is written reads back to the same text.
        if (!c.expected.starts_with("error: ")) {
            // Reading the written text must give the same text again, so each written form
            // survives a second read and write unchanged.
            EXPECT_EQ(block_outcome(outcome), outcome) << c.input;
        }
    }
}

}  // namespace
}  // namespace docx_layout
