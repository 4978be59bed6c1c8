/*
 * Checks how a single run record (text, tab, field, line break or unsupported) is read from
 * build-input text and written back, always through the buffered path. Each row pairs an input
 * with the written-back text or an "error: " message. Together the cases show which keys a run
 * keeps or drops, which array forms each kind accepts, how the kind tag is matched, and that keys
 * are written in record order rather than input order. They also show how typed attributes, tab
 * leaders and inline content-control widgets beside a run's own keys are checked.
 */
#include "docx_layout/wire/run_in.hpp"

#include <gtest/gtest.h>

#include <string>

#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

using wire_test::read_buffered;
using wire_test::TwoPathCase;

// A run is always read beneath its paragraph's tag, so these rows take the
// buffered path; run lists read from a value tree are shown with the block.
std::string read_run(const std::string& text) {
    // This returns the written-back text, or "error: " followed by the reader's message, so both
    // outcomes compare as plain strings.
    return read_buffered(text, RUN_IN);
}

// A text run defaults text to "", and the kind key need not come first. Keys it does not know,
// such as fontSlots, snapToGrid and boldCs, are dropped silently. Text, tab and field runs refuse
// any array form, while a line break takes up to two positional slots (pmStart, pmEnd), and a
// third fails. Unknown kinds such as pageBreak collapse to "unsupported" and lose their other
// keys, and an "unsupported" array takes no payload. A kind given as the integer 4 reads as field
// on this path.
TEST(RunIn, TextTabFieldAndBreakRecords) {
    const TwoPathCase cases[] = {
        {R"({"kind":"text"})", R"({"kind":"text","text":""})"},
        {R"({"kind":"text","text":"a","bold":true,"x":1})",
         R"({"kind":"text","text":"a","bold":true})"},
        {R"({"text":"Hi","pmEnd":6,"kind":"text","pmStart":4,"fontSlots":{"ascii":"Calibri"},"snapToGrid":true,"boldCs":true,"fontSizeCs":9,"italicCs":false,"complexScript":true})",
         R"({"kind":"text","text":"Hi","pmStart":4,"pmEnd":6})"},
        {R"({"kind":"text","text":null})", "error: invalid type: null, expected a string"},
        {R"({"kind":"text","pmStart":4.5})",
         "error: invalid type: floating point `4.5`, expected i64"},
        {R"(["text","Hi"])", "error: invalid type: sequence, expected struct TextRunIn"},
        {R"(["tab"])", "error: invalid type: sequence, expected struct TabRunIn"},
        {R"(["field"])", "error: invalid type: sequence, expected struct FieldRunIn"},
        {R"(["lineBreak",3,7])", R"({"kind":"lineBreak","pmStart":3,"pmEnd":7})"},
        {R"(["lineBreak"])", R"({"kind":"lineBreak"})"},
        {R"(["lineBreak",1,2,3])", "error: invalid length 3, expected 2 elements in sequence"},
        {R"({"kind":"lineBreak","pmStart":"1"})",
         R"(error: invalid type: string "1", expected i64)"},
        {R"({"kind":"field","fieldType":"page","fallback":"1","rawType":"PAGE","instruction":" PAGE ","italic":true})",
         R"({"kind":"field","fieldType":"page","rawType":"PAGE","instruction":" PAGE ","fallback":"1","italic":true})"},
        {R"({"kind":"unsupported","text":5})", R"({"kind":"unsupported"})"},
        {R"({"kind":"pageBreak"})", R"({"kind":"unsupported"})"},
        {R"(["frame",1])", "error: invalid length 1, expected 0 elements in sequence"},
        {R"({"kind":4,"fieldType":"NUMPAGES"})", R"({"kind":"field","fieldType":"NUMPAGES"})"},
    };
    // Only the buffered text is compared; the TwoPathCase rows here carry no value-tree
    // expectation.
    for (const auto& c : cases) EXPECT_EQ(read_run(c.input), c.buffered) << c.input;
}

// A null leaderGlyphs is dropped, and tab width 48 is written as 48.0. The leader array is
// positional (glyph, count, advance) and allows at most six slots, so seven fail. An object drops
// keys it does not know, such as "other", and a plain string is refused. count is a u64, so both
// 1.5 and -1 fail.
TEST(RunIn, TabLeaders) {
    const TwoPathCase cases[] = {
        {R"({"kind":"tab","width":48,"leaderGlyphs":null})", R"({"kind":"tab","width":48.0})"},
        {R"({"kind":"tab","leaderGlyphs":[".",12,4.0]})",
         R"({"kind":"tab","leaderGlyphs":{"glyph":".","count":12,"advance":4.0}})"},
        {R"({"kind":"tab","leaderGlyphs":{"glyph":"-","font":"Arial","fontSize":11,"color":"#000","other":1}})",
         R"({"kind":"tab","leaderGlyphs":{"glyph":"-","font":"Arial","fontSize":11.0,"color":"#000"}})"},
        {R"({"kind":"tab","leaderGlyphs":"dotted"})",
         R"(error: invalid type: string "dotted", expected struct LeaderGlyphIn)"},
        {R"({"kind":"tab","leaderGlyphs":[".",1,1,"f",1,"c",7]})",
         "error: invalid length 7, expected 6 elements in sequence"},
        {R"({"kind":"tab","leaderGlyphs":{"count":1.5}})",
         "error: invalid type: floating point `1.5`, expected u64"},
        {R"({"kind":"tab","leaderGlyphs":{"count":-1}})",
         "error: invalid value: integer `-1`, expected u64"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_run(c.input), c.buffered) << c.input;
}

// Attribute keys are case-sensitive ("Bold" is dropped), and a null attribute is left out.
// underline takes either true or an object. commentIds is a list of i64: negatives pass, a null
// element or a map fails. bidiLevel is a u8, so 255 passes and 256 fails. logicalOrder is a u64. A
// hyperlink array puts href first, an empty array gives {}, and seven slots fail. A language array
// allows at most three slots.
TEST(RunIn, AttributesBesideTheRunsOwnKeys) {
    const TwoPathCase cases[] = {
        {R"({"kind":"text","bold":null,"Bold":true})", R"({"kind":"text","text":""})"},
        {R"({"kind":"text","underline":true,"modernEffects":{"glow":{"rad":2}}})",
         R"({"kind":"text","text":"","underline":true,"modernEffects":{"glow":{"rad":2}}})"},
        {R"({"kind":"text","underline":{"style":"double","color":"FF0000"}})",
         R"({"kind":"text","text":"","underline":{"color":"FF0000","style":"double"}})"},
        {R"({"kind":"text","underline":null})", R"({"kind":"text","text":""})"},
        {R"({"kind":"text","commentIds":[]})", R"({"kind":"text","text":"","commentIds":[]})"},
        {R"({"kind":"text","commentIds":[3,-4]})",
         R"({"kind":"text","text":"","commentIds":[3,-4]})"},
        {R"({"kind":"text","commentIds":[3,null]})",
         "error: invalid type: null, expected i64"},
        {R"({"kind":"text","commentIds":{}})", "error: invalid type: map, expected a sequence"},
        {R"({"kind":"text","bidiLevel":255,"logicalOrder":7})",
         R"({"kind":"text","text":"","logicalOrder":7,"bidiLevel":255})"},
        {R"({"kind":"text","bidiLevel":256})", "error: invalid value: integer `256`, expected u8"},
        {R"({"kind":"text","logicalOrder":-1})",
         "error: invalid value: integer `-1`, expected u64"},
        {R"({"kind":"text","footnoteRefId":1.5})",
         "error: invalid type: floating point `1.5`, expected i64"},
        {R"({"kind":"text","bold":"yes"})", R"(error: invalid type: string "yes", expected a boolean)"},
        {R"({"kind":"text","hyperlink":["https://x.test/"]})",
         R"({"kind":"text","text":"","hyperlink":{"href":"https://x.test/"}})"},
        {R"({"kind":"text","hyperlink":[]})", R"({"kind":"text","text":"","hyperlink":{}})"},
        {R"({"kind":"text","hyperlink":"x"})",
         R"(error: invalid type: string "x", expected struct HyperlinkIn)"},
        {R"({"kind":"text","hyperlink":[null,null,null,null,null,null,null]})",
         "error: invalid length 7, expected 6 elements in sequence"},
        {R"({"kind":"text","language":{"latin":null,"bidi":"ar-SA"}})",
         R"({"kind":"text","text":"","language":{"bidi":"ar-SA"}})"},
        {R"({"kind":"text","language":["a","b","c","d"]})",
         "error: invalid length 4, expected 3 elements in sequence"},
        // Own keys are all read before the attributes' first refusal.
        {R"({"kind":"text","bold":"x","pmStart":1.5})",
         "error: invalid type: floating point `1.5`, expected i64"},
        {R"({"kind":"text","bold":true,"bold":null})", "error: duplicate field `bold`"},
        {R"({"kind":"text","text":"a","text":"b"})", "error: duplicate field `text`"},
    };
    // A duplicate key fails the same way whether it is an attribute (bold) or one of the run's own
    // keys (text).
    for (const auto& c : cases) EXPECT_EQ(read_run(c.input), c.buffered) << c.input;
}

// A widget may sit on a tab, field or text run. The array form reads kind, a null slot, groupId
// and pos. pos is an i64, so -3 passes and 1.5 fails. groupId is required. listItems entries
// accept an object, a two-item [displayText, value] array or {}, but a null listItems fails, while
// a null widget is simply dropped.
TEST(RunIn, InlineContentControlWidgets) {
    const TwoPathCase cases[] = {
        {R"({"kind":"tab","inlineSdtWidget":{"kind":"checkbox","groupId":"g1","pos":12,"checked":true}})",
         R"({"kind":"tab","inlineSdtWidget":{"kind":"checkbox","groupId":"g1","pos":12,"checked":true}})"},
        {R"({"kind":"field","inlineSdtWidget":["checkbox",null,"g1",-3]})",
         R"({"kind":"field","inlineSdtWidget":{"kind":"checkbox","groupId":"g1","pos":-3}})"},
        {R"({"kind":"text","inlineSdtWidget":{"kind":"dropDown","groupId":"g","pos":1,"listItems":[{"displayText":"Red","value":"r"},["Blue","b"],{}]}})",
         R"({"kind":"text","text":"","inlineSdtWidget":{"kind":"dropDown","groupId":"g","pos":1,"listItems":[{"displayText":"Red","value":"r"},{"displayText":"Blue","value":"b"},{}]}})"},
        {R"({"kind":"text","inlineSdtWidget":["checkbox"]})",
         "error: invalid length 2, expected struct InlineSdtWidgetAttrs with 14 elements"},
        {R"({"kind":"text","inlineSdtWidget":{"kind":"checkbox","pos":12}})",
         "error: missing field `groupId`"},
        {R"({"kind":"text","inlineSdtWidget":{"kind":"checkbox","groupId":"g","pos":1.5}})",
         "error: invalid type: floating point `1.5`, expected i64"},
        {R"({"kind":"text","inlineSdtWidget":{"kind":"x","groupId":"g","pos":1,"listItems":null}})",
         "error: invalid type: null, expected a sequence"},
        {R"({"kind":"text","inlineSdtWidget":null})", R"({"kind":"text","text":""})"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_run(c.input), c.buffered) << c.input;
}

}  // namespace
}  // namespace docx_layout
