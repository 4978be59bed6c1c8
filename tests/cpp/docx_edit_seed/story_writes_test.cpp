/*
 * Tests how one story's items become the list of writes that seed it into the editing document,
 * and how JSON values are converted for those writes. describe renders a write list as a short
 * string, and writes_of wraps items and comment ranges in a SeedStory, runs build_story_writes and
 * returns that string or the error text. The tests check that neighbouring texts merge, that
 * records split them, that offsets count, that output can arrive in pieces or from a story freed
 * chunk by chunk, that attribute maps can be shared, that fonts are collected and that numbers
 * convert. The last tests seed a whole body through write_seed_output and inspect the resulting
 * items, anchors, break positions and chunks.
 */
#include <gtest/gtest.h>

#include <limits>

#include "docx_edit/seed/crdt_values.hpp"
#include "docx_edit/seed/story_positions.hpp"
#include "docx_edit/seed/story_writes.hpp"
#include "platform/crdt/sticky.hpp"
#include "seed_fixture.hpp"

namespace docx_edit::seed {
namespace {

namespace crdt = platform::crdt;
namespace sw = story_write;
using seed_test::J;

// A one-mark formatting: run_mark_attributes turns it into the map {"bold":true}, as
// SharedAttributesStayWhole shows.
RunMarks bold() {
    return {RunMark{"bold", {}}};
}
RunMarks italic() {
    return {RunMark{"italic", {}}};
}

// Writes as "del 0+1", "text 0 'abc' {bold}", "embed 11 pilcrow", "comment 1 [0,3]".
std::string describe(const std::vector<StoryWrite>& writes) {
    std::string out;
    for (const StoryWrite& write : writes) {
        if (!out.empty()) out += "; ";
        if (const auto* d = std::get_if<sw::DeleteRange>(&write)) {
            out += fmt::format("del {}+{}", d->start, d->length);
        } else if (const auto* t = std::get_if<sw::InsertText>(&write)) {
            out += fmt::format("text {} '{}'", t->offset, t->text);
            // Only attribute names are printed, never their values, so a bold text reads "text 0
            // 'ab' bold".
            for (const auto& [k, v] : t->attributes) out += " " + k;
        } else if (const auto* r = std::get_if<sw::InsertRecord>(&write)) {
            out += fmt::format("embed {} {}", r->offset, r->kind);
        } else if (const auto* c = std::get_if<sw::PutComment>(&write)) {
            out += "comment " + c->id;
            // Each anchor range of the comment is printed as "[start,end]" after the id.
            for (auto [s, e] : c->anchors) out += fmt::format(" [{},{}]", s, e);
        }
    }
    return out;
}

// A failed build returns its error text prefixed with "failed: ", so one EXPECT_EQ can check
// either the writes or the message. With no ranges given, the story has no comment writes.
std::string writes_of(SeedItems items, std::vector<ItemRange> ranges = {}) {
    SeedStory story;
    story.name = "s";
    story.items = StoryItems(std::move(items));
    story.item_ranges = std::move(ranges);
    auto built = build_story_writes(std::move(story));
    return built ? describe(built->writes) : "failed: " + built.error();
}

TEST(StoryWrites, EqualNeighboursMergeAndRecordsSplit) {
    SeedItems items;
    // Both texts carry bold, so they merge into a single insert at 0. The embed then lands at 5 +
    // 6 = 11. Every expected list starts with "del 0+1".
    items.push_back(text_item("abcde", bold(), std::nullopt));
    items.push_back(text_item("fghijk", bold(), std::nullopt));
    items.push_back(embed_item("pilcrow", {}, {}, std::nullopt));
    EXPECT_EQ(writes_of(std::move(items)), "del 0+1; text 0 'abcdefghijk' bold; embed 11 pilcrow");

    SeedItems astral;
    // The embed is expected at 3, not 2, so the astral character counts as two units: 'a' is 1,
    // and U+1F600 is 2 in UTF-16. 'b' and 'c' merge after the embed at 4. The comment's range
    // [0,3] passes through unchanged and comes last.
    astral.push_back(text_item("a\U0001F600", {}, std::nullopt));
    astral.push_back(embed_item("pilcrow", {}, {}, std::nullopt));
    astral.push_back(text_item("b", {}, std::nullopt));
    astral.push_back(text_item("c", {}, std::nullopt));
    EXPECT_EQ(writes_of(std::move(astral), {ItemRange{"7", {{0, 3}}}}),
              "del 0+1; text 0 'a\U0001F600'; embed 3 pilcrow; text 4 'bc'; comment 7 [0,3]");

    SeedItems split;
    split.push_back(text_item("a", bold(), std::nullopt));
    // The empty italic text writes nothing, but it still keeps the two bold texts apart: they stay
    // as two inserts, at 0 and 1.
    split.push_back(text_item("", italic(), std::nullopt));
    split.push_back(text_item("b", bold(), std::nullopt));
    EXPECT_EQ(writes_of(std::move(split)), "del 0+1; text 0 'a' bold; text 1 'b' bold");

    SeedItems too_big;
    AttributeMap record;
    // The uint64 maximum inside a record's attributes cannot be converted, so the whole build
    // fails with the message below.
    record.insert_or_assign("n", JsonValue(std::numeric_limits<std::uint64_t>::max()));
    too_big.push_back(embed_item("x", std::move(record), {}, std::nullopt));
    EXPECT_EQ(writes_of(std::move(too_big)),
              "failed: JSON number 18446744073709551615 exceeds the integer range of the editing "
              "document");
}

// Handed over in pieces, the list is the whole list cut after records:
// no piece ends inside a run of texts, and the comments come last.
TEST(StoryWrites, PiecesEndAtRecords) {
    // build_story_writes takes its story by value and moves from it, so a fresh identical story is
    // made for each of the two builds.
    const auto story_of = [] {
        SeedStory story;
        story.name = "s";
        story.items.push_back(text_item("ab", bold(), std::nullopt));
        story.items.push_back(embed_item("pilcrow", {}, {}, std::nullopt));
        story.items.push_back(text_item("c", {}, std::nullopt));
        story.items.push_back(text_item("d", italic(), std::nullopt));
        story.items.push_back(embed_item("pilcrow", {}, {}, std::nullopt));
        story.items.push_back(embed_item("pilcrow", {}, {}, std::nullopt));
        story.items.push_back(text_item("e", {}, std::nullopt));
        story.item_ranges.push_back(ItemRange{"7", {{0, 3}}});
        return story;
    };
    const auto whole = build_story_writes(story_of());
    ASSERT_TRUE(whole);
    std::vector<std::string> pieces;
    // The callback receives each piece as it is cut, and the last argument is 2. Pieces still run
    // to three writes so that they can end at a record, and nothing is left in built->writes
    // afterwards.
    const auto built = build_story_writes(
        story_of(), [&](StoryWrites& piece) { pieces.push_back(describe(piece.writes)); }, 2);
    ASSERT_TRUE(built);
    EXPECT_TRUE(built->writes.empty());
    EXPECT_EQ(pieces, (std::vector<std::string>{
                          "del 0+1; text 0 'ab' bold; embed 2 pilcrow",
                          "text 3 'c'; text 4 'd' italic; embed 5 pilcrow",
                          "embed 6 pilcrow; text 7 'e'; comment 7 [0,3]",
                      }));
    // Joined with the same separator, the pieces reproduce the single-call list exactly.
    EXPECT_EQ(fmt::format("{}", fmt::join(pieces, "; ")), describe(whole->writes));
}

// A story of many chunks of items, written in pieces as the body is, its
// chunks freed as they are written: texts of one formatting still join up
// to each record, across the chunks' edges, and every offset follows.
TEST(StoryWrites, LongStoryWrittenAsItsChunksAreFreed) {
    // One map is built once and assigned to every "ab"/"cd" item, so thousands of items hold the
    // same shared attributes.
    const SharedAttributes shared_bold = run_mark_attributes(bold());
    SeedStory story;
    story.name = "body";
    std::string expected = "del 0+1";
    std::uint32_t offset = 0;
    // Each pass writes 'abcd' (4 units), then on odd passes 'e' (1 unit), then a pilcrow (1 unit).
    // For example, pass 0 gives text 0 and embed 4. Pass 1 gives text 5, 'e' at 9 and embed 10.
    // Pass 2 starts at 11.
    for (int p = 0; p < 1500; ++p) {
        for (const char* text : {"ab", "cd"}) {
            SeedItem item = text_item(text, {}, std::nullopt);
            item.attributes = shared_bold;
            story.items.push_back(std::move(item));
        }
        expected += fmt::format("; text {} 'abcd' bold", offset);
        offset += 4;
        if (p % 2) {
            story.items.push_back(text_item("e", italic(), std::nullopt));
            expected += fmt::format("; text {} 'e' italic", offset);
            offset += 1;
        }
        story.items.push_back(embed_item("pilcrow", {}, {}, std::nullopt));
        expected += fmt::format("; embed {} pilcrow", offset);
        offset += 1;
    }
    // There are 1500 × 3 items plus 750 italic ones, 5250 in all. The check makes sure the story
    // really spans more than four chunks, so merges must cross chunk edges.
    ASSERT_GT(story.items.size(), 4 * StoryItems::CHUNK);
    std::vector<std::string> pieces;
    // take_story_writes works on the story in place, with pieces of size 64. It returns the fonts
    // on success and leaves story.items empty, as the last check confirms.
    const auto fonts = take_story_writes(
        story, [&](StoryWrites& piece) { pieces.push_back(describe(piece.writes)); }, 64);
    ASSERT_TRUE(fonts);
    EXPECT_GT(pieces.size(), 1u);
    EXPECT_EQ(fmt::format("{}", fmt::join(pieces, "; ")), expected);
    EXPECT_TRUE(story.items.empty());
}

// Items of one formatting share its attribute map: writing one story, or
// changing one item's map, leaves every other holder's map whole.
TEST(StoryWrites, SharedAttributesStayWhole) {
    const SharedAttributes shared = run_mark_attributes(bold());
    auto item = [&](std::string text) {
        SeedItem made = text_item(std::move(text), {}, std::nullopt);
        made.attributes = shared;
        return made;
    };
    SeedItems first;
    first.push_back(item("a"));
    first.push_back(item("b"));
    // The first story was moved into writes_of and written, yet the second story's items, which
    // hold the same map, still print bold.
    EXPECT_EQ(writes_of(std::move(first)), "del 0+1; text 0 'ab' bold");
    SeedItems second;
    second.push_back(item("c"));
    EXPECT_EQ(writes_of(std::move(second)), "del 0+1; text 0 'c' bold");

    SeedItem changed = item("d");
    // Changing one holder's map must not reach the shared original: the next two checks show that
    // changed gains italic while shared keeps only bold.
    changed.attributes.insert_or_assign("italic", JsonValue(true));
    EXPECT_EQ(seed_test::T(changed.attributes), R"({"bold":true,"italic":true})");
    EXPECT_EQ(seed_test::T(shared), R"({"bold":true})");
    EXPECT_FALSE(changed.attributes == shared);
}

TEST(StoryWrites, FontNames) {
    std::set<std::string> fonts;
    // Here " Arial " and "Arial" give one name, so names are trimmed and the set removes
    // duplicates. The empty, null, numeric, theme-slot ("minor") and blank-only values add
    // nothing. A plain string under listMarkerFontFamily counts, and markerFontFamily of spaces
    // does not.
    collect_fonts(
        J(R"({"a":{"fontFamily":{"ascii":" Arial ","hAnsi":"Arial","eastAsia":"","cs":null,
        "asciiTheme":"minor"}},"listMarkerFontFamily":"Symbol","b":[{"fontFamily":3}],
        "markerFontFamily":"  "})"),
        fonts);
    EXPECT_EQ(fonts, (std::set<std::string>{"Arial", "Symbol"}));
}

// A story's fonts: those its texts' and records' attributes name, and those
// anywhere inside its records, under objects and arrays alike.
TEST(StoryWrites, FontNamesOfAStory) {
    SeedStory story;
    story.name = "s";
    SeedItem text = text_item("a", {}, std::nullopt);
    // "Text" comes from a text item's attributes, and "Mark" comes from a record's attributes.
    // "Top", "Deep" and "Marker" sit inside the record value itself, nested under objects and
    // arrays.
    text.attributes = SharedAttributes(attribute_value_of(J(R"({"fontFamily":"Text"})")));
    story.items.push_back(std::move(text));
    SeedItem record = embed_item(
        "table",
        attribute_value_of(J(R"({"fontFamily":{"ascii":"Top"},"rows":[{"cells":[{"formatting":
            {"fontFamily":"Deep"}}]}],"x":{"y":[[{"listMarkerFontFamily":"Marker"}]]}})")),
        {}, std::nullopt);
    record.attributes = SharedAttributes(attribute_value_of(J(R"({"markerFontFamily":"Mark"})")));
    story.items.push_back(std::move(record));
    const auto writes = build_story_writes(std::move(story));
    ASSERT_TRUE(writes) << writes.error();
    EXPECT_EQ(writes->fonts, (std::set<std::string>{"Deep", "Mark", "Marker", "Text", "Top"}));
}

TEST(CrdtValues, ConversionKeepsIntegerRanges) {
    struct Case {
        const char* json;
        crdt::Value value;
    };
    // Integers up to 9007199254740991 (2^53 − 1) become doubles, and "1" and "1.0" both give 1.0.
    // From ±2^53 outward they stay exact as int64, up to the int64 maximum.
    const Case cases[] = {
        {"1", crdt::Value(1.0)},
        {"1.0", crdt::Value(1.0)},
        {"-1", crdt::Value(-1.0)},
        {"9007199254740991", crdt::Value(9007199254740991.0)},
        {"9007199254740992", crdt::Value(std::int64_t{9007199254740992})},
        {"-9007199254740992", crdt::Value(std::int64_t{-9007199254740992})},
        {"9223372036854775807", crdt::Value(std::int64_t{9223372036854775807})},
        {R"({"a":null})", crdt::Value(crdt::ValueMap{{"a", crdt::Value(nullptr)}})},
        {R"([true,"x"])", crdt::Value(crdt::Array{crdt::Value(true), crdt::Value("x")})},
    };
    for (const Case& c : cases) {
        auto converted = json_to_crdt_value(J(c.json));
        ASSERT_TRUE(converted) << c.json;
        EXPECT_EQ(*converted, c.value) << c.json;
    }
    // One past the int64 maximum fails. A too-large number nested inside arrays and objects fails
    // the whole conversion.
    EXPECT_FALSE(json_to_crdt_value(J("9223372036854775808")));
    EXPECT_FALSE(json_to_crdt_value(J(R"([1,2,{"x":[18446744073709551615]}])")));
}

TEST(CrdtValues, AttributeMembersAndIdentityRetention) {
    const std::string_view excluded[] = {"columnWidths"};
    // Members that are null are dropped at every depth ("b" and "c.d"), as is the excluded
    // "columnWidths". Other members keep their values.
    EXPECT_EQ(seed_test::T(attribute_members(
                  J(R"({"a":1,"b":null,"columnWidths":[1],"c":{"d":null,"e":2}})"), excluded)),
              R"({"a":1,"c":{"e":2}})");
    struct Case {
        const char* name;
        crdt::Value value;
        bool kept;
    };
    // The cases keep paraOrigin only as "synthetic" and ooxmlParaId "7fffffff" but not "80000000".
    // No sourceParaId value survives, whether it is too short, too long, has a non-hex digit or is
    // a number. pStyle is kept whatever its value.
    const Case cases[] = {
        {"paraOrigin", crdt::Value("authored"), false},
        {"paraOrigin", crdt::Value("synthetic"), true},
        {"ooxmlParaId", crdt::Value("7fffffff"), true},
        {"ooxmlParaId", crdt::Value("80000000"), false},
        {"sourceParaId", crdt::Value("1234567"), false},
        {"sourceParaId", crdt::Value("123456789"), false},
        {"sourceParaId", crdt::Value("0000000G"), false},
        {"sourceParaId", crdt::Value(1.0), false},
        {"pStyle", crdt::Value(1.0), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(identity_attribute_is_kept(c.name, c.value), c.kept) << c.name;

    // sourceParaId is not identity-free, while pStyle is. Only the "_kind" member fails
    // kindless_scalar_attribute.
    EXPECT_FALSE(identity_free_scalar_attribute({"sourceParaId", crdt::Value("x")}));
    EXPECT_TRUE(identity_free_scalar_attribute({"pStyle", crdt::Value("x")}));
    EXPECT_TRUE(kindless_scalar_attribute({"paraId", crdt::Value("x")}));
    EXPECT_FALSE(kindless_scalar_attribute({"_kind", crdt::Value("x")}));
}

// The body written into an editing document, with its anchors resolved.
struct WrittenBody {
    EditingDoc doc;
    SeedOutput output;
    std::string items;
};

// Wraps the given content JSON as the package's document content and seeds it. A failed write is
// reported through EXPECT_TRUE, but the struct is still returned, so callers go on checking.
std::unique_ptr<WrittenBody> write_body(const char* content) {
    auto written = std::make_unique<WrittenBody>();
    written->output =
        seed_test::seeded(std::string(R"({"package":{"document":{"content":)") + content + "}}}");
    written->items = seed_test::items_of(written->output.session.stories[0]);
    auto fonts = write_seed_output(written->doc, written->output);
    EXPECT_TRUE(fonts) << (fonts ? "" : fonts.error());
    return written;
}

// Wraps comma-separated inline JSON nodes as the content of one run node.
std::string run(const char* content) {
    return std::string(R"({"type":"run","content":[)") + content + "]}";
}

TEST(SeededBreaks, LeadingAndTrailingBreaks) {
    const std::string page = R"({"type":"break","breakType":"page"})";
    const std::string text = R"({"type":"text","text":"a"})";

    auto leading = write_body(("[{\"type\":\"paragraph\",\"content\":[" + run(page.c_str()) + "," +
                               run(text.c_str()) + "]}]")
                                  .c_str());
    // A page break before the first text becomes no item at all. Instead, one anchor of kind 1
    // records it, sticky at offset 0.
    EXPECT_EQ(leading->items, "a[pilcrow]");
    const auto& lead_anchors = leading->output.package.seeded_context.anchors;
    ASSERT_EQ(lead_anchors.size(), 1u);
    EXPECT_EQ(lead_anchors[0].kind, 1);
    EXPECT_EQ(lead_anchors[0].position.offset, 0u);
    EXPECT_TRUE(lead_anchors[0].position.sticky);

    auto trailing = write_body(("[{\"type\":\"paragraph\",\"content\":[" + run(text.c_str()) + "," +
                                run(page.c_str()) + "]}]")
                                   .c_str());
    // A trailing page break becomes a record after the paragraph's pilcrow. It is listed as break
    // 0 at offset 2 ("a" is 0, the pilcrow is 1), it is referenced, and it is indexed under
    // "body".
    EXPECT_EQ(trailing->items, "a[pilcrow][pageBreak]");
    const SeedContext& context = trailing->output.package.seeded_context;
    ASSERT_EQ(context.anchors.size(), 1u);
    EXPECT_EQ(context.anchors[0].kind, 2);
    ASSERT_EQ(context.break_positions.size(), 1u);
    EXPECT_EQ(context.break_positions[0].position.offset, 2u);
    EXPECT_EQ(context.referenced_break_positions, (std::set<std::size_t>{0}));
    EXPECT_EQ(context.position_index.at("body").breaks, (std::vector<std::size_t>{0}));
    // The anchor stands at the story's end (offset 1 is the pilcrow, the
    // break record counts after "a"): both resolve inside the story.
    EXPECT_TRUE(context.break_positions[0].position.sticky);

    auto column_then_page = write_body(
        ("[{\"type\":\"paragraph\",\"content\":[" +
         run(R"({"type":"break","breakType":"column"},{"type":"break","breakType":"page"})") +
         "]}]")
            .c_str());
    // The column break stays before the pilcrow as its own record, while the page break still
    // moves after it.
    EXPECT_EQ(column_then_page->items, "[columnBreak][pilcrow][pageBreak]");
}

TEST(SeededBreaks, PositionsPastTheStoryResolveToNone) {
    auto written = write_body(R"([{"type":"paragraph","content":[]}])");
    SeedContext context;
    context.anchors.push_back(PositionedAnchor{});
    // In this body of one empty paragraph, offset 1 lies past the story and "missing" names no
    // story, so only the third position gets a sticky position.
    context.anchors[0].position = StoryPosition{std::nullopt, "body", 1};
    context.anchors.push_back(PositionedAnchor{});
    context.anchors[1].position = StoryPosition{std::nullopt, "missing", 0};
    context.anchors.push_back(PositionedAnchor{});
    context.anchors[2].position = StoryPosition{std::nullopt, "body", 0};
    resolve_story_positions(context, written->doc.stories());
    EXPECT_FALSE(context.anchors[0].position.sticky);
    EXPECT_FALSE(context.anchors[1].position.sticky);
    ASSERT_TRUE(context.anchors[2].position.sticky);
    const auto resolved =
        crdt::resolve_sticky(written->doc.doc(), *context.anchors[2].position.sticky);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->offset, 0u);
}

TEST(SeededDocument, WritesEveryStoryWithItsMarks) {
    auto written = write_body(R"([
        {"type":"paragraph","paraId":"0000000B","formatting":{"styleId":"Title"},
         "content":[{"type":"run","formatting":{"bold":true},"content":[{"type":"text","text":"Hi"}]}]},
        {"type":"blockSdt","content":[]}])");
    auto text = written->doc.story_text("body");
    ASSERT_TRUE(text);
    const auto chunks = text->chunks();
    // The expected chunks are "Hi", the paragraph's pilcrow map, the block SDT's record pointing
    // at its own story, and one more.
    ASSERT_EQ(chunks.size(), 4u);
    EXPECT_EQ(std::get<std::string>(chunks[0].content), "Hi");
    EXPECT_EQ(chunks[0].attrs, (crdt::Attrs{{"bold", crdt::Value(true)}}));
    const crdt::MapRef mark = std::get<crdt::MapRef>(chunks[1].content);
    EXPECT_EQ(*mark.get_value("_kind"), crdt::Value("pilcrow"));
    // The pilcrow map takes sourceParaId from paraId and pStyle from the formatting's styleId, and
    // it has no paraOrigin member.
    EXPECT_EQ(*mark.get_value("sourceParaId"), crdt::Value("0000000B"));
    EXPECT_EQ(*mark.get_value("pStyle"), crdt::Value("Title"));
    EXPECT_EQ(mark.get_value("paraOrigin"), nullptr);
    EXPECT_EQ(*std::get<crdt::MapRef>(chunks[2].content).get_value("story"),
              crdt::Value("body:sdt0"));
    // The SDT's content is written as its own story, named after the body with a ":sdt0" suffix.
    EXPECT_TRUE(written->doc.story_text("body:sdt0"));
}

}  // namespace
}  // namespace docx_edit::seed
