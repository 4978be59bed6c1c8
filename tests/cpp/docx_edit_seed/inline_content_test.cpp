/*
 * Tests how a paragraph's inline JSON becomes seed items. It checks seed_inline_content for whole
 * paragraphs (comment ranges, original run boundaries, element marks), seed_run_content for a
 * single run child, inline_control_record for content controls, and hyperlink_items, run_marks and
 * field_record for links and fields. The small builders run_of and text concatenate strings into
 * paragraph JSON, so the cases read as the model's form. The boundaries helper reads the
 * "_originalRunBoundaries" attribute back as text.
 */
#include <gtest/gtest.h>

#include "docx_edit/seed/control_records.hpp"
#include "docx_edit/seed/field_records.hpp"
#include "docx_edit/seed/inline_content.hpp"
#include "docx_edit/seed/run_seeding.hpp"
#include "json_text.hpp"
#include "seed_inputs.hpp"

namespace docx_edit::seed {
namespace {

using seed_test::J;
using seed_test::T;

// The styles default to an empty context, so no style lookups apply unless a test passes some.
InlineSeedResult seeded_inline(const std::string& paragraph, const StyleContext& styles = {}) {
    return seed_inline_content(J(paragraph), styles);
}

// The formatting text is spliced in as-is, so it must already be valid JSON object text.
std::string run_of(const std::string& content, const std::string& formatting = "{}") {
    return R"({"type":"run","formatting":)" + formatting + R"(,"content":[)" + content + "]}";
}

// The text is not escaped, so a quote or backslash in t would make the JSON invalid.
std::string text(const char* t) {
    return std::string(R"({"type":"text","text":")") + t + "\"}";
}

// "none" tells a missing attribute apart from an empty array.
std::string boundaries(const InlineSeedResult& result) {
    const JsonValue* found = result.paragraph_attributes.find("_originalRunBoundaries");
    return found ? T(*found) : "none";
}

// Run b lies inside both ranges and keeps the earlier-opened id 7. Once 7 ends, c takes "2". After
// both end, d has none. The numeric id 7 comes back as the string "7".
TEST(InlineContent, CommentRangesMarkTheirItems) {
    const InlineSeedResult result =
        seeded_inline(R"({"content":[{"type":"commentRangeStart","id":7},)" + run_of(text("a")) +
                      R"(,{"type":"commentRangeStart","id":"2"},)" + run_of(text("b")) +
                      R"(,{"type":"commentRangeEnd","id":7},)" + run_of(text("c")) +
                      R"(,{"type":"commentRangeEnd","id":"2"},)" + run_of(text("d")) + "]}");
    std::vector<std::string> ids;
    for (const SeedItem& item : result.items) ids.push_back(item.comment_id.value_or("-"));
    EXPECT_EQ(ids, (std::vector<std::string>{"7", "7", "2", "-"}));
}

// The page break inside the bold run is not text: "a" and "b" join into "ab", and the break is
// kept at offset 1. The bookmark adds no boundary. The footnote run's text is its id, and its
// marksKey carries the id as a string plus the footnote note type.
TEST(InlineContent, RunBoundariesOfUniformRuns) {
    const InlineSeedResult result =
        seeded_inline(R"({"content":[)" +
                      run_of(text("a") + R"(,{"type":"break","breakType":"page"},)" + text("b"),
                             R"({"bold":true})") +
                      R"(,{"type":"bookmarkStart","id":1},)" +
                      run_of(R"({"type":"footnoteRef","id":12})") + "]}");
    EXPECT_EQ(
        boundaries(result),
        R"([{"breaks":[{"offset":1,"type":"page"}],"formatting":{"bold":true},"marksKey":"bold:{}","text":"ab"},)"
        R"({"formatting":{},"marksKey":"footnoteRef:{\"id\":\"12\",\"noteType\":\"footnote\"}","text":"12"}])");
    ASSERT_EQ(result.break_records.size(), 1u);
    EXPECT_EQ(result.break_records[0].position, 1u);

    // Any one of these elements beside a run removes the boundaries attribute altogether.
    for (const char* breaker :
         {R"({"type":"hyperlink","children":[]})", R"({"type":"simpleField"})",
          R"({"type":"inlineSdt"})", R"({"type":"insertion","content":[]})",
          R"({"type":"moveFromRangeStart"})", R"({"type":"mathEquation"})"}) {
        const InlineSeedResult dropped =
            seeded_inline(R"({"content":[)" + run_of(text("a")) + "," + breaker + "]}");
        EXPECT_EQ(boundaries(dropped), "none") << breaker;
    }
    // A drawing inside a run also removes it.
    EXPECT_EQ(boundaries(seeded_inline(R"({"content":[)" +
                                       run_of(text("a") + R"(,{"type":"drawing"})") + "]}")),
              "none");
}

// Each case seeds one run child under bold and Arial marks and describes every resulting item. An
// empty expected string means no item is produced.
TEST(RunContent, SymbolsAndOtherObjects) {
    struct Case {
        const char* content;
        const char* items;
    };
    auto describe = [](const SeedItems& items) {
        std::string out;
        for (const SeedItem& item : items) {
            if (const std::string* t = item.text())
                out += "'" + *t + "' " + T(item.attributes);
            else
                out += "[" + item.embed()->kind + " " + T(item.embed()->record) + "] " +
                       T(item.attributes);
        }
        return out;
    };
    // A mark with an empty value object is written as true, so bold appears as "bold":true.
    const RunMarks bold_arial = {RunMark{"bold", {}},
                                 RunMark{"fontFamily", {{"ascii", J(R"("Arial")")}}}};
    // Traced through the cases: F0B7 with a font becomes that code point, and the font fills all
    // four font slots. "+41" becomes 'A' with an empty font family. A surrogate, a value above
    // 10FFFF, a negative number, a 0x prefix and an empty string give nothing. A page break gives
    // no item here. A footnoteRef without an id gives nothing. A comment reference becomes a
    // COMMENT field without the run marks. A shape loses sourceOrdinal, and 1.0 is written as 1.
    for (const Case& c : std::initializer_list<Case>{
             {R"({"type":"symbol","char":"F0B7","font":"Symbol"})",
              "'\uF0B7' "
              "{\"bold\":true,\"fontFamily\":{\"ascii\":\"Symbol\",\"cs\":\"Symbol\",\"eastAsia\":"
              "\"Symbol\",\"hAnsi\":\"Symbol\"}}"},
             {R"({"type":"symbol","char":"+41"})", "'A' {\"bold\":true,\"fontFamily\":{}}"},
             {R"({"type":"symbol","char":"D800"})", ""},
             {R"({"type":"symbol","char":"110000"})", ""},
             {R"({"type":"symbol","char":"-41"})", ""},
             {R"({"type":"symbol","char":"0x41"})", ""},
             {R"({"type":"symbol","char":""})", ""},
             {R"({"type":"break"})",
              "[break {}] {\"bold\":true,\"fontFamily\":{\"ascii\":\"Arial\"}}"},
             {R"({"type":"break","breakType":null})",
              "[break {}] {\"bold\":true,\"fontFamily\":{\"ascii\":\"Arial\"}}"},
             {R"({"type":"break","breakType":"page"})", ""},
             {R"({"type":"endnoteRef","id":3})",
              "[noteRef {\"endnoteRefId\":3}] "
              "{\"bold\":true,\"fontFamily\":{\"ascii\":\"Arial\"}}"},
             {R"({"type":"footnoteRef"})", ""},
             {R"({"type":"commentReference"})",
              "[field "
              "{\"dirty\":false,\"displayMode\":\"result\",\"displayText\":\"\",\"fieldKind\":"
              "\"simple\",\"fieldType\":\"COMMENT\",\"fldLock\":false,\"hasCachedResult\":false,"
              "\"instruction\":\"\",\"modelKind\":\"commentReference\"}] {}"},
             {R"({"type":"shape","shape":{"b":1.0,"sourceOrdinal":3}})",
              "[shape {\"shapeJson\":\"{\\\"b\\\":1}\"}] {}"},
             {R"({"type":"horizontalRule"})",
              "[horizontalRule {}] {\"bold\":true,\"fontFamily\":{\"ascii\":\"Arial\"}}"},
             {R"({"type":"separator"})", ""},
             {R"({"type":"opaqueDrawing"})", ""},
         })
        EXPECT_EQ(describe(seed_run_content(J(c.content), bold_arial, "c1")), c.items) << c.content;
}

// Items a and b take indexes 0 and 1. Both drawings mark index 2 without "!": the alternateContent
// kind as mc:AlternateContent, and the plain one with an empty name. The control then becomes item
// 2, so its children's marks carry "!", including "@" for the non-object 3; the bookmark leaves no
// mark. The raw XML's element name and the link's odd child mark index 3.
TEST(InlineContent, ElementMarks) {
    const InlineSeedResult result = seeded_inline(
        R"({"content":[)" +
        run_of(text("a") + "," + text("b") +
               R"(,{"type":"opaqueDrawing","kind":"alternateContent"},{"type":"opaqueDrawing"})") +
        R"(,{"type":"inlineSdt","content":[{"type":"insertion"},{"type":"bookmarkStart"},{"type":"custom"},3]},)" +
        R"({"type":"rawXml","xml":"<w:customXml/>"},{"type":"hyperlink","children":[{"type":"odd"}]}]})");
    std::vector<std::string> marks;
    for (const ElementMark& mark : result.element_marks)
        marks.push_back(mark.name + "@" + std::to_string(mark.index) + (mark.on_item ? "!" : ""));
    EXPECT_EQ(marks, (std::vector<std::string>{"mc:AlternateContent@2", "w:@2", "w:ins@2!",
                                               "custom@2!", "@2!", "w:customXml@3", "odd@3"}));
}

// Adjacent texts with equal attrs merge ("a"+"b" into "ab"). A tab, or different attrs, start a
// new entry. A nested control becomes an sdt entry with "null" properties. The bookmark is
// dropped.
TEST(InlineControls, ContentEntriesMergeEqualText) {
    const JsonValue control = J(R"({"type":"inlineSdt","content":[)" + run_of(text("a")) + "," +
                                run_of(text("b")) + "," + run_of(R"({"type":"tab"})") + "," +
                                run_of(text("c")) + "," + run_of(text("d"), R"({"bold":true})") +
                                R"(,{"type":"inlineSdt"},{"type":"bookmarkStart"}]})");
    const AttributeMap record = inline_control_record(control, nullptr, StylesById{});
    EXPECT_EQ(
        T(*record.find("content")),
        R"([{"attrs":{},"kind":"text","text":"ab"},{"attrs":{},"kind":"tab"},)"
        R"({"attrs":{},"kind":"text","text":"c"},{"attrs":{"bold":true},"kind":"text","text":"d"},)"
        R"({"attrs":{},"kind":"sdt","payload":{"content":[],"propertiesJson":"null","showingPlaceholder":false}}])");
    EXPECT_EQ(T(*record.find("propertiesJson")), R"("null")");
}

// A link inside a link: its text carries the enclosing link (an inline has
// one), its own target listed beside it; inside a link without a target it
// carries its own. A content control inside a link is one item in the link.
TEST(FieldsAndHyperlinks, NestedLinksAndControls) {
    // Children go under structuredChildren rather than children.
    auto link = [](const std::string& attributes, const std::string& children) {
        return R"({"type":"hyperlink")" + attributes + R"(,"structuredChildren":[)" + children +
               "]}";
    };
    auto run = [](const char* t) {
        return std::string(R"({"type":"run","content":[{"type":"text","text":")") + t + "\"}]}";
    };
    // Each item is shown as its text, or its embed kind, followed by its hyperlink mark or "-".
    auto seeded = [](const std::string& json) {
        std::vector<std::string> out;
        for (const SeedItem& item : hyperlink_items(J(json), nullptr, {}, {})) {
            const JsonValue* mark = item.attributes.find("hyperlink");
            out.push_back((item.text() ? *item.text() : item.embed()->kind) + " " +
                          (mark ? T(*mark) : "-"));
        }
        return out;
    };
    const std::string a1 = R"(,"anchor":"a1","tooltip":"t")";
    // Given both, the href rather than the anchor is what the nested targets report.
    const std::string a2 = R"(,"anchor":"a2","rId":"rId7","href":"https://x.example/")";
    const std::string a3 = R"(,"anchor":"a3")";
    struct Case {
        std::string json;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {link(a1, run("Outer ") + "," + link(a2, run("INNER")) + "," + run(" tail")),
         {R"(Outer  {"href":"#a1","tooltip":"t"})",
          R"(INNER {"href":"#a1","nestedTargets":["https://x.example/"],"tooltip":"t"})",
          R"( tail {"href":"#a1","tooltip":"t"})"}},
        // Three deep: the middle link's target, then the inner one's.
        {link(a1, link(a2, run("m") + "," + link(a3, run("i")))),
         {R"(m {"href":"#a1","nestedTargets":["https://x.example/"],"tooltip":"t"})",
          R"(i {"href":"#a1","nestedTargets":["https://x.example/","#a3"],"tooltip":"t"})"}},
        // The same target, or none, is nothing to report.
        {link(a1, link(R"(,"anchor":"a1")", run("s")) + "," + link("", run("n"))),
         {R"(s {"href":"#a1","tooltip":"t"})", R"(n {"href":"#a1","tooltip":"t"})"}},
        // An enclosing link without a target leaves the nested one its own.
        {link("", run("o") + "," + link(a3, run("i"))),
         {R"(o {"href":""})", R"(i {"href":"#a3"})"}},
        {link(a1, R"({"type":"inlineSdt","properties":{},"content":[)" + run("c") + "]}"),
         {R"(sdt {"href":"#a1","tooltip":"t"})"}},
    };
    for (const Case& c : cases) EXPECT_EQ(seeded(c.json), c.items) << c.json;
}

// An empty href with an anchor gives "#_Toc1", and rId is kept. The bookmark yields no item. The
// equation becomes an embed holding only its plainText. The passed bold mark reaches the text.
TEST(FieldsAndHyperlinks, RecordsAndMarks) {
    const JsonValue link = J(R"({"type":"hyperlink","href":"","anchor":"_Toc1","rId":"rId3",
        "children":[{"type":"run","content":[{"type":"text","text":"x"}]},{"type":"bookmarkStart"},
                    {"type":"mathEquation","plainText":"y"}]})");
    const SeedItems items = hyperlink_items(link, nullptr, {}, {RunMark{"bold", {}}});
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(T(items[0].attributes),
              R"({"bold":true,"hyperlink":{"href":"#_Toc1","rId":"rId3"}})");
    EXPECT_EQ(T(items[1].embed()->record), R"({"plainText":"y"})");

    // The Hyperlink style's colour and underline are flagged inheritedHyperlink. A run's own
    // colour replaces only textColor. Visited gets a flagged colour and no underline.
    const JsonValue styles_value = J(
        R"({"styles":[{"styleId":"Hyperlink","rPr":{"color":{"rgb":"0563C1"},"underline":{"style":"single"}}},
        {"styleId":"Visited","name":"FollowedHyperlink","rPr":{"color":{"rgb":"954F72"}}}]})");
    const StyleContext styles = StyleContext::from_styles(&styles_value);
    auto marks_of = [&](const char* run) {
        return T(run_mark_attributes(run_marks(J(run), nullptr, styles.styles_by_id)));
    };
    EXPECT_EQ(
        marks_of(R"({"formatting":{"styleId":"Hyperlink"}})"),
        R"({"runStyle":{"styleId":"Hyperlink"},"textColor":{"inheritedHyperlink":true,"rgb":"0563C1"},)"
        R"("underline":{"inheritedHyperlink":true,"style":"single"}})");
    EXPECT_EQ(marks_of(R"({"formatting":{"styleId":"Hyperlink","color":{"rgb":"FF0000"}}})"),
              R"({"runStyle":{"styleId":"Hyperlink"},"textColor":{"rgb":"FF0000"},)"
              R"("underline":{"inheritedHyperlink":true,"style":"single"}})");
    EXPECT_EQ(
        marks_of(R"({"formatting":{"styleId":"Visited"}})"),
        R"({"runStyle":{"styleId":"Visited"},"textColor":{"inheritedHyperlink":true,"rgb":"954F72"}})");

    // The display text joins the runs' texts into "Page 3", and the whole element is kept as
    // fieldData text. The string "true" for fldLock still yields false. The marks come from the
    // first run's italic.
    const FieldRecord field =
        field_record(J(R"({"type":"simpleField","instruction":"PAGE","fldLock":"true",
        "content":[{"type":"run","formatting":{"italic":true},"content":[{"type":"text","text":"Page "}]},
                   {"type":"run","content":[{"type":"text","text":"3"}]},{"type":"hyperlink"}]})"),
                     nullptr);
    EXPECT_EQ(
        T(field.record),
        R"({"dirty":false,"displayMode":"result","displayText":"Page 3","fieldData":)"
        R"("{\"content\":[{\"content\":[{\"text\":\"Page \",\"type\":\"text\"}],\"formatting\":{\"italic\":true},\"type\":\"run\"},)"
        R"({\"content\":[{\"text\":\"3\",\"type\":\"text\"}],\"type\":\"run\"},{\"type\":\"hyperlink\"}],)"
        R"(\"fldLock\":\"true\",\"instruction\":\"PAGE\",\"type\":\"simpleField\"}",)"
        R"("fieldKind":"simple","fldLock":false,"hasCachedResult":true,"instruction":"PAGE","modelKind":"field"})");
    EXPECT_EQ(T(run_mark_attributes(field.marks)), R"({"italic":true})");

    // The empty displayMode from fieldTree is kept as "", and the marks come from the field's own
    // formatting.
    const FieldRecord complex = field_record(
        J(R"({"type":"complexField","formatting":{"bold":true},"fieldTree":{"displayMode":""},"fieldResult":[]})"),
        nullptr);
    EXPECT_EQ(T(*complex.record.find("displayMode")), R"("")");
    EXPECT_EQ(T(run_mark_attributes(complex.marks)), R"({"bold":true})");
}

}  // namespace
}  // namespace docx_edit::seed
