#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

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

}  // namespace
}  // namespace platform
