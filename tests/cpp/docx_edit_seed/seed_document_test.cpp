/*
 * Drives seed_envelope on envelopes written as JSON text and checks the stories, items, records,
 * paths and warnings it produces. It also covers the package readers for compatibility mode,
 * relationship targets and warnings, and the raw element name helper. Two tests pass a
 * SeedSourceIndex whose callbacks capture what seeding hands to the source scan. The last test
 * checks that control properties keep their record's member order when the control is nested 64
 * tables deep.
 */
#include <gtest/gtest.h>

#include "docx_edit/seed/block_seeding.hpp"
#include "docx_edit/seed/package_records.hpp"
#include "seed_fixture.hpp"

namespace docx_edit::seed {
namespace {

using seed_test::items_of;
using seed_test::J;
using seed_test::seeded;
using seed_test::T;

// When no story has the name, the test fails and a static empty story is returned, so that callers
// still get a valid reference to read.
const SeedStory& story_named(const SeedOutput& out, std::string_view name) {
    for (const SeedStory& story : out.session.stories)
        if (story.name == name) return story;
    ADD_FAILURE() << "no story " << name;
    static const SeedStory none;
    return none;
}

// Precondition: the item must be an embed. This function does not check that, and a text item
// would dereference null.
const AttributeMap& record_of(const SeedItem& item) {
    return item.embed()->record;
}

// An empty body still gets one paragraph. It is marked synthetic, named body:p0, has no source
// paragraph id and is not from the model, and its paragraph block entry is nullopt.
TEST(SeedEntry, EmptyBodyGivesOneSyntheticParagraph) {
    const SeedOutput out = seeded(R"({"package":{"document":{"content":[]}}})");
    ASSERT_EQ(out.session.stories.size(), 1u);
    const SeedStory& body = out.session.stories[0];
    ASSERT_EQ(body.items.size(), 1u);
    EXPECT_EQ(body.items[0].embed()->kind, "pilcrow");
    EXPECT_EQ(T(*record_of(body.items[0]).find("paraOrigin")), R"("synthetic")");
    EXPECT_EQ(T(*record_of(body.items[0]).find("paraId")), R"("body:p0")");
    EXPECT_EQ(record_of(body.items[0]).find("sourceParaId"), nullptr);
    ASSERT_EQ(out.session.paragraph_records.size(), 1u);
    EXPECT_FALSE(out.session.paragraph_records[0].from_model);
    EXPECT_EQ(out.package.seeded_context.paragraph_blocks.at("body"),
              (std::vector<std::optional<std::uint32_t>>{std::nullopt}));
}

// A pilcrow is appended after the body's closing table, named body:p1 as the body's second
// paragraph. The header story ending in a table gets no such pilcrow. The story table lists the
// header with its relationship id as its source id.
TEST(SeedEntry, StoriesEndingInATable) {
    const SeedOutput out = seeded(R"({"package":{
        "document":{"content":[{"type":"paragraph","paraId":"0000000A","content":[]},{"type":"table"}]},
        "headerEntries":[["rId1",{"content":[{"type":"table"}]}]]}})");
    const SeedStory& body = story_named(out, "body");
    EXPECT_EQ(items_of(body), "[pilcrow][table][pilcrow]");
    EXPECT_EQ(T(record_of(body.items[2])),
              R"({"hangingIndent":false,"paraId":"body:p1","paraOrigin":"synthetic"})");
    EXPECT_EQ(T(*record_of(body.items[0]).find("sourceParaId")), R"("0000000A")");
    EXPECT_EQ(items_of(story_named(out, "hf:rId1")), "[table]");
    ASSERT_EQ(out.story_table.size(), 2u);
    EXPECT_EQ(out.story_table[1].name, "hf:rId1");
    EXPECT_EQ(out.story_table[1].source_id, "rId1");
}

// The six expected body items hold no item for the raw block and end in a pilcrow after the last
// control. Paragraph ids count paragraphs only: the fifth block is body:p2. Control records turn
// the string "true" into false and drop the null alias, and they keep the empty listItems array as
// the text "[]".
TEST(SeedEntry, BlockIdsAndSubStories) {
    const SeedOutput out = seeded(R"({"package":{"document":{"content":[
        {"type":"paragraph","paraId":"00000001"},
        {"type":"paragraph","paraId":"00000001","repeatedParaId":true},
        {"type":"rawXml","xml":"  <w:customXml w:x='1'/>"},
        {"type":"blockSdt","content":[{"type":"blockSdt"}]},
        {"type":"paragraph"},
        {"type":"blockSdt","properties":{"alias":null,"tag":"t","showingPlaceholder":"true",
                                         "listItems":[]}}]}}})");
    std::vector<std::string> names;
    for (const SeedStory& story : out.session.stories) names.push_back(story.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"body", "body:sdt0", "body:sdt0:sdt0", "body:sdt1"}));
    const SeedStory& body = out.session.stories[0];
    EXPECT_EQ(items_of(body), "[pilcrow][pilcrow][blockSdt][pilcrow][blockSdt][pilcrow]");
    EXPECT_EQ(T(*record_of(body.items[1]).find("paraId")), R"("body:p1")");
    EXPECT_EQ(T(*record_of(body.items[3]).find("paraId")), R"("body:p2")");
    EXPECT_EQ(T(record_of(body.items[2])), R"({"showingPlaceholder":false,"story":"body:sdt0"})");
    EXPECT_EQ(T(record_of(body.items[4])),
              R"({"listItems":"[]","showingPlaceholder":false,"story":"body:sdt1","tag":"t"})");
    EXPECT_EQ(out.package.seeded_context.raw_block_names.at("body"),
              std::vector<std::string>{"w:customXml"});
    ASSERT_EQ(out.package.seeded_context.raw_blocks.size(), 1u);
    EXPECT_EQ(out.package.seeded_context.raw_blocks[0].path,
              (StoryPath{path_step::Body{}, path_step::Block{2}}));
    // A nested control's story name adds ":sdt0" per level. Its path alternates block and
    // content-control steps down from the body.
    EXPECT_EQ(out.session.story_paths.at("body:sdt0:sdt0"),
              (StoryPath{path_step::Body{}, path_step::Block{3}, path_step::ContentControl{},
                         path_step::Block{0}, path_step::ContentControl{}}));
    EXPECT_EQ(out.session.block_paragraph_ids.at("body").size(), 6u);
}

// The name is the first token after any leading spaces and "<", ending at a space or "/". An empty
// or nameless input falls back to "rawXml".
TEST(SeedEntry, RawElementNames) {
    for (auto [xml, name] : std::initializer_list<std::pair<const char*, const char*>>{
             {"  <w:customXml w:a=\"1\">", "w:customXml"},
             {"<>", "rawXml"},
             {"", "rawXml"},
             {"abc def", "abc"},
             {"<w:p/>", "w:p"}})
        EXPECT_EQ(raw_element_name(xml), name) << xml;
}

// In these cases a numeric mode is truncated (15.9 gives 15) and 0 is kept. 256, -1 and a quoted
// string fall back to 12, as does a missing mode.
TEST(PackageRecords, CompatibilityModeRelationshipsAndWarnings) {
    for (auto [mode, expected] : std::initializer_list<std::pair<const char*, int>>{
             {"15", 15}, {"15.9", 15}, {"256", 12}, {"-1", 12}, {R"("15")", 12}, {"0", 0}}) {
        const JsonValue package =
            J(std::string(R"({"settings":{"compatibilityFlags":{"compatibilityMode":)") + mode +
              "}}}");
        EXPECT_EQ(read_compatibility_mode(package), expected) << mode;
    }
    EXPECT_EQ(read_compatibility_mode(J("{}")), 12);

    const JsonValue package = J(R"({"relationshipEntries":[
        ["a",{"id":"rId1","type":"t","target":"media/one.png"}],
        ["b",{"id":"rId2","type":"t","target":"../../escape.xml"}],
        ["c",["rId3","t","../x.xml",{"External":null}]],
        ["d",{"id":"rId1","type":"t","target":"/word/two.png","targetMode":"Internal"}],
        ["e",["rId4","t","three.png"]],
        ["f",{"id":"rId5","type":"t","target":"x","targetMode":"Other"}]]})");
    // Only two of the six entries survive. rId1 ends up with the later entry's target, with its
    // leading "/" removed. rId3's array form with External keeps its raw target. The target
    // climbing above the package root, the array form without a mode and the "Other" mode are all
    // dropped.
    const RelationshipTargets targets = read_relationship_targets(package, "word/document.xml");
    EXPECT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets.at("rId1"), (RelationshipTarget{false, "word/two.png"}));
    EXPECT_EQ(targets.at("rId3"), (RelationshipTarget{true, "../x.xml"}));

    // Warnings that are not strings are skipped.
    EXPECT_EQ(read_warnings(J(R"({"warnings":["a",1,"b"]})")),
              (std::vector<std::string>{"a", "b"}));
}

TEST(SeedEntry, RefusesAnEnvelopeWithoutPackage) {
    auto missing = seed_envelope(seed_test::envelope_of(R"({"warnings":[]})"), nullptr);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "parsed DOCX has no package");
}

// Headers and footers share the "hf:" prefix. A header entry without a content object, the second
// rId7 header and the string-id footnote "2" are kept out of the story table. Only the repeated
// footnote gets a warning. Its numeric and string ids give the same name, fn:2.
TEST(SeedEntry, NotesHeadersAndRepeatedNames) {
    const SeedOutput out = seeded(R"({"package":{
        "relationshipEntries":[["k",{"id":"rId7","type":"t","target":"header1.xml"}],
                               ["k",{"id":"rId8","type":"t","target":"http://x","targetMode":"External"}]],
        "headerEntries":[["rId7",{}],["rId7",{"content":[]}],["rId9"]],
        "footerEntries":[["rId8",{"content":[]}]],
        "footnotes":[{"id":2,"content":[]},{"id":"2","content":[]},{"id":"","content":[]}],
        "endnotes":[{"id":1}]}})");
    std::vector<std::string> names;
    for (const StoryEntry& entry : out.story_table) names.push_back(entry.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"body", "hf:rId7", "hf:rId8", "fn:2", "fn:", "en:1"}));
    ASSERT_EQ(out.package.warnings.size(), 1u);
    EXPECT_EQ(
        out.package.warnings[0],
        "The footnote with ID 2 repeats the story name of an earlier story and was not seeded.");

    // Story sources still list the duplicates. The external footer target and the header without a
    // relationship give no part.
    std::vector<std::string> sources;
    for (const StorySource& source : out.package.story_sources)
        sources.push_back(source.name + "=" + source.part.value_or("-"));
    EXPECT_EQ(sources,
              (std::vector<std::string>{"hf:rId7=word/header1.xml", "hf:rId9=-", "hf:rId8=-",
                                        "fn:2=word/footnotes.xml", "fn:2=word/footnotes.xml",
                                        "en:1=word/endnotes.xml"}));
    // story_index maps a name to a position in story_sources. Here 3 is the first fn:2 entry.
    EXPECT_EQ(out.package.story_index.at("fn:2"), 3u);
    EXPECT_EQ(out.session.story_paths.at("fn:2"), (StoryPath{path_step::Note{"2", "footnote"}}));
}

// Each item carries one comment id. "c" lies inside both ranges but is kept by comment 1, so range
// 1 spans offsets 0 to 3. Range 2, never closed, spans only "d" (3 to 4), stopping before the
// closing pilcrow. Only two of the three comments are kept, and the id 3.0 reads as "3".
TEST(SeedEntry, CommentRangesAndTheCommentPass) {
    const std::string text = R"({"package":{"document":{
        "content":[{"type":"paragraph","content":[
            {"type":"commentRangeStart","id":1},{"type":"run","content":[{"type":"text","text":"ab"}]},
            {"type":"commentRangeStart","id":2},{"type":"run","content":[{"type":"text","text":"c"}]},
            {"type":"commentRangeEnd","id":1},{"type":"run","content":[{"type":"text","text":"d"}]}]}],
        "comments":[{"id":3.0,"content":[{"type":"rawXml","xml":"<w:x/>"}]},{"id":""},{"id":3,"done":"true"}]}}})";
    const SeedOutput out = seeded(text);
    const SeedStory& body = out.session.stories[0];
    std::string ids;
    for (const SeedItem& item : body.items) ids += item.comment_id.value_or("-");
    EXPECT_EQ(ids, "112-");
    ASSERT_EQ(body.item_ranges.size(), 2u);
    EXPECT_EQ(body.item_ranges[0], (ItemRange{"1", {{0, 3}}}));
    EXPECT_EQ(body.item_ranges[1], (ItemRange{"2", {{3, 4}}}));
    EXPECT_EQ(out.package.anchored_comment_ids, (std::set<std::string, std::less<>>{"1", "2"}));
    ASSERT_EQ(out.package.comments.size(), 2u);
    EXPECT_EQ(out.package.comments[0].id, "3");
    EXPECT_FALSE(out.package.comments[1].done);

    std::vector<NestedRawBlock> scanned;
    SeedSourceIndex source;
    source.main_document_part = "word/main.xml";
    // The scan callback receives the package with the source's main document part copied in. It
    // also receives the raw blocks found in comment bodies, with their comment story name and
    // path.
    source.scan_source_parts = [&](SeedPackage& package, std::vector<NestedRawBlock> raw,
                                   RawPropertyCounts) {
        EXPECT_EQ(package.main_document_part, "word/main.xml");
        scanned = std::move(raw);
    };
    auto with_source = seed_envelope(seed_test::envelope_of(text), &source);
    ASSERT_TRUE(with_source);
    ASSERT_EQ(scanned.size(), 1u);
    EXPECT_EQ(scanned[0].story, "comment:3");
    EXPECT_EQ(scanned[0].path, (StoryPath{path_step::Comment{"3"}, path_step::Block{0}}));
}

// The same control sits in the body and in two headers whose relationships both target
// header1.xml. Each part and property text is counted once, so the second header adds nothing. The
// showingPlcHdr element is left out of the counted text, and the inner control without properties
// counts under "".
TEST(SeedEntry, ControlPropertiesCountedPerClaimedPart) {
    const std::string control =
        R"({"type":"blockSdt","properties":{"rawPropertiesXml":"<w:sdtPr><w:showingPlcHdr/><w:id/></w:sdtPr>"},
        "content":[{"type":"paragraph","content":[{"type":"inlineSdt","properties":{"rawPropertiesXml":"<w:sdtPr/>"},
            "content":[{"type":"inlineSdt"}]}]}]})";
    const std::string text = R"({"package":{"document":{"content":[)" + control + R"(]},
        "relationshipEntries":[["a",{"id":"rId1","type":"t","target":"header1.xml"}],
                               ["b",{"id":"rId2","type":"t","target":"header1.xml"}]],
        "headerEntries":[["rId1",{"content":[)" +
                             control + R"(]}],["rId2",{"content":[)" + control + "]}]]}}";
    RawPropertyCounts counted;
    SeedSourceIndex source;
    // Nested control stories map back to their base story by cutting at ":sdt". part_for_story
    // then resolves the body to the package's main part, which defaults to word/document.xml here,
    // and other stories through story_sources.
    source.base_story_name = [](std::string_view story) {
        return std::string(story.substr(0, story.find(":sdt")));
    };
    source.part_for_story = [](const SeedPackage& package,
                               std::string_view story) -> std::optional<std::string> {
        if (story == "body") return package.main_document_part;
        const auto found = package.story_index.find(story);
        if (found == package.story_index.end()) return std::nullopt;
        return package.story_sources[found->second].part;
    };
    source.scan_source_parts = [&](SeedPackage&, std::vector<NestedRawBlock>,
                                   RawPropertyCounts counts) { counted = std::move(counts); };
    ASSERT_TRUE(seed_envelope(seed_test::envelope_of(text), &source));
    EXPECT_EQ(counted, (RawPropertyCounts{{{"word/document.xml", "<w:sdtPr/>"}, 1},
                                          {{"word/document.xml", "<w:sdtPr><w:id/></w:sdtPr>"}, 1},
                                          {{"word/document.xml", ""}, 1},
                                          {{"word/header1.xml", "<w:sdtPr/>"}, 1},
                                          {{"word/header1.xml", "<w:sdtPr><w:id/></w:sdtPr>"}, 1},
                                          {{"word/header1.xml", ""}, 1}}));
}

}  // namespace
}  // namespace docx_edit::seed

namespace docx_edit::seed {
namespace {

// A control's data binding and list items are kept in their records' own
// member order, however deep the control lies: here 64 tables deep (six JSON
// levels each), far past the text reader's own budget.
TEST(SeedEntry, DeeplyNestedControlKeepsItsPropertiesInDeclarationOrder) {
    // The control's properties list dataBinding members and list item members in an order other
    // than their record's, so the expected text can show the reordering.
    std::string body = R"({"type":"blockSdt","properties":{"sdtType":"dropDownList",
        "dataBinding":{"prefixMappings":"p","storeItemID":"s","xpath":"/x"},
        "listItems":[{"value":"v","displayText":"d"}]},"content":[]})";
    // Each round wraps the current body in a table, row and cell, giving 64 nested tables around
    // the control.
    for (int depth = 0; depth < 64; ++depth)
        body = R"({"type":"table","rows":[{"type":"row","cells":[{"type":"cell","content":[)" +
               body + "]}]}]}";
    const std::string text = R"({"package":{"document":{"content":[)" + body + "]}}}";
    SeedEnvelope envelope;
    // A depth limit of 4096 lets the deep text parse here. The envelope is then filled directly
    // rather than through J.
    auto value = platform::json::parse_value(text, 4096);
    ASSERT_TRUE(value) << value.error().message();
    envelope.value = std::move(*value);
    auto out = seed_envelope(std::move(envelope), nullptr);
    ASSERT_TRUE(out) << out.error();
    const SeedItem* control = nullptr;
    for (const SeedStory& story : out->session.stories)
        for (const SeedItem& item : story.items)
            if (item.embed() && item.embed()->kind == "blockSdt") control = &item;
    ASSERT_NE(control, nullptr);
    const AttributeMap& record = control->embed()->record;
    // The output order xpath, storeItemID, prefixMappings is the reverse of the input; list items
    // likewise put displayText before value.
    EXPECT_EQ(record.find("dataBinding")->as_string(),
              R"({"xpath":"/x","storeItemID":"s","prefixMappings":"p"})");
    EXPECT_EQ(record.find("listItems")->as_string(), R"([{"displayText":"d","value":"v"}])");
}

}  // namespace
}  // namespace docx_edit::seed
