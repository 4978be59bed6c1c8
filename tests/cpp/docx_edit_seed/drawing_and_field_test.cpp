/*
 * Tests the seed record builders for drawings, fields, tracked changes, comments and paragraph
 * IDs. JSON inputs are parsed with J and results printed with T, so the expected values are
 * canonical JSON text. Image and chart records map drawing sizes and styles to display values,
 * with 914400 source units becoming 96.0. Fields and tracked changes become seed items, and breaks
 * become positioned break records. Comment records come from JSON entries or from carried block
 * records. Paragraph IDs are gathered from named package parts, and from story parts for a
 * whole-document build.
 */
#include <gtest/gtest.h>

#include "docx_edit/seed/drawing_records.hpp"
#include "docx_edit/seed/field_projection.hpp"
#include "docx_edit/seed/inline_content.hpp"
#include "docx_edit/seed/package_records.hpp"
#include "docx_edit/seed/tracked_changes.hpp"
#include "docx_edit/seed/used_para_ids.hpp"
#include "json_text.hpp"
#include "seed_inputs.hpp"

namespace docx_edit::seed {
namespace {

using seed_test::C;
using seed_test::J;
using seed_test::T;

// Each case pairs a drawing JSON with its image record. Sizes scale 914400 to 96.0 and 457200 to
// 48.0. A square wrap with left wrap text gives float right. posOffset is kept while offset is
// dropped, and a null position becomes {}. An outline width of 12700 gives borderWidth 1.33, with
// the colour prefixed by "#". A zero-width outline keeps only its colour. Padding left 914400
// becomes effectExtentLeft 96.0, while crop left 5 stays unscaled and the null crop top is
// dropped.
TEST(ImageRecords, SizesWrapsBordersAndTransforms) {
    struct Case {
        const char* image;
        const char* record;
    };
    for (
        const Case& c : std::initializer_list<Case>{
            {"null", R"({"cssFloat":"none","displayMode":"block","src":"","wrapType":""})"},
            {R"({"src":"a.png","size":{"width":914400,"height":457200},"wrap":{"type":"inline"}})",
             R"({"cssFloat":"none","displayMode":"inline","height":48.0,"src":"a.png","width":96.0,"wrapType":"inline"})"},
            {R"({"wrap":{"type":"square","wrapText":"left","distT":0},"position":{"horizontal":{"alignment":"left"}}})",
             R"({"cssFloat":"right","displayMode":"float","distTop":0.0,"position":{"horizontal":{"alignment":"left"}},"src":"","wrapText":"left","wrapType":"square"})"},
            {R"({"wrap":{"type":"tight","wrapText":"bothSides"},"position":{"horizontal":{"alignment":"right","offset":3,"posOffset":914400}}})",
             R"({"cssFloat":"right","displayMode":"float","position":{"horizontal":{"alignment":"right","posOffset":914400}},"src":"","wrapText":"bothSides","wrapType":"tight"})"},
            {R"({"wrap":{"type":"behind"},"position":null})",
             R"({"cssFloat":"none","displayMode":"float","position":{},"src":"","wrapType":"behind"})"},
            {R"({"outline":{"width":12700,"color":{"rgb":"ff0000"}},"transform":{"rotation":90,"flipH":"false"}})",
             R"x({"borderColor":"#ff0000","borderStyle":"solid","borderWidth":1.33,"cssFloat":"none","displayMode":"block","src":"","transform":"rotate(90deg) scaleX(-1)","wrapType":""})x"},
            {R"({"outline":{"width":9525,"style":"sysDot"},"transform":{"rotation":"90","flipV":true}})",
             R"x({"borderStyle":"dotted","borderWidth":1.0,"cssFloat":"none","displayMode":"block","src":"","transform":"scaleY(-1)","wrapType":""})x"},
            {R"({"outline":{"width":0,"color":{"rgb":"00FF00"},"style":"dash"},"padding":{"top":0,"left":914400},"crop":{"top":null,"left":5}})",
             R"({"borderColor":"#00FF00","cropLeft":5,"cssFloat":"none","displayMode":"block","effectExtentLeft":96.0,"src":"","wrapType":""})"},
            {R"({"transform":{"rotation":22.5}})",
             R"x({"cssFloat":"none","displayMode":"block","src":"","transform":"rotate(22.5deg)","wrapType":""})x"},
        })
        EXPECT_EQ(T(image_record(J(c.image))), c.record) << c.image;
}

// A null chart falls back to a height of 220.0 and a width of 320.0, with chartJson "null".
TEST(ChartRecords, SizesAndDeclarationOrderText) {
    EXPECT_EQ(T(chart_record(J("null"))), R"({"chartJson":"null","height":220.0,"width":320.0})");
    // Members in the chart record's own order, numbers in script form.
    EXPECT_EQ(T(*chart_record(J(R"({"chartType":"bar","plotGroups":[],"series":[],
        "size":{"height":0.0,"width":914400.0},"title":"T","type":"chart"})"))
                     .find("chartJson")),
              R"("{\"type\":\"chart\",\"chartType\":\"bar\",\"title\":\"T\",\"series\":[],)"
              R"(\"size\":{\"width\":914400,\"height\":0},\"plotGroups\":[]}")");
    // A chart holding ordinals keeps its key order without them.
    EXPECT_EQ(
        T(chart_record(J(R"({"sourceOrdinal":4,"type":"chart","title":"T","rId":null,
        "size":{"width":914400,"height":"x","sourceOrdinal":1}})"))),
        R"({"chartJson":"{\"rId\":null,\"size\":{\"height\":\"x\",\"width\":914400},\"title\":\"T\",\"type\":\"chart\"}",)"
        R"("height":220.0,"title":"T","width":96.0})");
    // So does one that does not read as a chart (it lacks its series).
    EXPECT_EQ(
        T(chart_record(J(
            R"({"chartType":"bar","path":"word/charts/chart1.xml","size":{"width":-914400,"height":0}})"))),
        R"({"chartJson":"{\"chartType\":\"bar\",\"path\":\"word/charts/chart1.xml\",\"size\":{\"height\":0,\"width\":-914400}}",)"
        R"("chartType":"bar","height":220.0,"path":"word/charts/chart1.xml","width":-96.0})");
}

// Renders text items in quotes and embeds as [kind], each followed by its fieldResult attribute in
// JSON when one is set.
std::string describe(const SeedItems& items) {
    std::string out;
    for (const SeedItem& item : items) {
        if (!out.empty()) out += " ";
        if (const std::string* t = item.text())
            out += "'" + *t + "'";
        else
            out += "[" + item.embed()->kind + "]";
        if (const JsonValue* place = item.attributes.find("fieldResult")) out += T(*place);
    }
    return out;
}

std::string text_run(const char* text) {
    return std::string(R"({"type":"run","content":[{"type":"text","text":")") + text + "\"}]}";
}

// Checks which items a field produces: a single field embed, or, with structured code and result,
// hyperlink text between field embeds, with the rest of the result folded into the closing field's
// display text.
TEST(FieldProjection, NestedFieldsAndHyperlinksComeFirst) {
    const std::string result = R"("structuredResult":{"inline":[)" + text_run("a") +
                               R"(,{"type":"hyperlink","children":[)" + text_run("link") + "]}," +
                               text_run("b") + "]}";
    const std::string code =
        R"("structuredCode":{"inline":[{"type":"simpleField","instruction":"PAGE"}]})";
    // With no structured code, a field yields only its field embed, even when its result holds
    // runs and a hyperlink.
    EXPECT_EQ(
        describe(field_items(J(R"({"type":"complexField","instruction":" 12 ",)" + result + "}"),
                             nullptr, {}, 0)),
        "[field]");
    // The last argument, 2, becomes the id in every fieldResult attribute and in the projection.
    const SeedItems projected = field_items(
        J(R"({"type":"complexField","instruction":"HYPERLINK x",)" + code + "," + result + "}"),
        nullptr, {}, 2);
    // Only the hyperlink's text "link" becomes its own item, placed at index 1 between two field
    // embeds. The opening embed is tagged with index -1.
    EXPECT_EQ(describe(projected),
              R"([field]{"id":2,"index":-1} 'link'{"id":2,"index":1} [field])");
    const AttributeMap& record = projected.back().embed()->record;
    // The result's text outside the hyperlink, "a" and "b", is joined into the closing field's
    // display text.
    EXPECT_EQ(T(*record.find("displayText")), R"("ab")");
    const JsonValue& projection = *record.find("resultProjection");
    EXPECT_EQ(T(*projection.find("id")), "2");
    ASSERT_EQ(projection.find("children")->as_array().size(), 2u);
    const JsonValue& link_child = projection.find("children")->as_array()[1];
    EXPECT_EQ(
        T(link_child),
        R"({"index":1,"items":[{"attributes":{"hyperlink":{"href":""}},"kind":"text","text":"link"}]})");
    // A simpleField given the same structured result still gives one field embed and no projected
    // items.
    EXPECT_EQ(describe(field_items(J(R"({"type":"simpleField",)" + result + "}"), nullptr, {}, 0)),
              "[field]");
}

// Writes each break as its position, p or c for page or other, F or C when it sits in a field or
// control, the control path in brackets, and r with the revision id ("-" when the id is missing).
std::string breaks_of(const std::string& content) {
    const InlineSeedResult result =
        seed_inline_content(J(R"({"content":[)" + content + "]}"), StyleContext{});
    std::string out;
    for (const BreakRecord& record : result.break_records) {
        if (!out.empty()) out += " ";
        out += std::to_string(record.position) + (record.break_kind == BreakKind::Page ? "p" : "c");
        out += record.place == BreakPlace::Field            ? "F"
               : record.place == BreakPlace::ContentControl ? "C"
                                                            : "";
        if (record.control_path) {
            out += "[";
            for (std::size_t i = 0; i < record.control_path->size(); ++i)
                out.append(i ? "," : "").append(std::to_string((*record.control_path)[i]));
            out += "]";
        }
        if (record.revision) out.append("r").append(record.revision->id.value_or("-"));
    }
    return out;
}

const std::string PAGE = R"({"type":"break","breakType":"page"})";
const std::string COLUMN = R"({"type":"break","breakType":"column"})";

TEST(BreakPositions, PositionsPlacesPathsAndRevisions) {
    // "a" and "b" take positions 0 and 1, so the column break after them lands at 2.
    EXPECT_EQ(breaks_of(text_run("a") + "," + text_run("b") + R"(,{"type":"run","content":[)" +
                        COLUMN + "]}"),
              "2c");
    // A break does not advance the position, so both page breaks land at 0. Only the one inside
    // the insertion carries revision 5.
    EXPECT_EQ(
        breaks_of(R"({"type":"insertion","info":{"id":5},"content":[{"type":"run","content":[)" +
                  PAGE + "]}]}," + R"({"type":"run","content":[)" + PAGE + "]}"),
        "0pr5 0p");
    // Both breaks in the field result sit after "x", at position 1, and are marked F.
    EXPECT_EQ(breaks_of(text_run("x") +
                        R"(,{"type":"complexField","fieldResult":[{"type":"run","content":[)" +
                        PAGE + "]}," + R"({"type":"run","content":[)" + PAGE + "]}]}"),
              "1pF 1pF");
    // Text inside a hyperlink counts toward the position: "a" and "b" put the break at 2.
    EXPECT_EQ(
        breaks_of(
            R"({"type":"hyperlink","children":[)" +
            std::string(
                R"({"type":"run","content":[{"type":"text","text":"a"},{"type":"text","text":"b"}]},)") +
            R"({"type":"run","content":[)" + PAGE + "]}]}"),
        "2p");
    const std::string nested = R"({"type":"inlineSdt","content":[)" + text_run("x") +
                               R"(,{"type":"run","content":[)" + PAGE + "]}]}";
    // The outer control starts after "q", so both breaks report position 1. The path gives the
    // offset within each control: 3 after "abc", then [3,1] for a break after "x" in the control
    // nested at offset 3.
    EXPECT_EQ(breaks_of(text_run("q") + R"(,{"type":"inlineSdt","content":[)" + text_run("abc") +
                        R"(,{"type":"run","content":[)" + PAGE + "]}," + nested + "]}"),
              "1pC[3] 1pC[3,1]");
}

// Checks how a tracked change becomes marked and stamped items, and how tracked-change info is
// read.
TEST(TrackedChanges, MarksAndStamps) {
    const SeedItems items = tracked_change_items(
        J(R"({"type":"moveTo","info":{"id":5,"author":"A"},"content":[{"type":"run","formatting":{"bold":true},
            "content":[{"type":"text","text":"x"}]},{"type":"mathEquation"}]})"),
        nullptr, {}, std::optional<std::string>("c"));
    // The equation in the change yields no item here, so only the bold run "x" remains.
    ASSERT_EQ(items.size(), 1u);
    // A moveTo change is marked as an insertion, and the insertion mark's last attribute is true.
    EXPECT_EQ(items[0].marks.back().name, "insertion");
    EXPECT_EQ(T(items[0].marks.back().attributes.back().second), "true");
    // The run's formatting and the change's stamp (author and id) are merged into one attribute
    // map.
    EXPECT_EQ(T(items[0].attributes), R"({"bold":true,"ins":{"author":"A","id":5}})");
    EXPECT_EQ(items[0].comment_id, "c");
    const TrackedInlineInfo info =
        read_tracked_inline_info(J(R"({"type":"Deletion","info":{"id":5,"author":""}})"));
    EXPECT_EQ(info.kind, TrackedInlineKind::Deletion);
    EXPECT_EQ(info.id, "5");
    EXPECT_EQ(info.author, std::nullopt);
}

// A field inserted or deleted with its change is one "field" item carrying
// the change's mark after its own, so each revision view shows or hides
// its result as it does the change's text; its own breaks are not placed,
// but its item counts before the runs after it.
TEST(TrackedChanges, FieldsMakeOneItemEach) {
    const std::string result_run =
        R"({"type":"run","formatting":{"bold":true},"content":[{"type":"text","text":"Boot"}]})";
    for (const char* kind : {"insertion", "deletion"}) {
        SCOPED_TRACE(kind);
        const SeedItems items = tracked_change_items(
            J(std::string(R"({"type":")") + kind + R"(","info":{"id":5,"author":"A"},"content":[)" +
              text_run("x") + R"(,{"type":"complexField","instruction":"HYPERLINK \"u\"",)" +
              R"("fieldType":"HYPERLINK","fieldResult":[)" + result_run + "]}," +
              R"({"type":"simpleField","instruction":"PAGE","content":[)" + text_run("7") +
              R"(]},{"type":"mathEquation"}]})"),
            nullptr, {}, std::optional<std::string>("c"));
        // The items are text "x", the complex field and the simple field. The equation again
        // yields nothing.
        ASSERT_EQ(items.size(), 3u);
        const std::string mark = std::string(kind) == "insertion" ? "ins" : "del";
        const std::string stamp = R"(")" + mark + R"(":{"author":"A","id":5}})";
        // The text item carries only the change's stamp, because its run has no formatting.
        EXPECT_EQ(T(items[0].attributes), "{" + stamp);
        EXPECT_EQ(items[0].comment_id, "c");
        for (std::size_t i : {1u, 2u}) {
            ASSERT_TRUE(items[i].embed());
            EXPECT_EQ(items[i].embed()->kind, "field");
            EXPECT_EQ(items[i].marks.back().name, kind);
            // Fields take no comment, as in a paragraph.
            EXPECT_EQ(items[i].comment_id, std::nullopt);
        }
        // The field item takes its formatting from its result run, so bold is stamped alongside
        // the change.
        EXPECT_EQ(T(items[1].attributes), R"({"bold":true,)" + stamp);
        EXPECT_EQ(T(*items[1].embed()->record.find("displayText")), R"("Boot")");
        // A simple field's display text comes from its content runs, here "7".
        EXPECT_EQ(T(*items[2].embed()->record.find("displayText")), R"("7")");
    }
    // A field whose end lies past the change shows its result there, if it
    // holds one; without one it makes no item (its text stands outside).
    const std::string open_field = R"({"type":"complexField","instruction":"PAGE",)"
                                   R"("characterRuns":{"begin":{"type":"run","content":[]}},)";
    // The field has a begin run but no end inside the change. A result holding "4" gives one item,
    // and an empty result gives none.
    for (const auto& [result, count] :
         {std::pair{std::string(R"("fieldResult":[)") + text_run("4") + "]", 1u},
          std::pair{std::string(R"("fieldResult":[])"), 0u}})
        EXPECT_EQ(tracked_change_items(J(R"({"type":"insertion","content":[)" + open_field +
                                         result + "}]}"),
                                       nullptr, {}, std::nullopt)
                      .size(),
                  count)
            << result;
    // The page break inside the simple field is not listed. The field's item counts one position,
    // so the run's break after it lands at 1 with revision 5.
    EXPECT_EQ(breaks_of(R"({"type":"insertion","info":{"id":5},"content":[)"
                        R"({"type":"simpleField","content":[{"type":"run","content":[)" +
                        PAGE + "]}]}," + R"({"type":"run","content":[)" + PAGE + "]}]}"),
              "1pr5");
}

// Checks how a comment entry becomes a record: id, author and done values, its block source, and
// which entries are skipped.
TEST(CommentRecords, IdsTextsAndDone) {
    auto record = comment_records(J(R"({"id":3.0,"author":7,"date":"d","done":"true",
        "blockContent":[],"content":[{"type":"paragraph"}]})"),
                                  nullptr);
    ASSERT_TRUE(record);
    // A whole-number id of 3.0 prints as "3", and the numeric author 7 becomes the text "7".
    EXPECT_EQ(record->id, "3");
    EXPECT_EQ(record->author, "7");
    // done given as the string "true" still leaves the record not done.
    EXPECT_FALSE(record->done);
    // blockContent is empty, so the single paragraph in content becomes the record's one block
    // value.
    EXPECT_EQ(record->blocks.values.size(), 1u);
    // A fractional id keeps its fraction, so 2.5 becomes "2.5".
    EXPECT_EQ(comment_records(J(R"({"id":2.5,"done":true})"), nullptr)->id, "2.5");
    // An empty-string, boolean, null or missing id skips the entry, and so does a non-object
    // entry.
    for (const char* skipped : {R"({"id":""})", R"({"id":true})", R"({"id":null})", "{}", "[]"})
        EXPECT_FALSE(comment_records(J(skipped), nullptr)) << skipped;

    // Records the envelope carries for the entry stand in for its blocks.
    std::vector<docx_parse::BlockContent> records(2);
    // With carried records supplied, the blocks come from those two records, and the single
    // paragraph in content is ignored.
    auto carried = comment_records(J(R"({"id":1,"content":[{"type":"paragraph"}]})"), &records);
    ASSERT_TRUE(carried);
    EXPECT_EQ(carried->blocks.records.size(), 2u);
    EXPECT_TRUE(carried->blocks.values.empty());
}

// Checks that IDs are read from the named parts in the given order, with each part's IDs
// ascending.
TEST(UsedParagraphIds, NamedPartsInOrder) {
    const std::vector<docx_parse::PackageEntry> entries = {
        {"word/CommentsIds.xml",
         R"(<w:c xmlns:w="x"><w:p w:paraId="0000000A"/><w:p w14:paraIdParent="00000003"/><w:p w:paraId="0000000A"/></w:c>)"},
        {"word/commentsIds.xml", R"(<c paraId="00000001"/>)"},
        {"word/commentsExtended.xml", R"(<c paraId="00000007"/><broken)"},
    };
    // The order of names, not of entries, decides the output. The broken tail of
    // commentsExtended.xml still yields 7. The commentsIds.xml name finds the entry spelled
    // CommentsIds.xml, whose 0000000A (twice) and paraIdParent 00000003 give 3 then 10. The
    // missing part gives nothing.
    UsedParaIds ids({"word/commentsExtended.xml", "word/commentsIds.xml", "word/missing.xml"},
                    entries);
    std::vector<std::uint32_t> seen;
    while (const auto id = ids.next()) seen.push_back(*id);
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{7, 3, 10}));
}

// The IDs reserved for a whole-document build: wherever they sit in the
// seeded stories' parts (text boxes, alternate content, the paraIdParent of
// a comment extension), in the comment extension parts, each part counted
// once; parts no story came from, and story parts that are not UTF-8,
// count nothing.
TEST(UsedParagraphIds, PackagePartsUnited) {
    // The main part is named word/document.xml, yet its IDs 0x10 to 0x12 are read from the entry
    // spelled Document.xml. The commented-out ID and "0000000Z" are not counted.
    const std::vector<docx_parse::PackageEntry> entries = {
        {"word/Document.xml",
         R"(<w:document xmlns:w="x" xmlns:w14="y"><w:body><w:p w14:paraId="00000010"/>)"
         R"(<mc:AlternateContent><mc:Fallback><w:txbxContent><w:p w14:paraId="00000011"/>)"
         R"(</w:txbxContent></mc:Fallback></mc:AlternateContent>)"
         R"(<!-- <w:p w14:paraId="00000099"/> -->)"
         R"(<w:p paraId="0000000Z"/><w:p w14:paraId="00000012"/></w:body></w:document>)"},
        {"word/header1.xml",
         R"(<w:hdr><w:p w14:paraId="00000020"/><w:p w14:paraId="00000010"/></w:hdr>)"},
        {"word/header2.xml", "<w:hdr><w:p w14:paraId=\"00000030\"/>\xff</w:hdr>"},
        {"word/footer9.xml", R"(<w:ftr><w:p w14:paraId="00000040"/></w:ftr>)"},
        {"word/footnotes.xml", R"(<w:footnotes><w:p w14:paraId="00000050"/></w:footnotes>)"},
        {"word/comments.xml",
         R"(<w:comments><w:p w14:paraId="00000060"/><w:p w14:paraId="00000064")"},
        {"word/commentsExtended.xml",
         R"(<w15:commentsEx><w15:commentEx w15:paraId="00000061" w15:paraIdParent="00000060"/>)"
         R"(<w15:commentEx w15:paraId="00000062"/></w15:commentsEx>)"},
        {"word/commentsIds.xml",
         R"(<w16cid:commentsIds><w16cid:commentId w16cid:paraId="00000063"/>)"},
    };
    // header1.xml is listed twice but counted once, and its repeat of 0x10 is merged. HEADER2.xml
    // holds a 0xff byte and gives nothing. gone.xml and the footer story with no part add nothing.
    // footer9.xml is never listed, so 0x40 is absent.
    SeedPackage package;
    package.main_document_part = "word/document.xml";
    for (const char* part :
         {"word/header1.xml", "word/header1.xml", "word/HEADER2.xml", "word/gone.xml"})
        package.story_sources.push_back(StorySource{"hdr", std::string(part), std::nullopt});
    package.story_sources.push_back(StorySource{"ftr", std::nullopt, std::nullopt});
    // The comments part gives 0x60 but not the unclosed 0x64. The extension parts add 0x61, 0x62
    // and 0x63, and the paraIdParent 0x60 merges with the existing 0x60. The merged list comes out
    // ascending.
    EXPECT_EQ(package_paragraph_ids(entries, package),
              (std::vector<std::uint32_t>{0x10, 0x11, 0x12, 0x20, 0x50, 0x60, 0x61, 0x62, 0x63}));
}

}  // namespace
}  // namespace docx_edit::seed
