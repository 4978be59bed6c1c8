/*
 * Checks how a computed layout is written as JSON text and read back. Layout::write_json and
 * json::to_text with the FRAGMENT and PAGE descriptors produce compact text, and the expected
 * strings fix key names, key order and number formatting: double fields are written with a
 * fractional part, as 816.0, and a non-finite value becomes null. Optional members appear only
 * when set. The last test reads written text with LAYOUT and requires a layout equal to the one
 * written.
 */
#include "docx_layout/result/layout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "docx_layout/result/layout_json.hpp"
#include "platform/json/text_reader.hpp"

namespace docx_layout {
namespace {

namespace json = platform::json;

// Infinity, used with NaN to show that a non-finite double is written as null rather than as a
// number.
constexpr double INF = std::numeric_limits<double>::infinity();

// Page one at 816 by 1056 with all six margins at 96; because header and footer are set, their
// keys are written unless a test resets them.
Page letter_page() {
    Page page;
    page.number = 1;
    page.margins = PageMargins{96, 96, 96, 96, 96, 96};
    page.size = Size{816, 1056};
    return page;
}

// Shared fragment head at x 96, y 96, width 624, which the box string spells out; pm_start stays
// unset, so no pmStart key appears unless a test sets it.
FragmentHead head(BlockId id) {
    return FragmentHead{.block_id = std::move(id), .x = 96, .y = 96, .width = 624};
}

// A page with no fragments still writes "fragments":[], and a layout with no pages writes
// "pages":[]; margins come out as top, right, bottom, left, header, footer.
TEST(LayoutJson, OneEmptyPage) {
    Layout layout{.page_size = Size{816, 1056}};
    layout.pages.push_back(letter_page());
    EXPECT_EQ(
        layout.write_json(),
        R"({"pageSize":{"w":816.0,"h":1056.0},"pages":[{"number":1,"fragments":[],"margins":{"top":96.0,"right":96.0,"bottom":96.0,"left":96.0,"header":96.0,"footer":96.0},"size":{"w":816.0,"h":1056.0}}]})");
    EXPECT_EQ((Layout{.page_size = Size{816, 1056}}).write_json(),
              R"({"pageSize":{"w":816.0,"h":1056.0},"pages":[]})");
}

std::string fragment_text(const Fragment& fragment) {
    return json::to_text(fragment, FRAGMENT);
}

// Each kind writes its "kind" tag, then blockId, then the head box, then its own fields; a numeric
// block id writes as 7.0 and a string one as "p1".
TEST(LayoutJson, FragmentsOfEveryKind) {
    const std::string box = R"("x":96.0,"y":96.0,"width":624.0)";
    TableFragment table{.head = head(BlockId{7.0}), .row_start = 0, .row_end = 2, .height = 40};
    table.header_row_count = 1;
    EXPECT_EQ(fragment_text({table}),
              R"({"kind":"table","blockId":7.0,)" + box +
                  R"(,"rowStart":0,"rowEnd":2,"height":40.0,"headerRowCount":1.0})");

    // from_line is left at its default yet "fromLine":0 is written, while carriedToNext, never
    // set, is left out.
    ParagraphFragment paragraph{
        .head = head(BlockId{std::string("p1")}), .to_line = 3, .height = 60};
    EXPECT_EQ(fragment_text({paragraph}), R"({"kind":"paragraph","blockId":"p1",)" + box +
                                              R"(,"fromLine":0,"toLine":3,"height":60.0})");

    ImageFragment image{
        .head = head(BlockId{1.0}), .height = 10, .is_anchored = true, .z_index = 2};
    // NaN x writes as "x":null and infinite pm_start as "pmStart":null, that key sitting between
    // width and the kind's own fields.
    image.head.x = NAN;
    image.head.pm_start = INF;
    EXPECT_EQ(
        fragment_text({image}),
        R"({"kind":"image","blockId":1.0,"x":null,"y":96.0,"width":624.0,"pmStart":null,"height":10.0,"isAnchored":true,"zIndex":2.0})");

    ShapeFragment shape{.head = head(BlockId{2.0}), .height = 5, .doc_start = 3, .z_index = -1};
    EXPECT_EQ(fragment_text({shape}), R"({"kind":"shape","blockId":2.0,)" + box +
                                          R"(,"height":5.0,"docStart":3.0,"zIndex":-1.0})");
    ChartFragment chart{.head = head(BlockId{3.0}), .height = 5, .doc_end = 4};
    EXPECT_EQ(fragment_text({chart}),
              R"({"kind":"chart","blockId":3.0,)" + box + R"(,"height":5.0,"docEnd":4.0})");
    // A set flag is written even when false, as "isFloating":false shows.
    TextBoxFragment text_box{.head = head(BlockId{4.0}), .height = 5, .is_floating = false};
    EXPECT_EQ(fragment_text({text_box}),
              R"({"kind":"textBox","blockId":4.0,)" + box + R"(,"height":5.0,"isFloating":false})");
}

TEST(LayoutJson, ResolvedLinesWriteTheRunsTheyShare) {
    auto runs = std::make_shared<std::vector<docx_layout::Run>>();
    runs->push_back(docx_layout::Run{TextRun{.text = "Hello world", .pm_start = 3}});
    std::get<TextRun>(runs->back().kind).attrs.bold = true;
    runs->push_back(docx_layout::Run{UnsupportedRun{}});
    // Segments point into the paragraph's runs without copying them.
    const std::shared_ptr<const docx_layout::Run> first(runs, &(*runs)[0]);
    const std::shared_ptr<const docx_layout::Run> second(runs, &(*runs)[1]);
    ParagraphFragment paragraph{.head = head(BlockId{1.0}), .to_line = 1, .height = 20};
    paragraph.carried_to_next = true;
    // Each segment writes the full run it points at, "Hello world" with its bold attribute, next
    // to its own text "Hello"; an empty ResolvedLine writes "segments":[].
    paragraph.resolved_lines = std::vector<ResolvedLine>{
        ResolvedLine{{ResolvedLineSegment{first, "Hello"}, ResolvedLineSegment{second, ""}}},
        ResolvedLine{}};
    EXPECT_EQ(
        fragment_text({paragraph}),
        R"({"kind":"paragraph","blockId":1.0,"x":96.0,"y":96.0,"width":624.0,"fromLine":0,"toLine":1,"height":20.0,"carriedToNext":true,"resolvedLines":[{"segments":[{"run":{"kind":"text","bold":true,"text":"Hello world","pmStart":3.0},"text":"Hello"},{"run":{"kind":"unsupported"},"text":""}]},{"segments":[]}]})");
    // first aliases runs and shares its control block, so the two counts match.
    EXPECT_EQ(first.use_count(), runs.use_count());
}

TEST(LayoutJson, PagesNotesAndRegions) {
    Page page = letter_page();
    page.margins.header.reset();
    page.margins.footer.reset();
    page.header_footer_refs = PageHeaderFooterRefs{};
    page.footnote_ids = std::vector<double>{3, INF};
    // A default NoteArea writes {}, and the note id -2 is written as an integer, without .0.
    page.note_areas = std::vector<NoteArea>{
        NoteArea{},
        NoteArea{.kind = "footnote", .notes = std::vector<NoteItem>{NoteItem{.id = -2}}}};
    page.page_borders = json::Value(json::Object{});
    page.parity_filler = false;
    EXPECT_EQ(
        json::to_text(page, PAGE),
        R"({"number":1,"fragments":[],"margins":{"top":96.0,"right":96.0,"bottom":96.0,"left":96.0},"size":{"w":816.0,"h":1056.0},"headerFooterRefs":{},"footnoteIds":[3.0,null],"pageBorders":{},"noteAreas":[{},{"kind":"footnote","notes":[{"id":-2}]}],"parityFiller":false})");

    Layout layout{.page_size = Size{100, 200}, .page_gap = 24};
    layout.columns = ColumnLayout{.count = 2, .gap = 48};
    // The footers map writes in key order: "a" comes before "b" although inserted after it.
    layout.footers = HeaderFooterRegions{};
    (*layout.footers)["b"] = HeaderFooterRegion{.height = 10};
    (*layout.footers)["a"] = HeaderFooterRegion{};
    EXPECT_EQ(
        layout.write_json(),
        R"({"pageSize":{"w":100.0,"h":200.0},"pages":[],"columns":{"count":2.0,"gap":48.0},"footers":{"a":{"height":0.0,"fragments":[]},"b":{"height":10.0,"fragments":[]}},"pageGap":24.0})");
}

TEST(LayoutJson, WrittenLayoutReadsBack) {
    Layout layout{.page_size = Size{816, 1056}};
    Page page = letter_page();
    page.fragments.push_back(Fragment{TableFragment{.head = head(BlockId{7.0}), .row_end = 1}});
    page.section_id = "s1";
    layout.pages.push_back(page);
    const std::string text = layout.write_json();
    auto back = json::read_text(text, LAYOUT);
    ASSERT_TRUE(back) << back.error().message();
    // Reading the written text must rebuild a layout equal to the one written, section_id
    // included.
    EXPECT_EQ(*back, layout);
}

}  // namespace
}  // namespace docx_layout
