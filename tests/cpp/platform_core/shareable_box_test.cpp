#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/record_arena.hpp"
#include "platform/core/shareable_box.hpp"

namespace platform {
namespace {

struct Entry {
    std::string name;
    std::vector<int> values;
    bool operator==(const Entry&) const = default;
};

TEST(ShareableBox, HoldersOfOneValueNeverSeeEachOthersWrites) {
    static_assert(sizeof(ShareableBox<Entry>) == sizeof(void*));
    ShareableBox<Entry> first = Entry{"a", {1}};
    ShareableBox<Entry> second = first.share();
    ShareableBox<Entry> third = first.share();
    ASSERT_TRUE(second.shares_with(first));

    // Each way of writing gives the writer a value of its own.
    second->name = "b";
    (*third).values.push_back(2);
    EXPECT_EQ(*std::as_const(first), (Entry{"a", {1}}));
    EXPECT_EQ(*std::as_const(second), (Entry{"b", {1}}));
    EXPECT_EQ(*std::as_const(third), (Entry{"a", {1, 2}}));
    EXPECT_FALSE(second.shares_with(first));
    EXPECT_FALSE(third.shares_with(first));

    ShareableBox<Entry> fourth = first.share();
    fourth = Entry{"d", {}};
    ShareableBox<Entry> fifth = first.share();
    fifth.emplace(Entry{"e", {}});
    ShareableBox<Entry> sixth = first.share();
    sixth = fifth;
    EXPECT_EQ(std::as_const(first)->name, "a");
    EXPECT_EQ(std::as_const(fourth)->name, "d");
    EXPECT_EQ(std::as_const(sixth)->name, "e");

    // The last holder writes in place; dropping holders leaves the rest.
    ShareableBox<Entry> last = first.share();
    first.reset();
    const Entry* before = &*std::as_const(last);
    last->name = "z";
    EXPECT_EQ(&*std::as_const(last), before);
}

TEST(ShareableBox, CopiesOwnTheirValueAndCompareByValue) {
    ShareableBox<Entry> original = Entry{"a", {1}};
    ShareableBox<Entry> held = original.share();
    ShareableBox<Entry> copy = held;
    EXPECT_FALSE(copy.shares_with(original));
    EXPECT_EQ(copy, original);
    copy->values.clear();
    EXPECT_NE(copy, original);

    ShareableBox<Entry> moved = std::move(held);
    EXPECT_FALSE(held.has_value());
    EXPECT_TRUE(moved.shares_with(original));

    const ShareableBox<Entry> empty;
    EXPECT_EQ(empty, std::nullopt);
    EXPECT_NE(original, empty);
    EXPECT_EQ(original, (std::optional<Entry>(Entry{"a", {1}})));
    EXPECT_FALSE(empty.share().has_value());
    EXPECT_THROW((void)empty.value(), std::bad_optional_access);
    EXPECT_EQ(empty.value_or(Entry{"f", {}}).name, "f");
    std::optional<Entry> as_optional = original;
    EXPECT_EQ(as_optional, (Entry{"a", {1}}));
}

// Made in a read, a value sits in the read's arena uncounted and the arena
// ends it (the sanitizer build sees its texts and lists freed once, after
// the last holder); a holder outside the arena's memory keeps the arena.
TEST(ShareableBox, ValuesMadeInAReadGoWithItsArena) {
    const std::string long_name(40, 'n');  // on the heap, for the leak check
    std::optional<ShareableBox<Entry>> kept;
    {
        ArenaRead read;
        const std::size_t holders = read.arena().holders();
        ShareableBox<Entry> first = Entry{long_name, {1}};
        EXPECT_TRUE(first.in_arena());
        EXPECT_TRUE(first.holds_arena());
        ArenaVector<ShareableBox<Entry>> in_arena;
        in_arena.reserve(4);
        for (int i = 0; i < 3; ++i) in_arena.push_back(first.share());
        EXPECT_TRUE(in_arena[2].shares_with(first));
        EXPECT_FALSE(in_arena[2].holds_arena());
        EXPECT_EQ(read.arena().holders(), holders + 2);  // `first` and the list

        // No count says who holds it alone: every write takes a copy.
        ShareableBox<Entry> second = first.share();
        second->name = "b";
        EXPECT_FALSE(second.in_arena());
        EXPECT_EQ(std::as_const(first)->name, long_name);
        const ShareableBox<Entry> copy = first;
        EXPECT_FALSE(copy.in_arena());
        EXPECT_EQ(copy, first);

        kept.emplace(std::move(in_arena[1]));
        EXPECT_TRUE(kept->holds_arena());
    }
    EXPECT_EQ(std::as_const(*kept)->name, long_name);
    EXPECT_EQ(std::as_const(*kept)->values, std::vector<int>{1});
    kept.reset();
}

}  // namespace
}  // namespace platform
