// Content controls listed from editing documents seeded from the model's
// JSON form: their ids, values, parents and locks, the snapshot a read
// assembles from them, and the read's refusals.

#include <gtest/gtest.h>

#include <algorithm>

#include <fmt/format.h>

#include "../docx_edit_export_walk/walk_fixture.hpp"
#include "docx_edit/control_listing/control_builders.hpp"
#include "docx_edit/control_listing/control_details.hpp"
#include "docx_edit/control_listing/control_listing.hpp"
#include "docx_edit/read_entries/control_read.hpp"
#include "docx_edit/source/source_snapshot.hpp"

using namespace docx_edit;
using walk_test::body;
using walk_test::paragraph;
using walk_test::seeded_doc;

namespace {

// Builds the JSON of a run with one text node. The text is spliced in unescaped, so test strings
// must not contain quotes or backslashes.
std::string run(const std::string& text) {
    return R"({"type":"run","content":[{"type":"text","text":")" + text + R"("}]})";
}

// The properties are spliced between braces as raw JSON members, so an empty string gives "{}".
// The content is spliced as comma-joined items, so an empty string gives a control with no
// content.
std::string inline_sdt(const std::string& properties, const std::string& content) {
    return R"({"type":"inlineSdt","properties":{)" + properties + R"(},"content":[)" + content +
           "]}";
}

// The paraId becomes the middle segment of the ids of the paragraph's controls, as in
// "body|1A2B3C4D|0" below.
std::string paragraph_of(const std::string& para_id, const std::string& content) {
    return R"({"type":"paragraph","paraId":")" + para_id + R"(","content":[)" + content + "]}";
}

// Builds a block-level control whose content is comma-joined paragraph JSON.
std::string block_sdt(const std::string& properties, const std::string& blocks) {
    return R"({"type":"blockSdt","properties":{)" + properties + R"(},"content":[)" + blocks + "]}";
}

// Selects every story category, so no StoriesOmitted diagnostic can arise from the selection.
ValidatedControlReadOptions all_stories() {
    ValidatedControlReadOptions options;
    options.stories = {StoryCategory::Body,      StoryCategory::Headers,  StoryCategory::Footers,
                       StoryCategory::Footnotes, StoryCategory::Endnotes, StoryCategory::Comments};
    return options;
}

// On a refusal, records a test failure carrying the error message and returns an empty snapshot,
// so the remaining expectations still run.
ContentControlSnapshot read(EditingDoc& doc, const ValidatedControlReadOptions& options,
                            const std::optional<ContentControlQuery>& query = std::nullopt) {
    auto snapshot = content_control_snapshot(doc, options, query);
    EXPECT_TRUE(snapshot.has_value()) << (snapshot ? "" : snapshot.error().message());
    return snapshot ? std::move(*snapshot) : ContentControlSnapshot{};
}

std::vector<std::string> ids_of(const ContentControlSnapshot& snapshot) {
    std::vector<std::string> out;
    for (const auto& control : snapshot.controls) out.push_back(control.control_id);
    return out;
}

// Seeded documents have no source snapshot, so their reads carry this diagnostic and are not
// complete.
const std::string NO_SOURCE_NOTE =
    "The document was not opened from DOCX bytes, so controls kept only as source XML (raw "
    "blocks, comment bodies) cannot be listed and no control can be filled.";

}  // namespace

// ---- inline and block controls

TEST(ControlListing, InlineControlsTheirIdsValuesAndNesting) {
    // The outer control carries a content lock and holds a run beside an inner control. It is the
    // paragraph's second control (index 1), so the inner one's id extends "...|1" with its own
    // index 0.
    const std::string nested =
        inline_sdt(R"("tag":"outer","lock":"contentLocked")",
                   run("x") + "," + inline_sdt(R"("tag":"inner")", run("in")));
    auto doc = seeded_doc(body(paragraph_of(
        "1A2B3C4D",
        inline_sdt(R"("tag":"a","sdtType":"plainText")", run("Hello")) + "," + nested)));
    ASSERT_TRUE(doc);
    const auto snapshot = read(*doc, all_stories());
    // Ids are story|paraId|index, and a nested control appends its index among its parent's
    // controls to the parent's id.
    EXPECT_EQ(ids_of(snapshot), (std::vector<std::string>{"body|1A2B3C4D|0", "body|1A2B3C4D|1",
                                                          "body|1A2B3C4D|1|0"}));
    ASSERT_EQ(snapshot.controls.size(), 3u) << snapshot.to_json();
    const auto& first = snapshot.controls[0];
    EXPECT_EQ(first.control_type, "plainText");
    EXPECT_EQ(first.multi_line, false);
    EXPECT_EQ(first.value, ControlValue{TextControlValue{"Hello"}});
    EXPECT_EQ(first.anchor, (Anchor{ControlAnchor{"body", "body|1A2B3C4D|0"}}));
    EXPECT_EQ(first.parent_control_id, std::nullopt);
    // With no lock on the control or any ancestor, the three flags come out as false, false, true.
    EXPECT_EQ(first.effective_lock, (EffectiveLock{false, false, true}));

    const auto& outer = snapshot.controls[1];
    // The outer control holds a nested control as well as text, so its value is reported as
    // unavailable with NonTextContent.
    EXPECT_EQ(outer.value,
              ControlValue{UnavailableControlValue{ValueUnavailableReason::NonTextContent}});
    // The outer control has no plainText type, so multi_line is nullopt rather than the false that
    // "first" got.
    EXPECT_EQ(outer.multi_line, std::nullopt);
    const auto& inner = snapshot.controls[2];
    EXPECT_EQ(inner.tag, "inner");
    EXPECT_EQ(inner.parent_control_id, "body|1A2B3C4D|1");
    EXPECT_EQ(inner.value, ControlValue{TextControlValue{"in"}});
    // The inner control has no lock of its own; all three flags come from the outer control's
    // contentLocked.
    EXPECT_EQ(inner.effective_lock, (EffectiveLock{true, true, true}));
    ASSERT_FALSE(snapshot.diagnostics.empty());
    EXPECT_EQ(snapshot.diagnostics.back().message, NO_SOURCE_NOTE);
    EXPECT_FALSE(snapshot.complete);
}

// A block control's value joins its paragraphs' text with "\n", giving "a\nb". The second block
// holds a paragraph containing a control, so its own value is unavailable, and the inline control
// names that block as its parent across the paragraph boundary.
TEST(ControlListing, BlockControlReadsItsParagraphs) {
    auto doc = seeded_doc(body(
        block_sdt(R"("tag":"b","sdtType":"richText")",
                  paragraph("A", "a") + "," + paragraph("B", "b")) +
        "," + block_sdt(R"("tag":"c")", paragraph_of("C", inline_sdt(R"("tag":"d")", run("d"))))));
    ASSERT_TRUE(doc);
    const auto snapshot = read(*doc, all_stories());
    ASSERT_EQ(snapshot.controls.size(), 3u);
    const auto& block = snapshot.controls[0];
    EXPECT_EQ(block.placement, ControlPlacement::Block);
    EXPECT_EQ(block.value, ControlValue{TextControlValue{"a\nb"}});
    EXPECT_EQ(block.parent_control_id, std::nullopt);
    const auto& holder = snapshot.controls[1];
    EXPECT_EQ(holder.value,
              ControlValue{UnavailableControlValue{ValueUnavailableReason::NonTextContent}});
    const auto& child = snapshot.controls[2];
    EXPECT_EQ(child.tag, "d");
    EXPECT_EQ(child.parent_control_id, holder.control_id);
    EXPECT_EQ(child.value, ControlValue{TextControlValue{"d"}});
}

// effective_lock combines the control's own lock with its ancestors' locks. A parent's
// contentLocked gives all three flags, sdtLocked only the third, and an own sdtContentLocked all
// three. Names compare case-sensitively, so "ContentLocked" counts as no lock, as does an empty
// own lock.
TEST(ControlListing, LocksDownTheChain) {
    struct Case {
        std::optional<std::string> parent;
        std::optional<std::string> own;
        EffectiveLock expected;
    };
    const std::vector<Case> cases = {
        {"contentLocked", std::nullopt, {true, true, true}},
        {"sdtLocked", std::nullopt, {false, false, true}},
        {std::nullopt, "sdtContentLocked", {true, true, true}},
        {"ContentLocked", std::nullopt, {false, false, false}},
        {std::nullopt, "", {false, false, false}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The chain holds one ancestor, named "p", carrying the case's lock.
        const content_controls::AncestorChain chain{{"p", cases[i].parent}};
        EXPECT_EQ(content_controls::effective_lock(cases[i].own, chain), cases[i].expected) << i;
    }
}

// The flag is defined only for the exact type "plainText": lowercase "plaintext" gives nullopt
// even with multiLine set. propertiesJson holding multiLine true gives true. JSON that is an array
// rather than an object gives false. A w:text multiLine flag in rawPropertiesXml counts inside a
// lone w:sdtPr, but not after a leading w:rPr element.
TEST(ControlListing, MultiLineSources) {
    using platform::crdt::Value;
    using platform::crdt::ValueMap;
    struct Case {
        std::string type;
        ValueMap attributes;
        std::optional<bool> expected;
    };
    const std::vector<Case> cases = {
        {"plaintext", {{"multiLine", Value(true)}}, std::nullopt},
        {"plainText", {}, false},
        {"plainText",
         {{"multiLine", Value("true")}, {"propertiesJson", Value(R"({"multiLine":true})")}},
         true},
        {"plainText", {{"propertiesJson", Value(R"([{"multiLine":true}])")}}, false},
        {"plainText",
         {{"rawPropertiesXml", Value(R"(<w:sdtPr><w:text w:multiLine="1"/></w:sdtPr>)")}},
         true},
        {"plainText",
         {{"rawPropertiesXml", Value(R"(<w:rPr/><w:sdtPr><w:text w:multiLine="1"/></w:sdtPr>)")}},
         false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(content_controls::multi_line_flag(cases[i].type, cases[i].attributes),
                  cases[i].expected)
            << i;
}

// The first control's run mixes text, tab and break nodes; the second control has no content at
// all.
TEST(ControlListing, ContentItemValues) {
    // A tab and a line break are text; empty content is the empty text.
    auto doc = seeded_doc(body(paragraph_of(
        "P", inline_sdt("", R"({"type":"run","content":[{"type":"text","text":"A"},{"type":"tab"},
            {"type":"text","text":"B"},{"type":"break"}]})") +
                 "," + inline_sdt("", ""))));
    ASSERT_TRUE(doc);
    const auto snapshot = read(*doc, all_stories());
    ASSERT_EQ(snapshot.controls.size(), 2u);
    EXPECT_EQ(snapshot.controls[0].value, ControlValue{TextControlValue{"A\tB\n"}});
    EXPECT_EQ(snapshot.controls[1].value, ControlValue{TextControlValue{""}});
    // With no sdtType or tag in its properties, the control reads as "richText" and its tag is
    // nullopt.
    EXPECT_EQ(snapshot.controls[0].control_type, "richText");
    EXPECT_EQ(snapshot.controls[0].tag, std::nullopt);

    using platform::crdt::Value;
    using platform::crdt::ValueMap;
    struct Case {
        ValueMap item;
        bool tracked;
    };
    // Only an attrs map holding a map under "ins" counts as tracked. A null "del", an empty attrs
    // map, attrs that is a string and missing attrs all give false.
    const std::vector<Case> cases = {
        {{{"attrs", Value(ValueMap{{"ins", Value(ValueMap{{"id", Value(1)}})}})}}, true},
        {{{"attrs", Value(ValueMap{{"del", Value(nullptr)}})}}, false},
        {{{"attrs", Value(ValueMap{})}}, false},
        {{{"attrs", Value("ins")}}, false},
        {{}, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(content_controls::has_tracked_change(cases[i].item), cases[i].tracked) << i;
}

// The key is the story name with its last segment dropped when that segment has the form
// r<digits>c<digits>. Missing digits on either side, or no such segment, gives nullopt. Only the
// last segment is checked, so the earlier ":r" in "x:r:t1:r10c0" stays in the key.
TEST(ControlListing, CellStoriesAndTheirTables) {
    struct Case {
        std::string story;
        std::optional<std::string> key;
    };
    const std::vector<Case> cases = {{"body:t0:r1c2", "body:t0"},
                                     {"body:t0", std::nullopt},
                                     {"body:t0:r1c", std::nullopt},
                                     {"x:r:t1:r10c0", "x:r:t1"},
                                     {"body:t0:rc2", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(content_controls::cell_table_key(c.story), c.key) << c.story;
}

// ---- the read's selection, queries and limits

TEST(ControlRead, StoriesQueriesAndOmittedNotes) {
    // Appends a footnotes array holding footnote id 1, whose controls take ids under the story
    // "fn:1".
    const std::string note = R"(,"footnotes":[{"id":"1","content":[)" +
                             paragraph_of("F1", inline_sdt(R"("tag":"t")", run("f"))) + "]}]";
    auto doc = seeded_doc(body(paragraph_of("P1", inline_sdt(R"("tag":"t")", run("a")) + "," +
                                                      inline_sdt(R"("tag":"u")", run("b"))),
                               note));
    ASSERT_TRUE(doc);
    // Body controls come first, then the footnote's control.
    EXPECT_EQ(ids_of(read(*doc, all_stories())),
              (std::vector<std::string>{"body|P1|0", "body|P1|1", "fn:1|F1|0"}));

    ValidatedControlReadOptions body_only;
    body_only.stories = {StoryCategory::Body};
    // The footnote control has tag "t" and would not match this query, yet the omitted note still
    // counts it, so the count ignores the query.
    const auto tagged = read(*doc, body_only, ContentControlQuery{ControlTagQuery{"u"}});
    EXPECT_EQ(ids_of(tagged), std::vector<std::string>{"body|P1|1"});
    bool omitted = false;
    for (const auto& d : tagged.diagnostics)
        if (d.code == DiagnosticCode::StoriesOmitted) {
            omitted = true;
            EXPECT_EQ(d.message,
                      "1 content controls in footnotes stories are not included; select "
                      "\"footnotes\" to include them.");
        }
    EXPECT_TRUE(omitted);
    // An empty alias query matches no control, including controls that have no alias.
    EXPECT_TRUE(
        read(*doc, all_stories(), ContentControlQuery{ControlAliasQuery{""}}).controls.empty());
    // A control outside the body is reached by its full id.
    EXPECT_EQ(ids_of(read(*doc, all_stories(), ContentControlQuery{ControlIdQuery{"fn:1|F1|0"}})),
              std::vector<std::string>{"fn:1|F1|0"});
}

// Three controls against max_controls 2 are refused with both numbers in the message. max_bytes is
// compared with the length of to_json: exactly that length passes and one byte fewer is refused.
TEST(ControlRead, ControlAndByteLimits) {
    auto doc = seeded_doc(
        body(paragraph_of("P", inline_sdt("", run("a")) + "," + inline_sdt("", run("b")) + "," +
                                   inline_sdt("", run("c")))));
    ASSERT_TRUE(doc);
    ValidatedControlReadOptions options = all_stories();
    options.max_controls = 2;
    auto refused = content_control_snapshot(*doc, options, std::nullopt);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message(),
              "limit-exceeded: the read holds 3 content controls, more than maxControls 2");
    options.max_controls = 3;
    // exact is the serialized size of the read that max_controls 3 now allows.
    const std::size_t exact = read(*doc, options).to_json().size();
    options.max_bytes = exact;
    EXPECT_TRUE(content_control_snapshot(*doc, options, std::nullopt).has_value());
    options.max_bytes = exact - 1;
    auto too_long = content_control_snapshot(*doc, options, std::nullopt);
    ASSERT_FALSE(too_long.has_value());
    EXPECT_EQ(too_long.error().detail,
              fmt::format("the read serializes to more than maxBytes {} bytes", exact - 1));
}

// Both paragraphs have paraId D, so both controls get the id body|D|0. The read still lists both
// and adds a note after NO_SOURCE_NOTE.
TEST(ControlRead, ControlsOfParagraphsSharingAnId) {
    auto doc = seeded_doc(body(paragraph_of("D", inline_sdt("", run("a"))) + "," +
                               paragraph_of("D", inline_sdt("", run("b")))));
    ASSERT_TRUE(doc);
    const auto snapshot = read(*doc, all_stories());
    std::vector<std::string> messages;
    for (const auto& d : snapshot.diagnostics) messages.push_back(d.message);
    EXPECT_EQ(messages,
              (std::vector<std::string>{NO_SOURCE_NOTE,
                                        "2 controls share control id body|D|0 because their "
                                        "paragraphs share an id; writes cannot address them "
                                        "by id."}));
}

// Counting the outermost control as depth 0, 33 levels put the innermost at depth 32, which is
// allowed. 34 levels reach depth 33, and the whole read is refused instead of being cut short.
TEST(ControlRead, NestingDepth) {
    auto nested = [](int levels) {
        std::string control = run("x");
        // Each pass wraps the previous string in one more control, so levels equals the number of
        // controls.
        for (int i = 0; i < levels; ++i) control = inline_sdt("", control);
        return body(paragraph_of("P", control));
    };
    auto deep = seeded_doc(nested(33));  // the innermost at depth 32
    ASSERT_TRUE(deep);
    EXPECT_EQ(read(*deep, all_stories()).controls.size(), 33u);
    auto deeper = seeded_doc(nested(34));
    ASSERT_TRUE(deeper);
    auto refused = content_control_snapshot(*deeper, all_stories(), std::nullopt);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message(),
              "limit-exceeded: content is nested more than 32 levels deep");
}

// Footnote stories sort before endnote stories. Among footnotes, the non-numeric "fn:x" comes
// first, then ids by numeric value, so -1 precedes 2 and 10 comes after 7. "fn:007" stays before
// "fn:7", as in the input.
TEST(ControlRead, NoteStoriesInNumericOrder) {
    const std::vector<std::string> names = {"fn:10", "en:1",   "fn:x", "fn:2",
                                            "fn:-1", "fn:007", "fn:7"};
    std::vector<std::pair<StoryCategory, std::string>> keys;
    for (const std::string& name : names)
        keys.emplace_back(*content_controls::note_story_kind(name), name);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        return content_controls::note_story_before({a.first, a.second}, {b.first, b.second});
    });
    std::vector<std::string> sorted;
    for (const auto& key : keys) sorted.push_back(key.second);
    EXPECT_EQ(sorted, (std::vector<std::string>{"fn:x", "fn:-1", "fn:2", "fn:007", "fn:7", "fn:10",
                                                "en:1"}));
    // A bare "fn" with no id, and a header story name, are not note stories.
    EXPECT_EQ(content_controls::note_story_kind("fn"), std::nullopt);
    EXPECT_EQ(content_controls::note_story_kind("hf:rId1"), std::nullopt);
}

// Attaches a source snapshot that says the stories came from the package. It lists one control in
// comment 5 and one in the first raw body block, which the read merges with the seeded control.
TEST(ControlRead, ControlsOnlyThePackageHolds) {
    auto doc = seeded_doc(body(paragraph_of("P", inline_sdt(R"("tag":"in")", run("a")))));
    ASSERT_TRUE(doc);
    auto snapshot = std::make_shared<SourceSnapshot>();
    snapshot->stories_from_package = true;
    snapshot->comments.push_back(seed::SeedComment{.id = "5"});
    SourceControlRecord in_comment;
    in_comment.story = "comment:5";
    in_comment.properties.sdtType = "plainText";
    // An ooxml id of 7.0 is printed as "7", and 7.5 (below) as "7.5".
    in_comment.properties.id = 7.0;
    in_comment.anchor = Anchor{SourcePartAnchor{"word/comments.xml", "", {2, 0}}};
    SourceControlRecord in_raw_block;
    in_raw_block.story = "body";
    in_raw_block.raw_ordinal = 0;
    in_raw_block.properties.id = 7.5;
    in_raw_block.properties.tag = "raw";
    in_raw_block.block = true;
    in_raw_block.anchor = Anchor{ControlAnchor{"body", "body|raw0#0"}};
    snapshot->source_controls = {in_comment, in_raw_block};
    // The body's source order puts a raw w:customXml block before paragraph P, and that order
    // places the raw control before P's control.
    snapshot->source_block_order["body"] = {SourceBlock{"w:customXml", true},
                                            SourceBlock{"P", false}};
    doc->set_source_snapshot(snapshot);

    const auto read = content_control_snapshot(*doc, all_stories(), std::nullopt);
    ASSERT_TRUE(read.has_value()) << read.error().message();
    ASSERT_EQ(read->controls.size(), 3u) << read->to_json();
    // The raw block stood before P: its control comes before P's.
    EXPECT_EQ(read->controls[0].control_id, "body|raw0#0");
    EXPECT_EQ(read->controls[0].ooxml_id, "7.5");
    EXPECT_EQ(read->controls[0].placement, ControlPlacement::Block);
    // The raw block's control is listed, but its value is unavailable with UnsupportedStory.
    EXPECT_EQ(read->controls[0].value,
              ControlValue{UnavailableControlValue{ValueUnavailableReason::UnsupportedStory}});
    EXPECT_EQ(read->controls[1].tag, "in");
    const auto& comment = read->controls[2];
    // The id of a control in a comment is the part path, then '#', then its anchor path joined by
    // '/'.
    EXPECT_EQ(comment.control_id, "word/comments.xml#2/0");
    EXPECT_EQ(comment.ooxml_id, "7");
    EXPECT_EQ(comment.multi_line, false);
    // With a source snapshot attached, the read is complete and carries no NO_SOURCE_NOTE.
    EXPECT_TRUE(read->complete);

    ValidatedControlReadOptions body_only;
    body_only.stories = {StoryCategory::Body};
    const auto without = content_control_snapshot(*doc, body_only, std::nullopt);
    ASSERT_TRUE(without.has_value());
    EXPECT_EQ(without->controls.size(), 2u);
    // With only the body selected, the comment control is dropped and reported in a single
    // diagnostic.
    ASSERT_EQ(without->diagnostics.size(), 1u);
    EXPECT_EQ(without->diagnostics[0].message,
              "1 content controls in comments stories are not included; select \"comments\" to "
              "include them.");
}

// Two header stories, rId2 and rId5, are both mapped to word/header1.xml. Only hf:rId2's controls
// are listed. When the two headers' controls differ, an extra note comes first and the read is not
// complete.
TEST(ControlRead, HeadersSharingAPart) {
    auto package = [](const std::string& second_tag) {
        auto header = [](const std::string& id, const std::string& tag) {
            return R"({"content":[)" +
                   paragraph_of(id, inline_sdt(R"("tag":")" + tag + R"(")", run("h"))) + "]}";
        };
        return body(paragraph("P", "b"), R"(,"headerEntries":[["rId2",)" + header("H1", "same") +
                                             R"(],["rId5",)" + header("H2", second_tag) + "]]");
    };
    auto snapshot_for = [](EditingDoc& doc) {
        auto snapshot = std::make_shared<SourceSnapshot>();
        snapshot->stories_from_package = true;
        // Both story names point to the same part path, which is what makes them share.
        for (const char* name : {"hf:rId2", "hf:rId5"})
            snapshot->story_parts.push_back(
                StoryPart{name, "word/header1.xml", std::nullopt, seed::StoryKind::Header});
        doc.set_source_snapshot(snapshot);
    };
    const std::string shared_note =
        "Story hf:rId5 reads part word/header1.xml as story hf:rId2 does, so only the controls of "
        "hf:rId2 are listed and fills write both.";
    const std::string changed_note =
        "Stories hf:rId5 and hf:rId2 read the same part but now hold different content controls; "
        "the controls of hf:rId5 are not listed and those of hf:rId2 cannot be filled.";
    struct Case {
        std::string second_tag;
        bool changed;
    };
    for (const Case& c : {Case{"same", false}, Case{"other", true}}) {
        auto doc = seeded_doc(package(c.second_tag));
        ASSERT_TRUE(doc);
        snapshot_for(*doc);
        // footers is used only by the second read below.
        ValidatedControlReadOptions footers;
        footers.stories = {StoryCategory::Footers};
        const auto read = content_control_snapshot(*doc, all_stories(), std::nullopt);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(ids_of(*read), std::vector<std::string>{"hf:rId2|H1|0"}) << c.second_tag;
        std::vector<std::string> messages;
        for (const auto& d : read->diagnostics) messages.push_back(d.message);
        std::vector<std::string> expected;
        if (c.changed) expected.push_back(changed_note);
        expected.push_back(shared_note);
        EXPECT_EQ(messages, expected) << c.second_tag;
        EXPECT_EQ(read->complete, !c.changed);
        // A note about headers also concerns a read of footers only.
        const auto footers_only = content_control_snapshot(*doc, footers, std::nullopt);
        ASSERT_TRUE(footers_only.has_value());
        EXPECT_EQ(footers_only->complete, !c.changed);
    }
}

// Inserts, at offset 0 of the body, an embed for a plainText control that carries a stored "value"
// beside the seeded control. The read notes that value once, anchored at that control, and a query
// that excludes the control drops the note.
TEST(ControlRead, LegacyValuesFollowTheirControls) {
    auto doc = seeded_doc(body(paragraph_of("P", inline_sdt(R"("tag":"keep")", run("k")))));
    ASSERT_TRUE(doc);
    {
        using platform::crdt::Value;
        auto text = doc->story_text("body");
        // The transaction closes at the end of this block, before anything is read.
        auto txn = doc->transact(EditOrigin::Local);
        auto record = text->insert_embed(txn, 0);
        record->set(txn, "_kind", Value("sdt"));
        record->set(txn, "sdtType", Value("plainText"));
        record->set(txn, "tag", Value("legacy"));
        record->set(txn, "value", Value("v"));
    }
    const std::string legacy =
        "This text control carries an authored value from an older version, which saving "
        "ignores; its value here is the control's content. Filling the control drops it.";
    auto count = [&](const ContentControlSnapshot& snapshot) {
        return std::ranges::count_if(snapshot.diagnostics,
                                     [&](const Diagnostic& d) { return d.message == legacy; });
    };
    const auto all = read(*doc, all_stories());
    ASSERT_EQ(all.controls.size(), 2u);
    EXPECT_EQ(count(all), 1);
    // The inserted control sits at offset 0, so it is listed first, and its note carries the same
    // anchor.
    EXPECT_EQ(all.diagnostics.back().anchor, all.controls[0].anchor);
    EXPECT_EQ(count(read(*doc, all_stories(), ContentControlQuery{ControlTagQuery{"keep"}})), 0);
}
