// The structured export walked over editing documents seeded from the
// model's JSON form: limits, story selection, ids, revision views, inlines,
// headings and list items.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "walk_fixture.hpp"

using namespace docx_edit;
using walk_test::body;
using walk_test::paragraph;
using walk_test::read_export;
using walk_test::seeded_doc;

namespace {

// Body story only and the accepted revision view unless the caller says otherwise; every other
// field keeps its ValidatedExportOptions default.
ValidatedExportOptions options(std::vector<StoryCategory> stories = {StoryCategory::Body},
                               RevisionView view = RevisionView::Accepted) {
    ValidatedExportOptions out;
    out.stories = std::move(stories);
    out.revision_view = view;
    return out;
}

// Keeps diagnostics in emission order, so tests can compare the whole sequence and not only
// membership.
std::vector<std::string> messages(const DocxStructuredContent& result) {
    std::vector<std::string> out;
    for (const Diagnostic& d : result.diagnostics) out.push_back(d.message);
    return out;
}

// Paragraph, heading and list-item blocks each wrap a paragraph, so their inlines come from that
// paragraph. Any other block kind records a non-fatal failure and returns a static empty vector,
// so the returned reference stays valid and the caller can go on.
const std::vector<Inline>& inlines_of(const Block& block) {
    if (const auto* p = std::get_if<ParagraphBlock>(&block.kind)) return p->paragraph.inlines;
    if (const auto* h = std::get_if<HeadingBlock>(&block.kind)) return h->paragraph.inlines;
    if (const auto* l = std::get_if<ListItemBlock>(&block.kind)) return l->paragraph.inlines;
    static const std::vector<Inline> none;
    ADD_FAILURE() << "not a paragraph block";
    return none;
}

// Flattens a paragraph-like block to one string for easy comparison: text is copied, a tab becomes
// "<tab>", and any other inline becomes "<obj>". For example the inlines "a", tab, "b" give
// "a<tab>b".
std::string texts_of(const Block& block) {
    std::string out;
    for (const Inline& item : inlines_of(block)) {
        if (const auto* text = std::get_if<TextInline>(&item.kind))
            out += text->text;
        else if (std::holds_alternative<TabInline>(item.kind))
            out += "<tab>";
        else
            out += "<obj>";
    }
    return out;
}

// The blocks `make(i)` for each i below `count`, joined by commas.
template <class Make>
std::string joined(int count, Make make) {
    // A comma goes only before the second and later items; for example count 3 gives
    // make(0),make(1),make(2), and count 0 gives an empty string.
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i > 0) out += ',';
        out += make(i);
    }
    return out;
}

// The diagnostic expected last whenever the walk stops because of its limits.
const std::string CLOSING_LIMITS =
    "The export stopped at its limits; content after this point is not included.";

}  // namespace

// ---- limits and bytes

TEST(ExportWalkLimits, ByteCountMatchesTheWrittenText) {
    // Six paragraphs P0..P5 holding "text 0".."text 5", enough that cutting up to 200 bytes still
    // leaves a partial export.
    const std::string blocks = joined(
        6, [](int i) { return paragraph(fmt::format("P{}", i), fmt::format("text {}", i)); });
    auto doc = seeded_doc(body(blocks));
    ASSERT_TRUE(doc);
    ValidatedExportOptions opts = options();
    const auto whole = read_export(*doc, opts);
    ASSERT_FALSE(whole.truncated);
    ASSERT_EQ(whole.stories.size(), 1u);
    EXPECT_EQ(whole.stories[0].blocks.size(), 6u);
    // Serialised size of the untruncated export, used as the baseline for the byte limits below.
    const std::size_t exact = whole.to_json().size();

    // The limit is inclusive: a budget equal to the full size must not truncate.
    opts.max_bytes = exact;
    EXPECT_FALSE(read_export(*doc, opts).truncated);
    // Shortfalls of 1, 30 and 200 bytes must each truncate, stay within the budget even with the
    // closing diagnostic added, and end with the Truncated diagnostic.
    for (std::uint64_t less : {1u, 30u, 200u}) {
        opts.max_bytes = exact - less;
        const auto cut = read_export(*doc, opts);
        EXPECT_TRUE(cut.truncated);
        EXPECT_LE(cut.to_json().size(), opts.max_bytes);
        ASSERT_FALSE(cut.diagnostics.empty());
        EXPECT_EQ(cut.diagnostics.back().code, DiagnosticCode::Truncated);
        EXPECT_EQ(cut.diagnostics.back().message, CLOSING_LIMITS);
    }
}

TEST(ExportWalkLimits, FrameAndAStoryHeaderThatDoesNotFit) {
    auto doc = seeded_doc(body(paragraph("P1", "x")));
    ASSERT_TRUE(doc);
    // An empty result that lists only the body story serialises to 170 bytes; the budgets below
    // are derived from this frame size.
    EXPECT_EQ(DocxStructuredContent{.included_stories = {StoryCategory::Body}}.json_size(), 170u);
    ValidatedExportOptions opts = options();
    opts.max_bytes = 200;  // the frame fits, the story header does not
    // With ClosingReserve::None no room is held back for the closing diagnostic, so only the frame
    // has to fit before the story header.
    const auto result = walk::export_snapshot(*doc, opts, walk::ClosingReserve::None);
    EXPECT_TRUE(result.stories.empty());
    EXPECT_TRUE(result.truncated);
    // The only diagnostic is the closing notice; the story that did not fit produces no message of
    // its own.
    EXPECT_EQ(messages(result), std::vector<std::string>{CLOSING_LIMITS});

    // With the reserve the same header starts 170 bytes later: 340.
    opts.max_bytes = 370;
    // At 370 bytes the frame and the reserve fit, but the header does not, so again no story is
    // written and the output stays within the budget.
    const auto reserved = walk::export_snapshot(*doc, opts, walk::ClosingReserve::Held);
    EXPECT_TRUE(reserved.stories.empty());
    EXPECT_TRUE(reserved.truncated);
    EXPECT_LE(reserved.to_json().size(), opts.max_bytes);
    opts.max_bytes = 1024;
    // With 1024 bytes the single one-paragraph story fits even with the reserve held.
    EXPECT_EQ(walk::export_snapshot(*doc, opts, walk::ClosingReserve::Held).stories.size(), 1u);
}

TEST(ExportWalkLimits, MaxBlocksStopsBeforeTheSecondParagraph) {
    auto doc = seeded_doc(body(paragraph("P1", "a") + "," + paragraph("P2", "b")));
    ASSERT_TRUE(doc);
    ValidatedExportOptions opts = options();
    // A block limit of 1 keeps "a" and stops before P2, which also sets truncated even though no
    // byte limit was hit.
    opts.max_blocks = 1;
    const auto result = read_export(*doc, opts);
    ASSERT_EQ(result.stories.size(), 1u);
    ASSERT_EQ(result.stories[0].blocks.size(), 1u);
    EXPECT_EQ(texts_of(result.stories[0].blocks[0]), "a");
    EXPECT_TRUE(result.truncated);
}

TEST(ExportWalkLimits, DiagnosticsAreCappedPerCode) {
    // 120 paragraphs, each naming a style that the empty style table below does not define, so
    // each one raises an UnresolvedStyle diagnostic.
    const std::string blocks = joined(120, [](int i) {
        return paragraph(fmt::format("P{}", i), "t", R"(,"formatting":{"styleId":"Missing"})");
    });
    auto doc = seeded_doc(body(blocks, R"(,"styles":{"styles":[]})"));
    ASSERT_TRUE(doc);
    const auto result = read_export(*doc, options());
    std::vector<const Diagnostic*> styles;
    for (const Diagnostic& d : result.diagnostics)
        if (d.code == DiagnosticCode::UnresolvedStyle) styles.push_back(&d);
    // The cap is 100 per code: 99 real diagnostics followed by one omission notice, so the count
    // stays 100 although 120 paragraphs are unresolved.
    ASSERT_EQ(styles.size(), 100u);
    EXPECT_EQ(styles[98]->message,
              "Style Missing is not defined in the document; the default paragraph style applies.");
    EXPECT_EQ(styles[99]->message, "Further diagnostics with this code were omitted.");
    // The omission notice has no anchor, because it stands for many paragraphs, and keeps Warning
    // severity.
    EXPECT_EQ(styles[99]->anchor, std::nullopt);
    EXPECT_EQ(styles[99]->severity, DiagnosticSeverity::Warning);
}

// ---- story selection and ids

TEST(ExportWalkStories, DefaultSelectionNamesWhatItLeavesOut) {
    // Seeds one comment, two headers and one footnote next to the body. The default selection
    // exports only the body and reports each category it leaves out.
    auto doc = seeded_doc(R"({"document":{"content":[)" + paragraph("P1", "body") + R"(],
        "comments":[{"id":"0","content":[)" +
                          paragraph("C1", "note") + R"(]}]},
        "headerEntries":[["rId2",{"content":[)" +
                          paragraph("H1", "h") + R"(]}],
                         ["rId5",{"content":[)" +
                          paragraph("H2", "g") + R"(]}]],
        "footnotes":[{"id":1,"content":[)" +
                          paragraph("F1", "f") + R"(]}]})");
    ASSERT_TRUE(doc);
    const auto result = read_export(*doc, options());
    ASSERT_EQ(result.stories.size(), 1u);
    EXPECT_EQ(result.stories[0].story, "body");
    // One notice per category, giving the count and the selection name, in the order headers,
    // footnotes, comments.
    EXPECT_EQ(messages(result),
              (std::vector<std::string>{
                  "2 headers stories are not included; select \"headers\" to include them.",
                  "1 footnotes stories are not included; select \"footnotes\" to include them.",
                  "1 comments stories are not included; select \"comments\" to include them."}));
}

TEST(ExportWalkStories, NotesInNumericOrderAndIdsPerStory) {
    // Four paragraphs for the note with the non-numeric id "x", so that block ids up to b3 can be
    // checked.
    const std::string four = joined(4, [](int i) { return paragraph(fmt::format("Q{}", i), "q"); });
    // Notes appear in source order "10", "2", "x", "-1", which differs from the expected export
    // order.
    const std::string notes = R"({"id":"10","content":[)" + paragraph("M2", "m") +
                              R"(]},{"id":"2","content":[)" + paragraph("M3", "m") +
                              R"(]},{"id":"x","content":[)" + four +
                              R"(]},{"id":"-1","content":[)" + paragraph("M1", "m") + "]}";
    auto doc = seeded_doc(body(paragraph("P1", "b"), R"(,"footnotes":[)" + notes + "]"));
    ASSERT_TRUE(doc);
    const auto result = read_export(*doc, options({StoryCategory::Body, StoryCategory::Footnotes}));
    std::vector<std::string> names;
    for (const ExportStory& story : result.stories) names.push_back(story.story);
    // The expected order puts the non-numeric id "x" first, then the numeric ids in ascending
    // value: -1, 2, 10. Source order and string order are both rejected.
    EXPECT_EQ(names, (std::vector<std::string>{"body", "fn:x", "fn:-1", "fn:2", "fn:10"}));
    ASSERT_GE(result.stories.size(), 3u);
    const ExportStory& story = result.stories[2];
    EXPECT_EQ(story.kind, StoryKind::Footnote);
    EXPECT_EQ(story.note_id, "-1");
    ASSERT_EQ(result.stories[1].blocks.size(), 4u);
    // Block ids are "s<story position>.b<block position>", where the story position counts within
    // result.stories; fn:x is therefore s1.
    EXPECT_EQ(result.stories[1].blocks[0].id, "s1.b0");
    EXPECT_EQ(result.stories[1].blocks[3].id, "s1.b3");
    EXPECT_EQ(story.blocks.at(0).id, "s2.b0");
    // Inline ids extend the block id with ".i<inline position>".
    EXPECT_EQ(inlines_of(story.blocks.at(0)).at(0).id, "s2.b0.i0");
}

TEST(ExportWalkStories, HeadersReadingOnePartAreExportedOnce) {
    const std::string header = R"({"content":[)" + paragraph("H1", "same") + "]}";
    // Two relationships rId2 and rId5 both target header1.xml; the body paragraph's section uses
    // rId2 as its default header, and the final section uses rId5 as its first-page header.
    auto package = [&](const std::string& second) {
        return R"({"document":{"content":[)" +
               paragraph(
                   "P1", "b",
                   R"(,"sectionProperties":{"headerReferences":[{"type":"default","rId":"rId2"}]})") +
               R"(],"finalSectionProperties":{"headerReferences":[{"type":"first","rId":"rId5"}]}},
            "headerEntries":[["rId2",)" +
               header + R"(],["rId5",)" + second + R"(]],
            "relationshipEntries":[["a",{"id":"rId2","type":"t","target":"header1.xml"}],
                                   ["b",{"id":"rId5","type":"t","target":"header1.xml"}]]})";
    };
    // Both header stories hold "same", so they are treated as one part and exported once under
    // rId2.
    auto same = seeded_doc(package(R"({"content":[)" + paragraph("H9", "same") + "]}"));
    ASSERT_TRUE(same);
    const auto result = read_export(*same, options({StoryCategory::Body, StoryCategory::Headers}));
    ASSERT_EQ(result.stories.size(), 2u);
    EXPECT_EQ(result.stories[1].story, "hf:rId2");
    // The merged story lists every use: section 0 with the default variant and section 1 with the
    // first-page variant.
    EXPECT_EQ(result.stories[1].uses, (std::vector<StoryUse>{{0, HeaderFooterVariant::Default},
                                                             {1, HeaderFooterVariant::First}}));
    EXPECT_EQ(messages(result).at(0),
              "Story hf:rId5 reads part word/header1.xml as story hf:rId2 does and holds the same "
              "content, so it is exported once as hf:rId2.");

    // When the contents differ, both header stories are exported (3 stories with the body) and the
    // first diagnostic explains why.
    auto different = seeded_doc(package(R"({"content":[)" + paragraph("H9", "other") + "]}"));
    ASSERT_TRUE(different);
    const auto both =
        read_export(*different, options({StoryCategory::Body, StoryCategory::Headers}));
    ASSERT_EQ(both.stories.size(), 3u);
    EXPECT_EQ(messages(both).at(0),
              "Stories hf:rId2 and hf:rId5 both read part word/header1.xml but now hold different "
              "content, so both are exported.");
}

// ---- revision views and inlines

TEST(ExportWalkRevisions, DeletedMarkMakesBothParagraphsUnsupported) {
    // Paragraph A has a tracked deletion of its paragraph mark, which moves the boundary between A
    // and B. Both therefore come out as unsupported w:p blocks, while C is exported normally.
    auto doc = seeded_doc(body(paragraph("A", "a", R"(,"pPrDel":{"id":1,"author":"X"})") + "," +
                               paragraph("B", "b") + "," + paragraph("C", "c")));
    ASSERT_TRUE(doc);
    const auto result = read_export(*doc, options());
    const auto& blocks = result.stories.at(0).blocks;
    ASSERT_EQ(blocks.size(), 3u);
    for (int i : {0, 1}) {
        const auto* unsupported = std::get_if<UnsupportedBlock>(&blocks[i].kind);
        ASSERT_NE(unsupported, nullptr);
        EXPECT_EQ(unsupported->element, "w:p");
    }
    EXPECT_EQ(texts_of(blocks[2]), "c");
    const std::string boundary =
        "A tracked paragraph-mark change moves this paragraph's boundaries, which this view "
        "cannot reconstruct.";
    // One boundary diagnostic per affected paragraph; the first is anchored to A in the body
    // story.
    EXPECT_EQ(messages(result), (std::vector<std::string>{boundary, boundary}));
    EXPECT_EQ(result.diagnostics[0].anchor, (Anchor{ParagraphAnchor{"body", "A"}}));
}

TEST(ExportWalkRevisions, DeletedTextPerView) {
    // The paragraph holds "keep " in a plain run, followed by a tracked deletion with id 7 holding
    // "gone".
    auto doc = seeded_doc(body(R"({"type":"paragraph","paraId":"P","content":[
        {"type":"run","content":[{"type":"text","text":"keep "}]},
        {"type":"deletion","info":{"id":7,"author":"Ann","date":"D"},"content":[
            {"type":"run","content":[{"type":"text","text":"gone"}]}]}]})"));
    ASSERT_TRUE(doc);
    const auto accepted = read_export(*doc, options());
    EXPECT_EQ(texts_of(accepted.stories.at(0).blocks.at(0)), "keep ");
    // The accepted view drops the deleted text and says so in its last diagnostic.
    EXPECT_EQ(messages(accepted).back(), "Pending deletions are excluded from the accepted view.");

    // The markup view keeps the deleted text as a second inline that carries its revision record;
    // the numeric id 7 comes out as the string "7".
    const auto markup = read_export(*doc, options({StoryCategory::Body}, RevisionView::Markup));
    const auto& inlines = inlines_of(markup.stories.at(0).blocks.at(0));
    ASSERT_EQ(inlines.size(), 2u);
    EXPECT_EQ(std::get<TextInline>(inlines[1].kind).text, "gone");
    EXPECT_EQ(inlines[1].revisions,
              (std::vector<Revision>{{RevisionKind::Deletion, "7", "Ann", "D"}}));
    const auto* range = std::get_if<TextRange>(&inlines[1].anchor.kind);
    ASSERT_NE(range, nullptr);
    // Deleted text is addressed in the original view. "keep " is 5 characters long, so "gone"
    // spans offsets 5 to 9 of paragraph P.
    EXPECT_EQ(range->view, RangeView::Original);
    EXPECT_EQ(range->start, (TextPosition{"P", 5}));
    EXPECT_EQ(range->end, (TextPosition{"P", 9}));
}

TEST(ExportWalkInlines, TabsMarksAndCoalescing) {
    // Runs: "a", tab and "b" unformatted; "c" with only a font size; "d" bold.
    auto doc = seeded_doc(body(R"({"type":"paragraph","paraId":"P","content":[
        {"type":"run","content":[{"type":"text","text":"a"},{"type":"tab"},{"type":"text","text":"b"}]},
        {"type":"run","formatting":{"fontSize":24},"content":[{"type":"text","text":"c"}]},
        {"type":"run","formatting":{"bold":true},"content":[{"type":"text","text":"d"}]}]})"));
    ASSERT_TRUE(doc);
    const auto result = read_export(*doc, options());
    const auto& inlines = inlines_of(result.stories.at(0).blocks.at(0));
    // Four inlines: "a", tab, "bc", "d". Font size is not a formatting mark, so "b" and "c" have
    // equal marks and merge; bold keeps "d" separate.
    ASSERT_EQ(inlines.size(), 4u);
    EXPECT_EQ(std::get<TextInline>(inlines[0].kind).text, "a");
    EXPECT_TRUE(std::holds_alternative<TabInline>(inlines[1].kind));
    // The tab takes one position, offsets 1 to 2 of P, in the accepted view.
    EXPECT_EQ(inlines[1].anchor,
              (Anchor{TextRange{"body", {"P", 1}, {"P", 2}, RangeView::Accepted}}));
    EXPECT_EQ(std::get<TextInline>(inlines[2].kind).text, "bc");  // font size is not shown
    EXPECT_EQ(inlines[2].marks, std::vector<FormattingMark>{});
    EXPECT_EQ(inlines[3].marks, std::vector<FormattingMark>{BoldMark{}});

    ValidatedExportOptions plain = options();
    // With formatting off, marks become absent (null) rather than an empty list, and a diagnostic
    // reports the omission.
    plain.include_formatting = false;
    const auto unformatted = read_export(*doc, plain);
    for (const Inline& item : inlines_of(unformatted.stories.at(0).blocks.at(0)))
        EXPECT_EQ(item.marks, std::nullopt);
    EXPECT_EQ(messages(unformatted).at(0), "Formatting marks are omitted from this export.");
    // The absent marks are written as an explicit null in the JSON.
    EXPECT_NE(unformatted.to_json().find(R"("marks":null)"), std::string::npos);
}

// ---- headings and list items

TEST(ExportWalkParagraphs, HeadingsAndListItems) {
    // Both list paragraphs use numId 1 with upper-roman numbering, the marker pattern "%1." and a
    // start override of 3999.
    const std::string list =
        R"(,"formatting":{"numPr":{"numId":1,"ilvl":0}},"listRendering":{"numFmt":"upperRoman","marker":"%1.","levelNumFmts":["upperRoman"],"startOverride":3999,"abstractNumId":4})";
    // Four paragraphs: one with the built-in style id "heading3", one styled Heading1 but with
    // outlineLevel 9, and two list items.
    auto doc = seeded_doc(
        body(paragraph("H", "h", R"(,"formatting":{"styleId":"heading3"})") + "," +
             paragraph("D", "d", R"(,"formatting":{"outlineLevel":9,"styleId":"Heading1"})") + "," +
             paragraph("L1", "one", list) + "," + paragraph("L2", "two", list)));
    ASSERT_TRUE(doc);
    const auto result = read_export(*doc, options());
    const auto& blocks = result.stories.at(0).blocks;
    ASSERT_EQ(blocks.size(), 4u);
    const auto* heading = std::get_if<HeadingBlock>(&blocks[0].kind);
    ASSERT_NE(heading, nullptr);
    // The heading level comes from the lowercase built-in style id, recorded with that id as its
    // source.
    EXPECT_EQ(heading->heading, (HeadingInfo{2, BuiltinStyleIdOutline{"heading3"}}));
    // Although it is styled Heading1, the paragraph with outlineLevel 9 is exported as a plain
    // paragraph.
    EXPECT_TRUE(std::holds_alternative<ParagraphBlock>(blocks[1].kind));
    const auto* first = std::get_if<ListItemBlock>(&blocks[2].kind);
    const auto* second = std::get_if<ListItemBlock>(&blocks[3].kind);
    ASSERT_TRUE(first && second);
    // The first item is numbered 3999, written in upper roman and placed in the "%1." pattern,
    // which gives "MMMCMXCIX.".
    EXPECT_EQ(first->list.marker, "MMMCMXCIX.");
    EXPECT_EQ(first->list.num_id, "1");
    EXPECT_EQ(first->list.abstract_num_id, "4");
    EXPECT_EQ(first->list.format, "upperRoman");
    // The second item would be 4000, which upper roman cannot write. Its marker stays unresolved,
    // and the diagnostic below is anchored to L2.
    EXPECT_EQ(second->list.marker, std::nullopt);
    bool found = false;
    for (const Diagnostic& d : result.diagnostics)
        if (d.message ==
            "Number 4000 cannot be written in format upperRoman, so the marker is "
            "unresolved.") {
            found = true;
            EXPECT_EQ(d.anchor, (Anchor{ParagraphAnchor{"body", "L2"}}));
        }
    EXPECT_TRUE(found);
}
