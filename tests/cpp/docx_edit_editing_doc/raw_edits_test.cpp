/*
 * Tests write_seeded_records, which applies per-story lists of raw edits (deletes, text and record
 * inserts, formatting, record fields and comments) to an EditingDoc. Every test starts from fresh
 * stories that each hold one placeholder mark, so a story's length is 1 before any edit. The cases
 * check the resulting chunks and attributes, the error text of the first failing edit, protection
 * of schema-managed fields and control values, the sticky anchors of comments, and that stories
 * written before a failing one keep their edits.
 */
#include <gtest/gtest.h>

#include "docx_edit/editing_doc/editing_doc.hpp"
#include "docx_edit/editing_doc/raw_edits.hpp"
#include "platform/crdt/sticky.hpp"

namespace docx_edit {
namespace {

namespace crdt = platform::crdt;
namespace sw = seed::story_write;

// A document with the named stories, each holding its placeholder mark.
std::unique_ptr<EditingDoc> with_stories(std::vector<std::string> names) {
    auto doc = std::make_unique<EditingDoc>();
    EXPECT_TRUE(doc->create_stories(names));
    return doc;
}

// Collapses a result to "ok" or the error message, so an expectation can compare whole outcomes as
// strings.
std::string error_of(const std::expected<void, EditOpError>& result) {
    return result ? "ok" : result.error().message();
}

// Wraps one story's edits in a StoryWrites with an empty third member, and passes it as a
// one-element span under a local origin.
std::expected<void, EditOpError> write(EditingDoc& doc, std::string story,
                                       std::vector<RawEdit> edits) {
    const seed::StoryWrites writes{std::move(story), std::move(edits), {}};
    return doc.write_seeded_records(std::span(&writes, 1), EditOrigin::Local);
}

// Edits apply in order. Deleting the placeholder first means offsets 0, 5 and 6 count within the
// emptied story, and the three inserts end as three chunks, each carrying exactly its own
// attributes.
TEST(RawEdits, InsertsGoInAsOneDeltaWithExactAttributes) {
    auto doc = with_stories({"s"});
    const crdt::Attrs bold{{"bold", crdt::Value(true)}};
    const crdt::Attrs italic{{"italic", crdt::Value(true)}};
    ASSERT_EQ(error_of(write(*doc, "s",
                             {sw::DeleteRange{0, 1}, sw::InsertText{"abcde", bold, 0},
                              sw::InsertRecord{"pilcrow",
                                               {{"paraId", crdt::Value("p")},
                                                {"paraOrigin", crdt::Value("authored")},
                                                {"sourceParaId", crdt::Value("0000000A")}},
                                               italic,
                                               5},
                              sw::InsertText{"fghijk", italic, 6}})),
              "ok");
    const auto chunks = doc->story_text("s")->chunks();
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(std::get<std::string>(chunks[0].content), "abcde");
    EXPECT_EQ(chunks[0].attrs, bold);
    const auto mark = std::get<crdt::MapRef>(chunks[1].content);
    EXPECT_EQ(chunks[1].attrs, italic);
    EXPECT_EQ(*mark.get_value("_kind"), crdt::Value("pilcrow"));
    // The paraOrigin given in the record is not stored, while sourceParaId is kept.
    EXPECT_EQ(mark.get_value("paraOrigin"), nullptr);
    EXPECT_EQ(*mark.get_value("sourceParaId"), crdt::Value("0000000A"));
    EXPECT_EQ(std::get<std::string>(chunks[2].content), "fghijk");
    EXPECT_EQ(chunks[2].attrs, italic);
}

// Each case runs on a new one-mark story. A range error reports start plus length: FormatRange at
// 1 with length 1 fails at index 2, while a start of 4294967295 is reported as itself.
TEST(RawEdits, FailuresStopAtTheFailingEdit) {
    struct Case {
        std::vector<RawEdit> edits;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{sw::DeleteRange{4294967295u, 2}}, "index 4294967295 is outside the story length 1"},
        {{sw::InsertText{"x", {}, 9}}, "index 9 is outside the story length 1"},
        {{sw::FormatRange{{{"bold", crdt::Value(true)}}, 1, 1}},
         "index 2 is outside the story length 1"},
        {{sw::SetRecordField{"paraOrigin", crdt::Value("synthetic"), 0}},
         "paragraph property paraOrigin is managed by the schema"},
        {{sw::PutComment{"c", {{3, 3}}, "", "", nullptr}}, "invalid range 3..3"},
        {{sw::PutComment{"c", {}, "", "", nullptr}},
         "invalid comment: at least one anchored range is required"},
        {{sw::PutComment{"c", {{0, 2}}, "", "", nullptr}}, "index 2 is outside the story length 1"},
        {{sw::RemoveComment{"X"}}, "comment X was not found"},
    };
    for (const Case& c : cases) {
        auto doc = with_stories({"s"});
        EXPECT_EQ(error_of(write(*doc, "s", c.edits)), c.message);
    }
    auto doc = with_stories({"s"});
    // A missing story fails even with no edits.
    EXPECT_EQ(error_of(write(*doc, "missing", {})), "story missing was not found");
    // A zero-length format at offset 1 succeeds, and so does setting paraId, which unlike
    // paraOrigin is not managed.
    EXPECT_EQ(error_of(write(*doc, "s",
                             {sw::FormatRange{{{"bold", crdt::Value(true)}}, 1, 0},
                              sw::SetRecordField{"paraId", crdt::Value("q"), 0}})),
              "ok");
}

// An sdt record may not be inserted with a value field. The failed write leaves the story at its
// single mark, length 1.
TEST(RawEdits, ControlStatesAreProtected) {
    auto doc = with_stories({"s"});
    const std::vector<RawEdit> valued = {
        sw::InsertRecord{"sdt", {{"value", crdt::Value("v")}}, {}, 0}};
    EXPECT_EQ(
        error_of(write(*doc, "s", valued)),
        "a text content control holds its text as content; fill it with setContentControlText");
    EXPECT_EQ(doc->story_text("s")->len(), 1u);

    ASSERT_EQ(
        error_of(write(*doc, "s",
                       {sw::InsertRecord{"sdt", {{"sdtType", crdt::Value("richText")}}, {}, 0}})),
        "ok");
    {
        // The value is set directly on the record, outside the raw-edit rules, so that the later
        // type change has a value to drop.
        auto txn = doc->transact(EditOrigin::Local);
        std::get<crdt::MapRef>(doc->story_text("s")->chunks()[0].content).set(txn, "value", "v");
    }
    // A new control type takes the value away; the rules see no change.
    ASSERT_EQ(error_of(write(*doc, "s", {sw::SetRecordField{"sdtType", crdt::Value("date"), 0}})),
              "ok");
    const auto record = std::get<crdt::MapRef>(doc->story_text("s")->chunks()[0].content);
    EXPECT_EQ(record.get_value("value"), nullptr);
    EXPECT_EQ(*record.get_value("sdtType"), crdt::Value("date"));
}

// A second PutComment with the same id replaces the first. Author becomes empty, done becomes
// false, and only the range 1..2 stays anchored.
TEST(RawEdits, CommentsAnchorTheirRanges) {
    auto doc = with_stories({"s"});
    ASSERT_EQ(error_of(write(*doc, "s",
                             {sw::InsertText{"hello", {}, 0},
                              sw::PutComment{"7", {{0, 2}, {3, 6}}, "A", "D", crdt::Value(1.0)},
                              sw::PutComment{"7", {{1, 2}}, "", "", nullptr}})),
              "ok");
    const auto record = std::get<crdt::MapRef>(*doc->comments().get("7"));
    EXPECT_EQ(*record.get_value("author"), crdt::Value(""));
    EXPECT_EQ(*record.get_value("done"), crdt::Value(false));
    const crdt::Array& anchors = *record.get_value("anchors")->as_array();
    ASSERT_EQ(anchors.size(), 1u);
    const crdt::ValueMap& anchor = *anchors[0].as_map();
    EXPECT_EQ(anchor.at("story"), crdt::Value("s"));
    {
        auto txn = doc->transact(EditOrigin::Local);
        // Inserting two characters at 0 should move the anchors from 1 and 2 to 3 and 4.
        ASSERT_TRUE(doc->story_text("s")->insert(txn, 0, "xy"));
    }
    // Decodes the sticky bytes stored under start or end and resolves them against the current
    // document, so the offsets follow the earlier insert.
    auto offset = [&](const char* key) {
        auto index = crdt::decode_sticky(*anchor.at(key).as_bytes());
        return crdt::resolve_sticky(doc->doc(), *index)->offset;
    };
    EXPECT_EQ(offset("start"), 3u);
    EXPECT_EQ(offset("end"), 4u);
    // Removal succeeds once; the second attempt finds the comment gone.
    EXPECT_EQ(error_of(write(*doc, "s", {sw::RemoveComment{"7"}})), "ok");
    EXPECT_EQ(error_of(write(*doc, "s", {sw::RemoveComment{"7"}})), "comment 7 was not found");
}

// After its insert, story c has length 2, so DeleteRange{5, 1} fails at index 6. Stories a and b
// keep their letters, so stories written earlier are not rolled back.
TEST(RawEdits, AFailureInTheThirdStoryKeepsTheFirstTwo) {
    auto doc = with_stories({"a", "b", "c"});
    std::vector<seed::StoryWrites> stories;
    for (const char* name : {"a", "b", "c"})
        stories.push_back({name, {sw::InsertText{name, {}, 0}}, {}});
    stories[2].writes.push_back(sw::DeleteRange{5, 1});
    EXPECT_EQ(error_of(doc->write_seeded_records(stories, EditOrigin::Local)),
              "index 6 is outside the story length 2");
    EXPECT_EQ(doc->story_text("a")->to_string(), "a");
    EXPECT_EQ(doc->story_text("b")->to_string(), "b");
}

}  // namespace
}  // namespace docx_edit
