/*
 * Tests ArenaString. While an ArenaRead is open, a new text keeps its bytes in that read's arena,
 * and those bytes stay readable after the read ends. Copies, assignments from another text, and
 * appends move the bytes to the heap. A text stored in arena memory holds no reference on the
 * arena, while one outside it does. The last test checks that the type reads and compares like a
 * standard string.
 */
#include "platform/core/arena_string.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
namespace {

TEST(ArenaString, TextsMadeInAReadLiveInItsArenaAndOutliveIt) {
    std::optional<ArenaString> kept;
    std::vector<ArenaString> moved;
    {
        ArenaRead read;
        ArenaString text("a run of text longer than a small string");
        // The text is made while the read is open, so its bytes go to the read's arena.
        EXPECT_TRUE(text.in_arena());
        EXPECT_TRUE(read.arena().owns(text.data()));
        kept.emplace(std::move(text));
        // A moved-from text is left empty.
        EXPECT_TRUE(text.empty());  // NOLINT(bugprone-use-after-move)
        // Moves keep the arena's bytes, however often the list grows.
        for (int i = 0; i < 100; ++i) moved.emplace_back(std::to_string(i));
    }
    ASSERT_TRUE(kept->in_arena());
    EXPECT_EQ(*kept, "a run of text longer than a small string");
    EXPECT_EQ(moved[99], "99");
    // Even a two-byte text made during the read lands in the arena.
    EXPECT_TRUE(moved[99].in_arena());
    // After the read, a new text takes the heap.
    const ArenaString later("later");
    // No read is open any more, so the bytes go to the heap.
    EXPECT_FALSE(later.in_arena());
}

// As the arena's lists: a text inside the arena's memory holds no
// reference; made, moved or swapped outside, it holds one.
TEST(ArenaString, TextsInsideTheArenaHoldItOnlyOnceMovedOut) {
    std::optional<ArenaString> moved_out;
    ArenaString swapped_out;
    {
        ArenaRead read;
        // This text lives on the stack, outside the arena's memory, so it holds a reference.
        ArenaString outside("made outside the arena's memory");
        EXPECT_TRUE(outside.holds_arena());
        ArenaVector<ArenaString> texts;
        for (int i = 0; i < 40; ++i) texts.emplace_back("text number " + std::to_string(i));
        // Moved into the arena-backed vector, it gives its reference up, as the check below shows.
        texts.push_back(std::move(outside));
        EXPECT_FALSE(texts[0].holds_arena());
        EXPECT_FALSE(texts.back().holds_arena());
        // Moving out of arena memory takes a reference again.
        moved_out.emplace(std::move(texts[3]));
        EXPECT_TRUE(moved_out->holds_arena());
        // The empty text on the stack goes into the vector, which leaves texts[5] empty.
        std::swap(swapped_out, texts[5]);
        EXPECT_TRUE(swapped_out.holds_arena());
        EXPECT_TRUE(texts[5].empty());
        // A move between two slots in arena memory takes no reference.
        texts[6] = std::move(texts.back());
        EXPECT_FALSE(texts[6].holds_arena());
    }
    EXPECT_EQ(*moved_out, "text number 3");
    EXPECT_EQ(swapped_out, "text number 5");
}

TEST(ArenaString, CopiesAndChangesOwnTheirMemory) {
    ArenaRead read;
    const ArenaString text("shared words");
    // A copy gets heap memory of its own, even while a read is open.
    const ArenaString copy = text;  // NOLINT(performance-unnecessary-copy-initialization)
    EXPECT_FALSE(copy.in_arena());
    EXPECT_EQ(copy, text);

    ArenaString assigned("other");
    // Assigning from another text also moves the target to the heap.
    assigned = text;
    EXPECT_FALSE(assigned.in_arena());

    // Appending moves the text to the heap; appending a view of itself
    // reads the bytes before they move.
    ArenaString grown("abc");
    ASSERT_TRUE(grown.in_arena());
    grown += grown.view();
    EXPECT_FALSE(grown.in_arena());
    EXPECT_EQ(grown, "abcabc");
    // Twenty single-character appends bring the length from 6 to 26.
    for (int i = 0; i < 20; ++i) grown += 'x';
    // A view of its own heap bytes is read before any regrowth.
    grown.append(grown.view().substr(0, 3));
    EXPECT_EQ(grown, "abcabc" + std::string(20, 'x') + "abc");
    // c_str stays null-terminated after appends and matches str().
    EXPECT_STREQ(grown.c_str(), grown.str().c_str());
    EXPECT_EQ(text, "shared words");  // the original is untouched

    grown.clear();
    EXPECT_TRUE(grown.empty());
    // After clear, c_str still gives an empty terminated string.
    EXPECT_STREQ(grown.c_str(), "");
}

TEST(ArenaString, ReadsAndComparesLikeAString) {
    const std::string plain = "text";
    const ArenaString text(plain);
    EXPECT_EQ(text, plain);
    EXPECT_EQ(plain, text);
    EXPECT_EQ(text, std::string_view("text"));
    EXPECT_EQ(text, "text");
    EXPECT_NE(text, "texts");
    // Comparison is lexicographic: 'e' < 'f' at index 1, so "text" < "tf".
    EXPECT_LT(text, ArenaString("tf"));
    EXPECT_EQ(text.size(), 4u);
    // find returns the index of the first match; 'x' is at index 2.
    EXPECT_EQ(text.find('x'), 2u);
    EXPECT_EQ(text.find("zz"), ArenaString::npos);
    EXPECT_EQ(text.substr(1, 2), "ex");
    EXPECT_EQ(std::string(text.begin(), text.end()), plain);
    const ArenaString empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty, "");
    // A default-made text converts to an empty view.
    EXPECT_EQ(std::string_view(empty).size(), 0u);
}

}  // namespace
}  // namespace platform
