/*
 * Exercises the map type of crdt::Doc and the notifications around it. Writes go through a
 * transaction from doc.transact(); root maps are fetched by name, and set_map or set_text nest
 * shared types under a key. Removed keys stay as tombstones that reads skip and a later set
 * revives. Observers are checked at three levels: one update event per commit, per-key changes of
 * one map per transaction, and deep changes in nested types registered under a name. Uuid text
 * formatting closes the file.
 */
#include <gtest/gtest.h>

#include "platform/crdt/doc.hpp"

namespace crdt = platform::crdt;
using crdt::Value;

TEST(Map, SetGetRemoveWithTombstones) {
    crdt::Doc doc({1, "g"});
    auto root = doc.root_map("comments");
    auto txn = doc.transact();
    root.set(txn, "a", std::int64_t{1});
    root.set(txn, "b", "two");
    auto child = root.set_map(txn, "c");
    child.set(txn, "x", true);
    auto text = root.set_text(txn, "d");
    EXPECT_EQ(root.keys(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(*root.get_value("a"), Value(std::int64_t{1}));
    EXPECT_NE(*root.get_value("a"), Value(1.0));  // a number never equals an integer
    EXPECT_EQ(std::get<crdt::MapRef>(*root.get("c")), child);
    EXPECT_EQ(std::get<crdt::TextRef>(*root.get("d")), text);
    // get_value yields only plain values; a key holding a nested map gives nullptr, and get must
    // be used instead.
    EXPECT_EQ(root.get_value("c"), nullptr);

    // remove returns what the key held, so the caller sees the removed value.
    auto removed = root.remove(txn, "b");
    ASSERT_TRUE(removed);
    EXPECT_EQ(std::get<Value>(*removed), Value("two"));
    EXPECT_FALSE(root.get("b"));
    // A key already removed, like one never set, gives an empty result.
    EXPECT_FALSE(root.remove(txn, "b"));
    EXPECT_FALSE(root.remove(txn, "never"));
    // Only live keys count: a, c and d.
    EXPECT_EQ(root.size(), 3u);
    // A removed key can be set again and reads as live.
    root.set(txn, "b", nullptr);
    ASSERT_TRUE(root.get("b"));
    EXPECT_TRUE(root.get_value("b")->is_null());
    // Read in place: live entries in first-insertion order, shared types
    // as themselves.
    std::vector<std::string> seen;
    root.visit_entries([&](const crdt::MapRef::EntryView& entry) {
        std::string line(entry.key);
        if (entry.value) line += entry.value->is_null() ? "=null" : "=value";
        if (entry.map) line += *entry.map == child ? "=child" : "=other map";
        if (entry.text) line += *entry.text == text ? "=text" : "=other text";
        seen.push_back(std::move(line));
    });
    // b was removed and set again yet keeps its first slot, second, since order is that of first
    // insertion.
    EXPECT_EQ(seen, (std::vector<std::string>{"a=value", "b=null", "c=child", "d=text"}));
}

TEST(Map, ManyKeysStayFindable) {
    crdt::Doc doc({1, "g"});
    auto root = doc.root_map("paragraphIds");
    auto txn = doc.transact();
    for (int i = 0; i < 500; ++i) root.set(txn, std::to_string(i), std::int64_t{i});
    for (int i = 0; i < 500; i += 7) ASSERT_EQ(*root.get_value(std::to_string(i)), Value(i));
    // Keys 0 through 499 were set, so 500 is absent.
    EXPECT_FALSE(root.get("500"));
}

TEST(Observers, UpdateObserverFiresOncePerCommitWithOrigin) {
    crdt::Doc doc({1, "g"});
    auto root = doc.root_map("stories");
    struct Seen {
        crdt::Origin origin;
        bool deleted;
        bool advanced;
    };
    std::vector<Seen> seen;
    auto sub = doc.observe_update([&](const crdt::UpdateEvent& e) {
        seen.push_back({e.origin, !e.delete_set.empty(), e.before != e.after});
    });
    {
        auto txn = doc.transact({'r', 'e', 'm', 'o', 't', 'e'});
        root.set(txn, "a", 1);
        root.set(txn, "b", 2);
        // A nested transaction joins the open one.
        auto inner = doc.transact({'x'});
        root.set(inner, "c", 3);
    }
    { auto txn = doc.transact({'l'}); }
    {
        auto txn = doc.transact({'d'});
        root.remove(txn, "a");
    }
    // Three commits: the outer transaction with its nested one merged in, the empty one, and the
    // removal; the nested origin x does not surface, the outer origin is reported.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].origin, (crdt::Origin{'r', 'e', 'm', 'o', 't', 'e'}));
    EXPECT_TRUE(seen[0].advanced);
    EXPECT_FALSE(seen[0].deleted);
    // An empty commit still fires, with before equal to after and no deletions.
    EXPECT_FALSE(seen[1].advanced);
    EXPECT_FALSE(seen[1].deleted);
    EXPECT_TRUE(seen[2].deleted);
    // Replacing the subscription with an empty one stops the callback, so the next commit adds
    // nothing.
    sub = crdt::Subscription();
    {
        auto txn = doc.transact();
        root.set(txn, "z", 1);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST(Observers, KeyObserverSeesInsertsUpdatesAndRemovals) {
    crdt::Doc doc({1, "g"});
    auto root = doc.root_map("sourceParagraphIds");
    {
        auto txn = doc.transact();
        root.set(txn, "keep", 1);
        root.set(txn, "gone", 1);
    }
    std::vector<std::vector<crdt::KeyChange>> events;
    // The map observer gets one event per transaction, along with the transaction itself, here
    // checked for its origin.
    auto sub = root.observe([&](const crdt::Transaction& txn, const crdt::MapEvent& e) {
        EXPECT_EQ(txn.origin(), crdt::Origin{'o'});
        events.push_back(e.keys);
    });
    {
        auto txn = doc.transact({'o'});
        root.set(txn, "keep", 2);
        root.remove(txn, "gone");
        root.set(txn, "new", 3);
        root.set(txn, "flash", 4);
        root.remove(txn, "flash");  // inserted and removed: no change
        auto text = root.set_text(txn, "t");
        ASSERT_TRUE(text.insert(txn, 0, "hi"));
    }
    // One event covers all the writes; flash, set and removed in the same transaction, leaves no
    // entry.
    ASSERT_EQ(events.size(), 1u);
    std::map<std::string, crdt::KeyChangeKind> kinds;
    for (const auto& c : events[0]) kinds[c.key] = c.kind;
    EXPECT_EQ(kinds,
              (std::map<std::string, crdt::KeyChangeKind>{{"keep", crdt::KeyChangeKind::Updated},
                                                          {"gone", crdt::KeyChangeKind::Removed},
                                                          {"new", crdt::KeyChangeKind::Inserted},
                                                          {"t", crdt::KeyChangeKind::Inserted}}));
    for (const auto& c : events[0]) {
        if (c.key == "keep") {
            EXPECT_EQ(std::get<Value>(*c.old_value), Value(1));
        }
        if (c.key == "t") {
            // The new value is read at the end of the transaction, so the text shows the hi
            // inserted after set_text.
            EXPECT_EQ(std::get<crdt::TextRef>(*c.new_value).to_string(), "hi");
        }
    }
    // Edits inside a text are not key changes of the map holding it.
    {
        auto txn = doc.transact();
        auto text = std::get<crdt::TextRef>(*root.get("t"));
        ASSERT_TRUE(text.insert(txn, 2, "!"));
    }
    // The insert into t fired no map event, so the count stays at one.
    EXPECT_EQ(events.size(), 1u);
}

// A key written twice in one transaction reports its value from before the
// transaction, and the next transaction starts from the value left, in a
// map small enough to search and in one large enough to index.
TEST(Observers, KeyObserverSeesTheValueBeforeEachTransaction) {
    for (const int filler : {0, 100}) {
        SCOPED_TRACE(filler);
        crdt::Doc doc({1, "g"});
        auto root = doc.root_map("paragraphIds");
        {
            auto txn = doc.transact();
            for (int i = 0; i < filler; ++i) root.set(txn, std::to_string(i), std::int64_t{i});
            root.set(txn, "k", 1);
        }
        std::vector<std::pair<Value, Value>> seen;  // old and new value of "k"
        auto sub = root.observe([&](const crdt::Transaction&, const crdt::MapEvent& e) {
            for (const auto& c : e.keys)
                if (c.key == "k")
                    seen.emplace_back(std::get<Value>(*c.old_value), std::get<Value>(*c.new_value));
        });
        for (const int base : {2, 4}) {
            auto txn = doc.transact();
            root.set(txn, "k", base);
            root.set(txn, "k", base + 1);
        }
        // Each pair is the value before the transaction and the value left at its end: 1 to 3,
        // then 3 to 5; the intermediate 2 and 4 are never reported.
        EXPECT_EQ(seen, (std::vector<std::pair<Value, Value>>{{Value(1), Value(3)},
                                                              {Value(3), Value(5)}}));
        EXPECT_EQ(*root.get_value("k"), Value(5));
        if (filler) {
            // With filler, a key set before k is still found after k was rewritten.
            EXPECT_EQ(*root.get_value("57"), Value(57));
        }
    }
}

TEST(Observers, DeepObserverSeesNestedChangesAndIsReplacedByKey) {
    crdt::Doc doc({1, "g"});
    auto root = doc.root_map("comments");
    crdt::MapRef comment(nullptr);
    {
        auto txn = doc.transact();
        comment = root.set_map(txn, "7");
        comment.set(txn, "author", "a");
    }
    std::vector<std::pair<std::string, std::string>> first, second;
    auto record = [](auto& into) {
        return [&into](const crdt::Transaction&, std::span<const crdt::DeepChange> changes) {
            for (const auto& c : changes) {
                // A change in the root map has an empty path; a change in a nested map carries the
                // key leading to it first.
                const std::string where =
                    c.path.empty() ? "" : std::get<std::string>(c.path.front());
                for (const auto& k : c.keys) into.emplace_back(where, k);
            }
        };
    };
    root.observe_deep("recorder", record(first));
    // The second registration under recorder replaces the first, so only second receives changes.
    root.observe_deep("recorder", record(second));
    {
        auto txn = doc.transact();
        comment.set(txn, "done", true);
        root.set(txn, "8", 1);
    }
    EXPECT_TRUE(first.empty());
    // Sorting removes any dependence on the order changes are reported in.
    std::sort(second.begin(), second.end());
    EXPECT_EQ(second, (std::vector<std::pair<std::string, std::string>>{{"", "8"}, {"7", "done"}}));
    root.unobserve_deep("recorder");
    {
        auto txn = doc.transact();
        comment.set(txn, "done", false);
    }
    // After unobserve_deep the write to done adds nothing.
    EXPECT_EQ(second.size(), 2u);
}

TEST(Observers, SubscriptionMayOutliveItsDocument) {
    crdt::Subscription sub;
    {
        auto doc = std::make_unique<crdt::Doc>(crdt::DocOptions{1, "g"});
        sub = doc->root_map("stories").observe([](const auto&, const auto&) {});
    }
    // The test passes if destroying the subscription after its document, at the end of scope, does
    // not crash.
    SUCCEED();
}

TEST(Uuid, VersionFourText) {
    // The output carries the version digit 4 at position 14, and the variant digit keeps its top
    // bits at 10, so all ones gives b there rather than f.
    EXPECT_EQ(crdt::uuid_v4_text(0, 0), "00000000-0000-4000-8000-000000000000");
    EXPECT_EQ(crdt::uuid_v4_text(~0ull, ~0ull), "ffffffff-ffff-4fff-bfff-ffffffffffff");
    const std::string a = crdt::random_uuid_v4();
    EXPECT_EQ(a.size(), 36u);
    EXPECT_EQ(a[14], '4');
    // Two successive draws are expected to differ.
    EXPECT_NE(a, crdt::random_uuid_v4());
}
