// Sections, numbering definitions and list markers in their JSON form.

#include <gtest/gtest.h>

#include <string>

#include "docx_parse/model_json/numbering_json.hpp"
#include "docx_parse/model_json/section_json.hpp"
#include "docx_parse_model_json/model_json_support.hpp"

namespace docx_parse {
namespace {

namespace json = platform::json;
using model_json_test::expect_reads;

using model_json_test::nulls;

// Each expect_reads call passes a codec, an input, the messages the read may give, and a label for
// failures. A list with more than one message lets the reading forms differ.
TEST(SectionNumberingJson, SectionMessages) {
    const auto& S = SECTION_PROPERTIES;
    // A 33-element array reads as the positional form. Every position may be null, so an all-null
    // array is accepted.
    expect_reads(S, nulls(33), {"ok"}, "33 nulls");
    // One element short fails, and the message names the full count of 33.
    expect_reads(S, nulls(32),
                 {"invalid length 32, expected struct SectionProperties with 33 elements"}, "32");
    // A repeated key is listed both as "ok" and as a duplicate-field error, so a form may either
    // take the second value or refuse the key.
    expect_reads(S, R"({"pageWidth":null,"pageWidth":12240})",
                 {"ok", "duplicate field `pageWidth`"}, "twice");
    // The flag needs a JSON boolean; the integer 1 is not turned into true.
    expect_reads(S, R"({"titlePg":1})", {"invalid type: integer `1`, expected a boolean"}, "flag");
    // A header reference with a type but no rId is refused.
    expect_reads(S, R"({"headerReferences":[{"type":"default"}]})", {"missing field `rId`"},
                 "reference");
    // Column entries may not be null, though the columns list itself may hold any number of them.
    expect_reads(S, R"({"columns":[null]})", {"invalid type: null, expected struct Column"},
                 "column null");
    // A column in array form needs both of its two elements.
    expect_reads(S, R"({"columns":[[720]]})",
                 {"invalid length 1, expected struct Column with 2 elements"}, "column short");
    // A bare null is refused for the whole struct, even though each of its fields may be null.
    expect_reads(S, "null", {"invalid type: null, expected struct SectionProperties"}, "null");
    // The document grid in array form needs three elements; two is short even when the first is
    // null.
    expect_reads(S, R"({"docGrid":[null,360]})",
                 {"invalid length 2, expected struct DocumentGrid with 3 elements"}, "grid");
    // A separator reference nested two levels down reports its own two-element count.
    expect_reads(S, R"({"footnotePr":{"separators":[["separator"]]}})",
                 {"invalid length 1, expected struct NoteSeparatorReference with 2 elements"},
                 "separator");
    // Texts outside the parser's words are kept; a key in another case is skipped.
    for (const json_test::Via via : json_test::ALL_VIAS) {
        SectionProperties section;
        ASSERT_EQ(
            json_test::read_via(via, R"({"orientation":"sideways","PageWidth":1})", S, &section),
            "ok");
        EXPECT_EQ(section.orientation, "sideways");
        // pageWidth is optional, so the mis-cased key must leave it unset rather than filled with
        // 1.
        EXPECT_FALSE(section.pageWidth);
    }
}

TEST(SectionNumberingJson, NumberingMessages) {
    // abstractNums must be a sequence; an object is refused even when it is empty.
    expect_reads(NUMBERING_DEFINITIONS, R"({"abstractNums":{},"nums":[]})",
                 {"invalid type: map, expected a sequence"}, "map");
    expect_reads(ABSTRACT_NUMBERING, R"([1,null,null,null,[]])",
                 {"invalid length 5, expected struct AbstractNumbering with 6 elements"}, "five");
    // Four nulls are one too many for the three-element legacy form. Each form words the overflow
    // differently, but none drops the extra element.
    expect_reads(LEGACY_LEVEL, nulls(4),
                 {"invalid length 4, expected fewer elements in array",
                  "invalid length 4, expected 3 elements in sequence", "trailing characters"},
                 "legacy");
    // A whole level given inside an override still needs its own numFmt.
    expect_reads(LEVEL_OVERRIDE, R"({"ilvl":0,"lvl":{"ilvl":0,"lvlText":""}})",
                 {"missing field `numFmt`"}, "override");
    // Keys match case-sensitively, so "abstractnumid" does not fill abstractNumId.
    expect_reads(ABSTRACT_NUMBERING, R"({"abstractnumid":1,"levels":[]})",
                 {"missing field `abstractNumId`"}, "case");
    // "levelOverride" is not a key this codec reads, so its value [1] is skipped without a type
    // check and the read succeeds.
    expect_reads(NUMBERING_INSTANCE, R"({"numId":1,"abstractNumId":2,"levelOverride":[1]})", {"ok"},
                 "skipped key");

    // Every optional member is set, so the written text shows each one.
    ListLevel level;
    level.numFmt = "bullet";
    level.start = 1;
    level.lvlJc = "left";
    level.suffix = "tab";
    level.pPr = ParagraphFormatting{};
    level.rPr = TextFormatting{};
    level.lvlRestart = 0;
    level.isLgl = true;
    level.legacy = LegacyLevel{};
    // Through the value tree, keys come out in byte order and numbers as doubles, such as start 1
    // as 1.0. ilvl and lvlText are written from their defaults, 0 and "".
    EXPECT_EQ(json::to_text(json::to_value(level, LIST_LEVEL)),
              R"({"ilvl":0.0,"isLgl":true,"legacy":{},"lvlJc":"left","lvlRestart":0.0,)"
              R"("lvlText":"","numFmt":"bullet","pPr":{},"rPr":{},"start":1.0,"suffix":"tab"})");
    // Written directly, fields keep declaration order and unset optionals are left out. A
    // default-built level shows ilvl 0, numFmt "decimal" and an empty lvlText.
    EXPECT_EQ(json::to_text(ListLevel{}, LIST_LEVEL),
              R"({"ilvl":0.0,"numFmt":"decimal","lvlText":""})");
}

TEST(SectionNumberingJson, ListRenderingMessages) {
    // Holds the five leading fields, so each case below can add or leave out the rest.
    const std::string marker = R"("marker":"1.","level":0,"numId":1,"isBullet":false,)"
                               R"("numFmt":"decimal")";
    // levelNumFmts is required even though it may be an empty list.
    expect_reads(LIST_RENDERING, "{" + marker + "}", {"missing field `levelNumFmts`"}, "no fmts");
    // The array form needs 18 positions; 17 with a trailing null is short.
    expect_reads(LIST_RENDERING,
                 R"(["1.",0,1,false,"decimal",null,null,null,null,null,null,null,[],null,null,)"
                 R"(null,null])",
                 {"invalid length 17, expected struct ListRendering with 18 elements"}, "17");
    // hangingIndent reads as a boolean, so the number 360 is refused.
    expect_reads(LIST_RENDERING, "{" + marker + R"(,"levelNumFmts":[],"hangingIndent":360})",
                 {"invalid type: integer `360`, expected a boolean"}, "hanging");
    ListRendering rendering;
    rendering.marker = "a)";
    rendering.numFmt = "lowerLetter";
    // The json delimiter is needed because the expected text contains the sequence that would end
    // a plain raw string. Unset optionals are left out, but levelNumFmts is written even when
    // empty.
    EXPECT_EQ(json::to_text(rendering, LIST_RENDERING),
              R"json({"marker":"a)","level":0.0,"numId":0.0,"isBullet":false,)json"
              R"("numFmt":"lowerLetter","levelNumFmts":[]})");
}

TEST(SectionNumberingJson, GeneratedRecordsRoundTripThroughEveryForm) {
    // One filler serves all three record types in each of the 100 rounds. round_trip returns "ok"
    // or a message, and the round index is printed on failure.
    model_json_test::RecordFiller filler(26);
    for (int i = 0; i < 100; ++i) {
        SectionProperties section;
        filler.fill(section);
        ASSERT_EQ(model_json_test::round_trip(section, SECTION_PROPERTIES), "ok") << i;
        NumberingDefinitions numbering;
        filler.fill(numbering);
        ASSERT_EQ(model_json_test::round_trip(numbering, NUMBERING_DEFINITIONS), "ok") << i;
        ListRendering rendering;
        filler.fill(rendering);
        ASSERT_EQ(model_json_test::round_trip(rendering, LIST_RENDERING), "ok") << i;
    }
}

}  // namespace
}  // namespace docx_parse
