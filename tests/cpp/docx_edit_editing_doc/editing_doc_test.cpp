/*
 * Checks several things about EditingDoc. A new one starts with five named roots, no stories, no
 * source snapshot and no changes, and hands out engine ids "1:n" in sequence along with a guid in
 * version 4 UUID layout. Its change counter rises once for each transaction that changes
 * something. Each edit origin reaches update observers as fixed bytes. create_stories writes one
 * paragraph mark per story, keeps the stories made before a duplicate name fails, and treats
 * removed or non-text entries as missing.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "docx_edit/editing_doc/editing_doc.hpp"

using docx_edit::EditingDoc;
using docx_edit::EditingDocError;
using docx_edit::EditOrigin;
using platform::crdt::Value;

TEST(EditingDoc, FreshDocumentShape) {
    EditingDoc doc;
    EXPECT_EQ(doc.doc().root_names(),
              (std::vector<std::string>{"stories", "comments", "paragraphIds", "sourceParagraphIds",
                                        "session"}));
    EXPECT_EQ(doc.stories().size(), 0u);
    EXPECT_EQ(doc.source_snapshot(), nullptr);
    EXPECT_EQ(doc.change_count(), 0u);
    // The client id is 1, so engine ids are "1:" followed by a counter that each call advances.
    EXPECT_EQ(doc.client_id(), 1u);
    EXPECT_EQ(doc.next_engine_id(), "1:0");
    EXPECT_EQ(doc.next_engine_id(), "1:1");

    EditingDoc other;
    const std::string& guid = doc.guid();
    ASSERT_EQ(guid.size(), 36u);
    for (std::size_t dash : {8u, 13u, 18u, 23u}) EXPECT_EQ(guid[dash], '-');
    EXPECT_EQ(guid[14], '4');
    EXPECT_NE(std::string("89ab").find(guid[19]), std::string::npos);
    // Two documents get different guids but the same client id of 1.
    EXPECT_NE(guid, other.guid());
    EXPECT_EQ(other.doc().client_id(), 1u);
}

// create_stories counts as one change. Three inserts in one transaction also count once, while an
// empty transaction and a format that only clears an unset key count none.
TEST(EditingDoc, ChangeCounterCountsChangingTransactions) {
    EditingDoc doc;
    const std::vector<std::string> body = {"body"};
    ASSERT_TRUE(doc.create_stories(body));
    EXPECT_EQ(doc.change_count(), 1u);
    auto text = *doc.story_text("body");
    {
        auto txn = doc.transact(EditOrigin::Local);
        ASSERT_TRUE(text.insert(txn, 0, "a"));
        ASSERT_TRUE(text.insert(txn, 1, "b"));
        ASSERT_TRUE(text.insert(txn, 0, "c"));
    }
    EXPECT_EQ(doc.change_count(), 2u);
    { auto txn = doc.transact(EditOrigin::Agent); }
    EXPECT_EQ(doc.change_count(), 2u);
    {
        auto txn = doc.transact(EditOrigin::Local);
        ASSERT_TRUE(text.format(txn, 0, 1, {{"b", nullptr}}));  // nothing to clear
    }
    EXPECT_EQ(doc.change_count(), 2u);
    {
        auto txn = doc.transact(EditOrigin::Local);
        ASSERT_TRUE(text.remove_range(txn, 0, 1));
    }
    EXPECT_EQ(doc.change_count(), 3u);
}

TEST(EditingDoc, TransactionsCarryTheOriginBytes) {
    struct Case {
        EditOrigin origin;
        platform::crdt::Origin bytes;
    };
    // Local travels as the eight bytes shown, and the other origins as the characters of their
    // names.
    const Case cases[] = {
        {EditOrigin::Local, {0, 0, 0, 0, 0, 0, 0, 1}},
        {EditOrigin::Agent, {'a', 'g', 'e', 'n', 't'}},
        {EditOrigin::Remote, {'r', 'e', 'm', 'o', 't', 'e'}},
        {EditOrigin::System, {'s', 'y', 's', 't', 'e', 'm'}},
    };
    for (const auto& c : cases) {
        EditingDoc doc;
        platform::crdt::Origin seen;
        // sub is kept alive across the transaction so the observer records the origin when txn
        // closes at the end of the block.
        auto sub = doc.doc().observe_update([&](const auto& e) { seen = e.origin; });
        {
            auto txn = doc.transact(c.origin);
            doc.comments().set(txn, "x", 1);
        }
        EXPECT_EQ(seen, c.bytes);
    }
}

TEST(Stories, CreateStoriesWritesAParagraphMark) {
    EditingDoc doc;
    const std::vector<std::string> names = {"body"};
    ASSERT_TRUE(doc.create_stories(names));
    auto text = doc.story_text("body");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->len(), 1u);
    const auto chunks = text->chunks();
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_TRUE(chunks[0].attrs.empty());  // null ins and del are not set
    const auto mark = std::get<platform::crdt::MapRef>(chunks[0].content);
    // paraId takes the next engine id, so the first story's mark gets "1:0".
    EXPECT_EQ(mark.keys(), (std::vector<std::string>{"_kind", "paraId", "pStyle", "alignment"}));
    EXPECT_EQ(*mark.get_value("_kind"), Value("pilcrow"));
    EXPECT_EQ(*mark.get_value("paraId"), Value("1:0"));
    EXPECT_EQ(*mark.get_value("pStyle"), Value("Normal"));
    EXPECT_EQ(*mark.get_value("alignment"), Value("left"));
}

TEST(Stories, MarksTakeEngineIdsInOrder) {
    EditingDoc doc;
    const std::vector<std::string> names = {"a", "b"};
    ASSERT_TRUE(doc.create_stories(names));
    for (const auto& [name, id] : {std::pair{"a", "1:0"}, std::pair{"b", "1:1"}}) {
        auto mark = doc.story_text(name)->embeds().at(0);
        EXPECT_EQ(*mark.get_value("paraId"), Value(id)) << name;
    }
    // An empty list of names succeeds without error.
    EXPECT_TRUE(doc.create_stories({}));
}

// The first "a" is kept when the second fails, and the failure still counts as one change. Two
// engine ids were used before the failure, so the next id is "1:2".
TEST(Stories, RepeatedNameFailsAfterEarlierNamesAreKept) {
    EditingDoc doc;
    const std::vector<std::string> names = {"a", "a"};
    auto result = doc.create_stories(names);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message(), "story a already exists");
    EXPECT_TRUE(doc.story_text("a"));
    EXPECT_EQ(doc.change_count(), 1u);
    EXPECT_EQ(doc.next_engine_id(), "1:2");
}

TEST(Stories, StoryTextOfMissingOrNonTextEntry) {
    EditingDoc doc;
    {
        auto txn = doc.transact(EditOrigin::Local);
        // "table" is a map rather than text, and "gone" is a text entry that is removed within the
        // same transaction.
        doc.stories().set_map(txn, "table");
        doc.stories().set_text(txn, "gone");
        doc.stories().remove(txn, "gone");
    }
    for (const char* name : {"never", "table", "gone"}) {
        auto result = doc.story_text(name);
        ASSERT_FALSE(result) << name;
        EXPECT_EQ(result.error().message(), fmt::format("story {} was not found", name));
    }
    // A removed entry counts as absent and is replaced.
    const std::vector<std::string> names = {"gone"};
    EXPECT_TRUE(doc.create_stories(names));
}
