// Arbitrary mixes of strong letters, numbers, brackets, separators and
// unbalanced embedding and isolate controls keep the output's invariants.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ooxml_text/bidi/paragraph_bidi.hpp"

namespace {

using ooxml_text::analyze_paragraph_bidi;
using ooxml_text::TextDirection;

// The pieces include strong letters of both directions, digits, separators, a combining mark, a
// paragraph separator, brackets, every embedding, override and isolate control, and the lone
// invalid byte \xFF. Random concatenations of them therefore reach unbalanced and malformed input.
const std::vector<std::string> PIECES = {
    "a",      "\u05D0", "\u0627", "1",      "\u0661", "+",      "$",      ",",
    "\u0300", "\u00AD", "\u2029", "\t",     " ",      "!",      "(",      ")",
    "[",      "]",      "\u2329", "\u3009", "\u202A", "\u202B", "\u202C", "\u202D",
    "\u202E", "\u2066", "\u2067", "\u2068", "\u2069", "\xFF",
};

TEST(AnalyzeParagraphBidi, RandomTextKeepsTheInvariants) {
    std::uint32_t state = 2026;
    // A linear congruential generator with a fixed seed draws the same strings on every run. The
    // shift drops the low 8 bits, which repeat with a short period.
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        std::size_t length = 1 + next() % 200;
        for (std::size_t i = 0; i < length; ++i) text += PIECES[next() % PIECES.size()];
        // Odd rounds run right-to-left, so the expected base level equals round % 2.
        auto direction = round % 2 ? TextDirection::RightToLeft : TextDirection::LeftToRight;
        auto paragraphs = analyze_paragraph_bidi(text, direction);
        ASSERT_FALSE(paragraphs.empty());
        std::size_t expected_start = 0;
        // The paragraphs must tile the text with no gaps and no empty entries. Within each
        // paragraph, the level runs must tile its range and stay between the base level and 126.
        // No run may repeat its neighbour's level, because equal neighbours belong in one run.
        for (const auto& paragraph : paragraphs) {
            ASSERT_EQ(paragraph.range.start, expected_start) << text;
            ASSERT_LT(paragraph.range.start, paragraph.range.end);
            ASSERT_EQ(paragraph.base_level, round % 2);
            std::size_t run_start = paragraph.range.start;
            for (std::size_t r = 0; r < paragraph.level_runs.size(); ++r) {
                const auto& run = paragraph.level_runs[r];
                ASSERT_EQ(run.start, run_start);
                ASSERT_LT(run.start, run.end);
                ASSERT_LE(run.level, 126);
                ASSERT_GE(run.level, paragraph.base_level);
                if (r > 0) {
                    ASSERT_NE(run.level, paragraph.level_runs[r - 1].level);
                }
                run_start = run.end;
            }
            ASSERT_EQ(run_start, paragraph.range.end);
            expected_start = paragraph.range.end;
        }
        ASSERT_EQ(expected_start, text.size());
    }
}

// Brackets nested deeper than the pairing stack leave the rest unpaired
// rather than failing.
TEST(AnalyzeParagraphBidi, DeepBracketNestingResolves) {
    std::string text = "\u05D0";
    for (int i = 0; i < 100; ++i) text += "(";
    text += "a";
    for (int i = 0; i < 100; ++i) text += ")";
    auto paragraphs = analyze_paragraph_bidi(text, TextDirection::RightToLeft);
    ASSERT_EQ(paragraphs.size(), 1u);
    // The Hebrew letter takes two bytes, so the 100 opening brackets end at byte 102 and the
    // letter a sits at 102..103. Only a rises to level 2; every bracket on both sides stays at the
    // paragraph level 1.
    const std::vector<ooxml_text::LevelRun> expected = {{0, 102, 1}, {102, 103, 2}, {103, 203, 1}};
    EXPECT_EQ(paragraphs[0].level_runs, expected);
}

}  // namespace
