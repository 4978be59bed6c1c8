/*
 * Tests Boxed, a holder one pointer wide that reads and writes like std::optional. Copies are
 * deep, so a change to one box never shows in another. Comparison goes by value, and an empty box
 * equals only another empty box, std::nullopt or an empty std::optional. A move leaves the source
 * empty but still usable, and values convert to and from std::optional both ways.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/boxed.hpp"

namespace platform {
namespace {

struct Record {
    std::string name;
    std::vector<int> values;
    bool operator==(const Record&) const = default;
};

TEST(Boxed, IsOnePointerWide) {
    // The value lives elsewhere, so the box is no bigger than a pointer, whatever the size of T.
    static_assert(sizeof(Boxed<Record>) == sizeof(void*));
    static_assert(sizeof(Boxed<std::vector<Record>>) == sizeof(void*));
}

TEST(Boxed, CopiesAreIndependent) {
    Boxed<Record> a = Record{"a", {1, 2}};
    // The copy builds a separate Record, so the changes to b below leave a as it was.
    Boxed<Record> b = a;
    b->name = "b";
    b->values.push_back(3);
    EXPECT_EQ(a->name, "a");
    EXPECT_EQ(a->values, (std::vector<int>{1, 2}));

    // Assignment over an engaged box and over an empty one, and from empty.
    Boxed<Record> c;
    // This is copy assignment into an empty box; clearing a afterwards leaves c's values in place.
    c = a;
    a->values.clear();
    EXPECT_EQ(c->values, (std::vector<int>{1, 2}));
    // This is copy assignment over a box that already holds a value.
    b = a;
    EXPECT_EQ(b, a);
    // Assigning an empty box empties b and leaves a untouched.
    b = Boxed<Record>();
    EXPECT_FALSE(b.has_value());
    EXPECT_TRUE(a.has_value());

    Boxed<Record>& self = c;
    // Self-assignment keeps the value.
    c = self;
    EXPECT_EQ(c->name, "a");
}

TEST(Boxed, ComparesByValueAndAgainstEmpty) {
    const Boxed<Record> empty;
    const Boxed<Record> one = Record{"x", {1}};
    const Boxed<Record> same = Record{"x", {1}};
    const Boxed<Record> other = Record{"x", {2}};
    struct Case {
        const Boxed<Record>& left;
        const Boxed<Record>& right;
        bool equal;
    };
    // Empty equals empty, while engaged against empty is unequal in either order.
    const Case cases[] = {
        {empty, empty, true}, {one, same, true},   {one, other, false},
        {one, empty, false},  {empty, one, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.left == c.right, c.equal);
        EXPECT_EQ(c.left != c.right, !c.equal);
    }
    // An empty box compares equal to std::nullopt from either side.
    EXPECT_TRUE(empty == std::nullopt);
    EXPECT_TRUE(std::nullopt == empty);
    EXPECT_FALSE(one == std::nullopt);
    EXPECT_TRUE(one == (Record{"x", {1}}));
    EXPECT_FALSE(empty == (Record{"x", {1}}));
    // Comparing with std::optional follows the same rules: equal values match, and empty matches
    // only empty.
    EXPECT_TRUE(one == std::optional<Record>(Record{"x", {1}}));
    EXPECT_FALSE(one == std::optional<Record>());
    EXPECT_TRUE(empty == std::optional<Record>());
}

TEST(Boxed, MovedFromIsEmpty) {
    Boxed<Record> a = Record{"a", {1}};
    Boxed<Record> b = std::move(a);
    // A moved-from box is empty.
    EXPECT_FALSE(a.has_value());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(b->name, "a");

    Boxed<Record> c;
    c = std::move(b);
    EXPECT_FALSE(b.has_value());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(c->name, "a");
    // A moved-from box is usable again.
    b = Record{"again", {}};
    EXPECT_EQ(b->name, "again");
}

TEST(Boxed, ReadsAndWritesLikeAnOptional) {
    Boxed<std::string> box;
    EXPECT_FALSE(box);
    // value_or gives the fallback only while the box is empty.
    EXPECT_EQ(box.value_or("fallback"), "fallback");
    // value on an empty box throws, as std::optional does.
    EXPECT_THROW((void)box.value(), std::bad_optional_access);

    box = "text";
    EXPECT_TRUE(box);
    EXPECT_EQ(*box, "text");
    EXPECT_EQ(box->size(), 4u);
    EXPECT_EQ(box.value_or("fallback"), "text");
    box.value() += "!";
    EXPECT_EQ(*box, "text!");

    // emplace forwards its arguments to the string constructor: 3 and 'z' give "zzz".
    box.emplace(3, 'z');
    EXPECT_EQ(*box, "zzz");
    // Assigning {} empties the box.
    box = {};
    EXPECT_FALSE(box);
    box = std::string("s");
    box = std::nullopt;
    EXPECT_FALSE(box);
    box.emplace("e");
    box.reset();
    EXPECT_FALSE(box.has_value());

    // To and from std::optional, both ways, engaged and not.
    std::optional<std::string> some = "o";
    // Converts from a std::optional that holds a value and from an empty one.
    Boxed<std::string> from_some = some;
    Boxed<std::string> from_none = std::optional<std::string>();
    EXPECT_EQ(*from_some, "o");
    EXPECT_FALSE(from_none);
    from_none = some;
    EXPECT_EQ(*from_none, "o");
    from_some = std::optional<std::string>();
    EXPECT_FALSE(from_some);
    // Converts back to std::optional, engaged or not.
    std::optional<std::string> back = from_none;
    EXPECT_EQ(back, some);
    std::optional<std::string> none = from_some;
    EXPECT_FALSE(none);
}

}  // namespace
}  // namespace platform
