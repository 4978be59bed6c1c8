/*
 * Checks analyze_paragraph_bidi against fixed expectations. Each case gives UTF-8 text and a
 * direction, and lists every paragraph expected: its byte range, base level and level runs as
 * {start, end, level}. All offsets count UTF-8 bytes, so multi-byte letters widen the ranges. A
 * second test stacks embeddings far past the maximum depth and checks only the final run.
 */
#include "ooxml_text/bidi/paragraph_bidi.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ooxml_text::analyze_paragraph_bidi;
using ooxml_text::ByteRange;
using ooxml_text::LevelRun;
using ooxml_text::TextDirection;

constexpr auto LTR = TextDirection::LeftToRight;
constexpr auto RTL = TextDirection::RightToLeft;

struct ExpectedParagraph {
    ByteRange range;
    std::uint8_t base_level;
    std::vector<LevelRun> runs;
};

struct Case {
    const char* name;
    std::string text;
    TextDirection direction;
    std::vector<ExpectedParagraph> paragraphs;
};

TEST(AnalyzeParagraphBidi, ResolvesParagraphsAndLevelRuns) {
    // Some worked numbers: "Hello " fills bytes 0..6, and the five Arabic letters take two bytes
    // each, 6..16 at level 1. In the separator case, the three-byte U+2029 stays inside the first
    // paragraph, which ends at 5, and it sits at level 1. The lone \xFF and \xC3 each count as one
    // byte and join the surrounding Latin at level 0.
    const std::vector<Case> cases = {
        {"latin, left-to-right", "abc", LTR, {{{0, 3}, 0, {{0, 3, 0}}}}},
        {"latin, right-to-left", "abc", RTL, {{{0, 3}, 1, {{0, 3, 2}}}}},
        // Hebrew (8 bytes) and the space stay at 1, the digits rise to 2.
        {"hebrew, space, digits",
         "\u05E9\u05DC\u05D5\u05DD 123",
         RTL,
         {{{0, 12}, 1, {{0, 9, 1}, {9, 12, 2}}}}},
        {"arabic word in an english sentence",
         "Hello \u0645\u0631\u062D\u0628\u0627 world",
         LTR,
         {{{0, 22}, 0, {{0, 6, 0}, {6, 16, 1}, {16, 22, 0}}}}},
        {"paragraph separator splits",
         "ab\u2029cd",
         RTL,
         {{{0, 5}, 1, {{0, 2, 2}, {2, 5, 1}}}, {{5, 7}, 1, {{5, 7, 2}}}}},
        {"trailing separator makes no empty paragraph",
         "ab\u2029",
         LTR,
         {{{0, 5}, 0, {{0, 5, 0}}}}},
        // Without the line rules, trailing white space keeps its level.
        {"trailing space keeps its resolved level",
         "\u05D0 ",
         LTR,
         {{{0, 3}, 0, {{0, 2, 1}, {2, 3, 0}}}}},
        {"leading embedding control takes the paragraph level",
         "\u202Bab",
         LTR,
         {{{0, 5}, 0, {{0, 3, 0}, {3, 5, 2}}}}},
        {"removed control takes the level before it",
         "\u05D0\u202Ca",
         LTR,
         {{{0, 6}, 0, {{0, 5, 1}, {5, 6, 0}}}}},
        {"a two-byte character is never split",
         "a\u05D0b",
         LTR,
         {{{0, 4}, 0, {{0, 1, 0}, {1, 3, 1}, {3, 4, 0}}}}},
        {"malformed bytes resolve one by one",
         "a\xFF\xC3"
         "b",
         LTR,
         {{{0, 4}, 0, {{0, 4, 0}}}}},
        {"empty text", "", LTR, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto paragraphs = analyze_paragraph_bidi(c.text, c.direction);
        // The paragraph counts are asserted before the per-field checks, so the loop never indexes
        // past the shorter list. A mismatch ends the whole test, not just the current case.
        ASSERT_EQ(paragraphs.size(), c.paragraphs.size());
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            EXPECT_EQ(paragraphs[i].range, c.paragraphs[i].range);
            EXPECT_EQ(paragraphs[i].base_level, c.paragraphs[i].base_level);
            EXPECT_EQ(paragraphs[i].level_runs, c.paragraphs[i].runs);
        }
    }
}

// Deep embeddings stop at the maximum depth instead of overflowing a level.
TEST(AnalyzeParagraphBidi, DeepEmbeddingsStopAtTheMaximumDepth) {
    std::string text;
    // Each pair pushes an RTL and then an LTR embedding, 600 pushes in all, far more than the
    // levels can hold. The last run must still reach the end of the text.
    for (int i = 0; i < 300; ++i) text += "\u202B\u202A";
    text += "a";
    auto paragraphs = analyze_paragraph_bidi(text, LTR);
    ASSERT_EQ(paragraphs.size(), 1u);
    const auto& runs = paragraphs[0].level_runs;
    EXPECT_EQ(runs.back().end, text.size());
    // The embeddings climb to 125; the letter then rises one implicit level.
    EXPECT_EQ(runs.back().level, 126);
}

}  // namespace
