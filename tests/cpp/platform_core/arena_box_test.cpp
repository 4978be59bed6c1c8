/*
 * Tests ArenaBox, which puts its value in the arena of the ArenaRead open when the box is made, or
 * on the heap when no read is open. The tests check where values land and that they outlive the
 * read. They also check when a box holds a reference on the arena: a box outside the arena's
 * memory does, one stored inside it does not. The last tests cover copies, moves and the variant
 * helpers that read through a box as if it were its value.
 */
#include "platform/core/arena_box.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/arena_string.hpp"

namespace platform {
namespace {

// A wide kind with parts of its own on the heap and in the arena.
struct Wide {
    // Long enough to sit on the heap, so Wide owns heap memory beside ArenaString's arena bytes.
    std::string note = "a note long enough to leave the small-string room";
    ArenaString name;
    std::vector<int> values;
    bool operator==(const Wide&) const = default;
};

Wide wide(std::string_view name) {
    Wide value;
    value.name = name;
    value.values = {1, 2, 3};
    return value;
}

TEST(ArenaBox, BoxesMadeInAReadLiveInItsArenaAndOutliveIt) {
    // Declared outside the read, so it shows that a box can outlive the ArenaRead its value came
    // from.
    std::optional<ArenaBox<Wide>> kept;
    ArenaBox<Wide> assigned(wide("before"));
    EXPECT_FALSE(assigned.in_arena());
    {
        ArenaRead read;
        ArenaBox<Wide> box(wide("made in the read"));
        EXPECT_TRUE(box.in_arena());
        // The value itself, not just the box, lies in the read's arena.
        EXPECT_TRUE(read.arena().owns(box.get()));
        EXPECT_TRUE(box.holds_arena());  // the box itself sits on the stack
        kept.emplace(std::move(box));
        // A moved-from box points at nothing.
        EXPECT_EQ(box.get(), nullptr);  // NOLINT(bugprone-use-after-move)
        // The box was declared before the read but gets a value made inside it, and that value
        // still reads correctly after the read ends.
        assigned = ArenaBox<Wide>(wide("assigned in the read"));
    }
    // The read is closed, yet kept still points into arena memory, which its reference keeps
    // alive.
    ASSERT_TRUE(kept->in_arena());
    EXPECT_EQ((*kept)->name, "made in the read");
    EXPECT_EQ((*kept)->values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(assigned->name, "assigned in the read");
    // After the read, a new box takes the heap.
    const ArenaBox<Wide> later(wide("later"));
    EXPECT_FALSE(later.in_arena());
}

// As the arena's texts: a box inside the arena's memory holds no
// reference; moved or swapped outside, it holds one.
TEST(ArenaBox, BoxesInsideTheArenaHoldItOnlyOnceMovedOut) {
    std::optional<ArenaBox<Wide>> moved_out;
    ArenaBox<Wide> swapped_out(wide("on the heap"));
    {
        ArenaRead read;
        ArenaVector<ArenaBox<Wide>> boxes;
        for (int i = 0; i < 40; ++i) boxes.emplace_back(wide("box " + std::to_string(i)));
        // A box stored in the arena-backed vector sits in arena memory, so it holds no reference.
        EXPECT_FALSE(boxes[0].holds_arena());
        moved_out.emplace(std::move(boxes[3]));
        EXPECT_TRUE(moved_out->holds_arena());
        // The swap puts the heap box into the vector and the arena box on the stack, so the
        // reference moves to swapped_out.
        std::swap(swapped_out, boxes[5]);
        EXPECT_TRUE(swapped_out.holds_arena());
        EXPECT_FALSE(boxes[5].in_arena());
        // Move-assigning between two slots that are both in arena memory takes no reference.
        boxes[6] = std::move(boxes.back());
        EXPECT_FALSE(boxes[6].holds_arena());
        EXPECT_EQ(boxes[6]->name, "box 39");
    }
    // Both boxes that left the vector still read their values after the read has ended.
    EXPECT_EQ((*moved_out)->name, "box 3");
    EXPECT_EQ(swapped_out->name, "box 5");
}

TEST(ArenaBox, CopiesOwnTheirMemoryAndCompareByValue) {
    ArenaRead read;
    const ArenaBox<Wide> box(wide("shared"));
    // Copying allocates a new Wide on the heap, even while a read is open.
    const ArenaBox<Wide> copy = box;  // NOLINT(performance-unnecessary-copy-initialization)
    EXPECT_FALSE(copy.in_arena());
    EXPECT_NE(copy.get(), box.get());
    // Boxes compare by the values they point to, not by address.
    EXPECT_EQ(copy, box);
    ArenaBox<Wide> changed = box;
    changed->values.push_back(4);
    EXPECT_NE(changed, box);
    EXPECT_EQ(box->values.size(), 3u);  // the original is untouched
    ArenaBox<Wide> moved_from(wide("moved"));
    ArenaBox<Wide> taker(std::move(moved_from));
    // The moved-from box is null, so it is unequal to the box that holds the value.
    EXPECT_NE(moved_from, taker);  // NOLINT(bugprone-use-after-move)
}

// A variant boxing some of its kinds reads as if it boxed none.
TEST(ArenaBox, VariantsReadThroughTheirBoxes) {
    using Item = std::variant<int, ArenaBox<Wide>>;
    ArenaRead read;
    Item small = 7;
    // A Wide converts into the ArenaBox alternative.
    Item boxed = wide("boxed");
    // holds_unboxed reports the boxed alternative as holding a Wide.
    EXPECT_TRUE(holds_unboxed<int>(small));
    EXPECT_TRUE(holds_unboxed<Wide>(boxed));
    EXPECT_FALSE(holds_unboxed<Wide>(small));
    EXPECT_EQ(get_if_unboxed<Wide>(&small), nullptr);
    ASSERT_NE(get_if_unboxed<Wide>(&boxed), nullptr);
    EXPECT_EQ(get_if_unboxed<Wide>(&boxed)->name, "boxed");
    EXPECT_EQ(get_unboxed<int>(small), 7);
    // Asking for the wrong kind throws the same exception as std::get.
    EXPECT_THROW((void)get_unboxed<Wide>(small), std::bad_variant_access);

    // The generic lambda receives the Wide itself for the boxed alternative, never the box.
    const auto describe = [](const auto& value) -> std::string {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, Wide>)
            return value.name.str();
        else
            return std::to_string(value);
    };
    EXPECT_EQ(visit_unboxed(describe, small), "7");
    EXPECT_EQ(visit_unboxed(describe, std::as_const(boxed)), "boxed");

    // Replaces the int with a new box made in the open read's arena, and returns a reference to
    // the Wide inside it.
    Wide& made = emplace_unboxed<Wide>(small);
    EXPECT_TRUE(std::get<ArenaBox<Wide>>(small).in_arena());
    made.name = "made in place";
    EXPECT_EQ(get_unboxed<Wide>(small).name, "made in place");
    // Going the other way, the box is replaced by a plain int.
    emplace_unboxed<int>(boxed, 3);
    EXPECT_EQ(std::get<int>(boxed), 3);
}

}  // namespace
}  // namespace platform
