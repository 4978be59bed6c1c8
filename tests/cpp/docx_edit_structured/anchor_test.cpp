// Anchors in both directions: every kind round-trips through both readers,
// and each refusal carries the reader's exact message.

#include <gtest/gtest.h>

#include "docx_edit/structured/record_codecs.hpp"
#include "docx_edit_structured/read_outcome.hpp"

using docx_edit::Anchor;
using structured_test::From;
using structured_test::read_outcome;

namespace {

// Holds one anchor of each kind. It adds a source-part anchor with an empty path and a paragraph
// anchor whose texts need escapes. Offsets and table indexes use 4294967295, the largest u32, so
// the readers' range checks are reached at their top edge. The tests below pick entries by index.
const Anchor EVERY_KIND[] = {
    {docx_edit::ParagraphAnchor{"body", "1A2B3C4D"}},
    {docx_edit::TextRange{
        "hf:rId7", {"P1", 0}, {"P1", 4294967295u}, docx_edit::RangeView::Original}},
    {docx_edit::TableAnchor{"body:t0:r1c2", 4294967295u}},
    {docx_edit::ControlAnchor{"body", "body:sdt3"}},
    {docx_edit::SourcePartAnchor{"word/document.xml", std::string(64, 'a'), {0, 4, 2}}},
    {docx_edit::SourcePartAnchor{"word/footnotes.xml", std::string(64, 'f'), {}}},
    {docx_edit::UnlocatedAnchor{"fn:3", docx_edit::UnlocatedReason::StoryTooLarge}},
    // Texts that need escapes come back unchanged.
    {docx_edit::ParagraphAnchor{"comment:\"q\"\x01\\", "X\n"}},
};

}  // namespace

// Each anchor is written, then read back by both the text reader and the buffered reader.
// read_outcome returns "ok" on success or the refusal message otherwise. json_size must also equal
// the written length, which keeps counting and writing in step.
TEST(Anchors, EveryKindRoundTripsThroughBothReaders) {
    for (const Anchor& anchor : EVERY_KIND) {
        const std::string text = anchor.to_json();
        for (From from : {From::Text, From::Buffered}) {
            Anchor back;
            ASSERT_EQ(read_outcome(from, text, docx_edit::records::ANCHOR, &back), "ok") << text;
            EXPECT_EQ(back, anchor) << text;
        }
        EXPECT_EQ(anchor.json_size(), text.size()) << text;
    }
}

TEST(Anchors, WrittenForms) {
    EXPECT_EQ(EVERY_KIND[1].to_json(),
              R"({"kind":"range","story":"hf:rId7","start":{"paraId":"P1","offset":0},)"
              R"("end":{"paraId":"P1","offset":4294967295},"view":"original"})");
    EXPECT_EQ(EVERY_KIND[5].to_json(),
              R"({"kind":"sourcePart","part":"word/footnotes.xml","partSha256":")" +
                  std::string(64, 'f') + R"(","path":[]})");
    EXPECT_EQ(EVERY_KIND[6].to_json(),
              R"({"kind":"unlocated","story":"fn:3","reason":"story-too-large"})");
    EXPECT_EQ(EVERY_KIND[7].to_json(),
              R"({"kind":"paragraph","story":"comment:\"q\"\u0001\\","paraId":"X\n"})");
}

// The readers accept more than they write: keys in any order, and unknown keys such as note
// skipped whatever their value. They also take a positional array form with the kind first,
// positions as [paraId, offset] arrays, and a view or reason given as a one-key object holding
// null or {}.
TEST(Anchors, LenientForms) {
    const Anchor paragraph{docx_edit::ParagraphAnchor{"body", "X"}};
    const Anchor range{
        docx_edit::TextRange{"body", {"X", 0}, {"X", 5}, docx_edit::RangeView::Original}};
    const Anchor missing{
        docx_edit::UnlocatedAnchor{"body", docx_edit::UnlocatedReason::MissingStory}};
    struct Case {
        const char* text;
        const Anchor* expected;
    };
    const Case cases[] = {
        {R"({"story":"body","paraId":"X","kind":"paragraph"})", &paragraph},
        {R"({"kind":"paragraph","note":[1,{}],"story":"body","paraId":"X"})", &paragraph},
        {R"(["paragraph","body","X"])", &paragraph},
        {R"(["range","body",["X",0],["X",5],"original"])", &range},
        {R"({"kind":"range","story":"body","start":{"paraId":"X","offset":0,"extra":1},)"
         R"("end":{"offset":5,"paraId":"X"},"view":{"original":null}})",
         &range},
        {R"({"kind":"unlocated","story":"body","reason":{"missing-story":null}})", &missing},
        // Unknown keys of positions and ranges are skipped, and a view may be
        // a one-key object holding {}.
        {R"({"kind":"range","story":"body","start":["X",0],"end":["X",5],"view":{"original":{}},)"
         R"("note":1})",
         &range},
    };
    for (const auto& c : cases) {
        for (From from : {From::Text, From::Buffered}) {
            Anchor back;
            ASSERT_EQ(read_outcome(from, c.text, docx_edit::records::ANCHOR, &back), "ok")
                << c.text;
            EXPECT_EQ(back, *c.expected) << c.text;
        }
    }
}

TEST(Anchors, Refusals) {
    // This is the list of accepted kind names, shared by the unknown-variant message. Matching is
    // case-sensitive, so Paragraph is refused.
    constexpr const char* KINDS =
        "one of `paragraph`, `range`, `table`, `control`, `sourcePart`, `unlocated`";
    struct Case {
        const char* text;
        const char* from_text;
        const char* from_buffered;
    };
    const std::string unknown = std::string("unknown variant `Paragraph`, expected ") + KINDS;
    // Each case gives the text reader's message and then the buffered reader's; they differ only
    // where the kind is a number. The buffered reader takes index 0 as paragraph, and with six
    // kinds, index 6 fails the range 0 <= i < 6. Array lengths count the fields after the kind, so
    // ["paragraph","body"] has length 1 against the two fields story and paraId. 4294967296 is one
    // past the u32 maximum, and the maximum itself passes.
    const Case cases[] = {
        {R"({"story":"body","paraId":"X"})", "missing field `kind`", "missing field `kind`"},
        {R"({"kind":"paragraph","kind":"paragraph","story":"b","paraId":"X"})",
         "duplicate field `kind`", "duplicate field `kind`"},
        {R"({"kind":"Paragraph","story":"body","paraId":"X"})", unknown.c_str(), unknown.c_str()},
        // An index names the kind only in buffered content.
        {R"({"kind":0,"story":"body","paraId":"X"})",
         "invalid type: integer `0`, expected variant identifier", "ok"},
        {R"({"kind":6,"story":"body","paraId":"X"})",
         "invalid type: integer `6`, expected variant identifier",
         "invalid value: integer `6`, expected variant index 0 <= i < 6"},
        {R"(["paragraph","body"])",
         "invalid length 1, expected struct variant Anchor::Paragraph with 2 elements",
         "invalid length 1, expected struct variant Anchor::Paragraph with 2 elements"},
        {R"(["paragraph"])",
         "invalid length 0, expected struct variant Anchor::Paragraph with 2 elements",
         "invalid length 0, expected struct variant Anchor::Paragraph with 2 elements"},
        {R"(["paragraph","body","X","Y"])", "invalid length 3, expected 2 elements in sequence",
         "invalid length 3, expected 2 elements in sequence"},
        {R"({"kind":"table","story":"body","tableIndex":1.0})",
         "invalid type: floating point `1.0`, expected u32",
         "invalid type: floating point `1.0`, expected u32"},
        {R"({"kind":"table","story":"body","tableIndex":4294967296})",
         "invalid value: integer `4294967296`, expected u32",
         "invalid value: integer `4294967296`, expected u32"},
        {R"({"kind":"table","story":"body","tableIndex":-1})",
         "invalid value: integer `-1`, expected u32", "invalid value: integer `-1`, expected u32"},
        {R"({"kind":"table","story":"body","tableIndex":4294967295})", "ok", "ok"},
        // The fields are read from buffered content either way.
        {R"({"kind":"unlocated","story":"body","reason":{"missing-story":{}}})", "ok", "ok"},
        {R"({"kind":"unlocated","story":"body","reason":{"missing-story":1}})",
         "invalid type: integer `1`, expected unit", "invalid type: integer `1`, expected unit"},
        {R"({"kind":"unlocated","story":"body","reason":2})",
         "invalid type: integer `2`, expected string or map",
         "invalid type: integer `2`, expected string or map"},
        {R"({"kind":"range","story":"b","start":["X",0],"end":["X",1],"view":"markup"})",
         "unknown variant `markup`, expected `accepted` or `original`",
         "unknown variant `markup`, expected `accepted` or `original`"},
        {R"({"kind":"range","story":"b","start":["X",0],"end":["X",1],"view":{"original":1}})",
         "invalid type: integer `1`, expected unit", "invalid type: integer `1`, expected unit"},
        {R"({"kind":"range","story":"b","start":["X",-1],"end":["X",1],"view":"original"})",
         "invalid value: integer `-1`, expected u32", "invalid value: integer `-1`, expected u32"},
        {R"({"kind":"range","story":"b","start":["X",0],"view":"original"})", "missing field `end`",
         "missing field `end`"},
        {R"({"kind":"sourcePart","part":"p","partSha256":"h","path":{}})",
         "invalid type: map, expected a sequence", "invalid type: map, expected a sequence"},
        {R"("paragraph")",
         "invalid type: string \"paragraph\", expected internally tagged enum Anchor",
         "invalid type: string \"paragraph\", expected internally tagged enum Anchor"},
        {"null", "invalid type: null, expected internally tagged enum Anchor",
         "invalid type: null, expected internally tagged enum Anchor"},
        {"true", "invalid type: boolean `true`, expected internally tagged enum Anchor",
         "invalid type: boolean `true`, expected internally tagged enum Anchor"},
        {"[]", "missing field `kind`", "missing field `kind`"},
    };
    // Both readers are checked on every input, so a change to either reader's message shows up
    // here.
    for (const auto& c : cases) {
        EXPECT_EQ(read_outcome(From::Text, c.text, docx_edit::records::ANCHOR), c.from_text)
            << c.text;
        EXPECT_EQ(read_outcome(From::Buffered, c.text, docx_edit::records::ANCHOR), c.from_buffered)
            << c.text;
    }
}
