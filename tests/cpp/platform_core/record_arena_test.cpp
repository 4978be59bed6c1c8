#include "platform/core/record_arena.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

using Texts = ArenaVector<std::string>;

TEST(RecordArena, ListsMadeInAReadTakeItsMemoryAndOutliveIt) {
    std::optional<Texts> kept;
    {
        ArenaRead read;
        Texts texts;
        texts.reserve(4);
        texts.emplace_back("first");
        EXPECT_TRUE(read.arena().owns(texts.data()));
        EXPECT_EQ(texts.get_allocator().arena(), &read.arena());
        kept.emplace(std::move(texts));
    }
    // The read is over: the list still holds its arena, and growing it now
    // takes heap memory, which it frees as usual.
    ASSERT_EQ(kept->size(), 1u);
    EXPECT_EQ(kept->front(), "first");
    RecordArena* arena = kept->get_allocator().arena();
    ASSERT_NE(arena, nullptr);
    for (int i = 0; i < 40; ++i) kept->emplace_back(std::to_string(i));
    EXPECT_FALSE(arena->owns(kept->data()));
    EXPECT_EQ(kept->back(), "39");
}

TEST(RecordArena, CopiesOwnTheirMemory) {
    ArenaRead read;
    Texts texts = {"a", "b"};
    const Texts copy = texts;  // NOLINT(performance-unnecessary-copy-initialization)
    EXPECT_EQ(copy.get_allocator().arena(), nullptr);
    EXPECT_FALSE(read.arena().owns(copy.data()));
    EXPECT_EQ(copy, texts);

    // Assigned by copy, a list keeps its own storage; by move, it takes the
    // other's.
    Texts target;
    target = copy;
    EXPECT_TRUE(read.arena().owns(target.data()));
    target = Texts(copy);
    EXPECT_EQ(target.get_allocator().arena(), nullptr);
}

TEST(RecordArena, OutsideAReadListsUseTheHeap) {
    Texts texts = {"x"};
    EXPECT_EQ(texts.get_allocator().arena(), nullptr);
    {
        ArenaRead outer;
        {
            ArenaRead inner;
            Texts in_inner = {"y"};
            EXPECT_EQ(in_inner.get_allocator().arena(), &inner.arena());
        }
        Texts in_outer = {"z"};
        EXPECT_EQ(in_outer.get_allocator().arena(), &outer.arena());
    }
    Texts after = {"w"};
    EXPECT_EQ(after.get_allocator().arena(), nullptr);
}

// A list inside the arena's memory holds no reference: the list or shared
// record around it keeps the arena. Moved or swapped out, it takes one and
// outlives the rest of the read (the sanitizer run sees a use after free).
TEST(RecordArena, ListsInsideTheArenaHoldItOnlyOnceMovedOut) {
    Texts from_heap = {"heap"};
    std::optional<Texts> moved_out;
    std::optional<Texts> swapped_out;
    {
        ArenaRead read;
        const std::size_t holders = read.arena().holders();
        ArenaVector<Texts> lists;
        // Growing moves the lists made so far within the arena.
        for (int i = 0; i < 50; ++i) lists.push_back(Texts{std::string(30, 'a') + std::to_string(i)});
        EXPECT_EQ(read.arena().holders(), holders + 1);  // the outer list alone
        moved_out.emplace(std::move(lists[7]));
        EXPECT_EQ(read.arena().holders(), holders + 2);

        Texts outside = {std::string(30, 'z')};
        std::swap(outside, lists[3]);
        EXPECT_EQ(read.arena().holders(), holders + 3);
        swapped_out.emplace(std::move(outside));
        // A heap list swapped in leaves its place holding nothing.
        std::swap(from_heap, lists[4]);
        EXPECT_EQ(lists[4].get_allocator().arena(), nullptr);
        EXPECT_EQ(from_heap.get_allocator().arena(), &read.arena());
    }
    EXPECT_EQ(moved_out->front(), std::string(30, 'a') + "7");
    EXPECT_EQ(swapped_out->front(), std::string(30, 'a') + "3");
    EXPECT_EQ(from_heap.front(), std::string(30, 'a') + "4");
    from_heap.emplace_back("grown after the read");
    EXPECT_EQ(from_heap.size(), 2u);
}

// Blocks grow, and an allocation larger than any block gets one of its own.
TEST(RecordArena, LargeAndManyAllocations) {
    ArenaRead read;
    std::vector<Texts> lists;
    for (int i = 0; i < 2000; ++i) {
        Texts& list = lists.emplace_back();
        list.emplace_back(std::string(static_cast<std::size_t>(i % 50), 'a'));
    }
    Texts large;
    large.reserve(200000);
    EXPECT_TRUE(read.arena().owns(large.data()));
    EXPECT_TRUE(read.arena().owns(&large.data()[199999]));
    EXPECT_GE(read.arena().reserved_bytes(), 200000 * sizeof(std::string));
    EXPECT_EQ(lists[1999].front().size(), 1999u % 50);
}

}  // namespace
}  // namespace platform
