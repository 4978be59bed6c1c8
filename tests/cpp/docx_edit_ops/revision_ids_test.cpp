/*
 * Checks how tracked-change revision IDs are read and made. revision_id_of_mark reads an ID from
 * one author's revision mark. revision_id_for_edit reuses the ID of that author's change next to
 * the edit, or else draws a fresh "1:n" ID from the document's counter. revision_info packs an ID
 * with the context's author and date. Each table runs in a loop and tags a failure with its case
 * name, and each edit case builds its story in a new EditingDoc so counter values never carry over
 * between cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "docx_edit/ops/revision_ids.hpp"
#include "docx_edit_ops/story_builder.hpp"

using docx_edit::EditingDoc;
using platform::crdt::Value;
using platform::crdt::ValueMap;
using tdx_test::build_story;
using tdx_test::StoryItem;

// Strings pass unchanged. Integers and integral floats print without a fraction (7.0 gives "7"),
// negative zero keeps its sign, 1e21 prints in full with no exponent, and NaN gives no ID. A
// missing "id" falls back to "revisionId", but an "id" of another kind, such as a boolean, ends
// the search. A mark by another author, a non-string author, a non-map or an empty map gives
// nullopt.
TEST(RevisionIds, IdOfAMark) {
    struct Case {
        const char* name;
        Value mark;
        std::optional<std::string> id;
    };
    // Adds author "A" to the given members, so each case spells out only its ID members.
    auto by_a = [](ValueMap more) {
        more.emplace("author", Value("A"));
        return Value(std::move(more));
    };
    const Case cases[] = {
        {"string id", by_a({{"id", Value("1:4")}}), "1:4"},
        {"integer id", by_a({{"id", Value(std::int64_t{7})}}), "7"},
        {"negative integer", by_a({{"id", Value(std::numeric_limits<std::int64_t>::min())}}),
         "-9223372036854775808"},
        {"integral float", by_a({{"id", Value(7.0)}}), "7"},
        {"fractional float", by_a({{"id", Value(0.1)}}), "0.1"},
        {"negative zero", by_a({{"id", Value(-0.0)}}), "-0"},
        {"large float without exponent", by_a({{"id", Value(1e21)}}), "1000000000000000000000"},
        {"non-finite float", by_a({{"id", Value(std::nan(""))}}), std::nullopt},
        {"revisionId when no id", by_a({{"revisionId", Value("abc")}}), "abc"},
        {"a boolean id ends the search", by_a({{"id", Value(true)}, {"revisionId", Value("r")}}),
         std::nullopt},
        {"neither member", by_a({}), std::nullopt},
        {"other author", Value(ValueMap{{"author", Value("B")}, {"id", Value("1")}}), std::nullopt},
        {"author not a string", Value(ValueMap{{"author", Value(1)}, {"id", Value("1")}}),
         std::nullopt},
        {"not a map", Value("1:4"), std::nullopt},
        {"empty map", Value(ValueMap{}), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(docx_edit::revision_id_of_mark(c.mark, "A"), c.id) << c.name;
}

TEST(RevisionIds, AnEditNextToTheAuthorsChangeJoinsIt) {
    const Value a_insert(ValueMap{{"author", Value("A")}, {"id", Value("1:4")}});
    const Value b_insert(ValueMap{{"author", Value("B")}, {"id", Value("2:0")}});
    const Value bool_id(ValueMap{{"author", Value("A")}, {"id", Value(false)}});
    const Value a_delete(ValueMap{{"author", Value("A")}, {"id", Value("9")}});
    struct Case {
        const char* name;
        std::vector<StoryItem> story;
        std::uint32_t start, end;
        std::string id;
    };
    const Case cases[] = {
        {"after the author's insertion",
         {{"ab", {{"ins", a_insert}}}, {"cd"}, StoryItem::mark("p")},
         2,
         2,
         "1:4"},
        {"after another author's insertion",
         {{"ab", {{"ins", b_insert}}}, {"cd"}, StoryItem::mark("p")},
         2,
         2,
         "1:0"},
        {"an unusable mark is passed over",
         {{"ab", {{"ins", bool_id}}}, {"cd", {{"del", a_delete}}}, StoryItem::mark("p")},
         2,
         2,
         "9"},
        {"at the end of the range",
         {{"ab"}, {"cd", {{"ins", a_insert}}}, StoryItem::mark("p")},
         0,
         2,
         "1:4"},
    };
    for (const Case& c : cases) {
        EditingDoc doc;
        auto text = build_story(doc, c.story);
        // The window spans the whole story, so the chunks on both sides of any edit point are
        // present.
        auto chunks = docx_edit::chunks_in_window(text, 0, text.len());
        EXPECT_EQ(docx_edit::revision_id_for_edit(chunks, c.start, c.end, "A", doc), c.id)
            << c.name;
    }
}

// create_stories gives its own paragraph mark the ID 1:0, so fresh IDs continue at 1:1 and then
// 1:2. The two identical calls differ because each one draws from the counter.
TEST(RevisionIds, FreshIdsShareTheEngineCounter) {
    EditingDoc doc;
    const std::vector<std::string> names = {"body"};
    ASSERT_TRUE(doc.create_stories(names));  // its mark takes 1:0
    auto text = *doc.story_text("body");
    auto chunks = docx_edit::chunks_in_window(text, 0, text.len());
    EXPECT_EQ(docx_edit::revision_id_for_edit(chunks, 0, 0, "A", doc), "1:1");
    EXPECT_EQ(docx_edit::revision_id_for_edit(chunks, 0, 0, "A", doc), "1:2");
}

// Only the author and date from the context enter the map, beside the given ID; the boolean and
// the origin do not appear in it.
TEST(RevisionIds, InfoHoldsIdAuthorAndDate) {
    docx_edit::EditContext context{"A", "2026-01-02T03:04:05Z", true, docx_edit::EditOrigin::Agent};
    EXPECT_EQ(docx_edit::revision_info(context, "1:3"),
              Value(ValueMap{{"id", Value("1:3")},
                             {"author", Value("A")},
                             {"date", Value("2026-01-02T03:04:05Z")}}));
}
