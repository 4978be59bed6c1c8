// The line painter's small services: floating wraps, the text a field shows,
// width estimates and the split of a run into pieces of one bidi level.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "docx_layout/display_build/inline_run_utils.hpp"

namespace {

using namespace docx_layout;

// These five names count as floating. Matching is case-sensitive, so Square does not, and neither
// do topAndBottom, none, empty text or null.
TEST(InlineRunUtils, FloatingWraps) {
    const std::string floating[] = {"square", "tight", "through", "behind", "inFront"};
    for (const std::string& wrap : floating) EXPECT_TRUE(is_floating_wrap(&wrap)) << wrap;
    const std::string inline_wraps[] = {"topAndBottom", "none", "Square", ""};
    for (const std::string& wrap : inline_wraps) EXPECT_FALSE(is_floating_wrap(&wrap)) << wrap;
    EXPECT_FALSE(is_floating_wrap(nullptr));
}

// PAGE shows the page label when one is set, otherwise the page number, and NUMPAGES shows the
// page count. Other field types show their fallback, and an empty field shows nothing.
TEST(InlineRunUtils, FieldTexts) {
    FieldRunIn page;
    page.field_type = "PAGE";
    FieldRunIn pages;
    pages.field_type = "NUMPAGES";
    FieldRunIn other;
    other.field_type = "DATE";
    other.fallback = "1 May";
    const BuildContext labelled{.page_label = "iv", .page_number = 4, .page_count = 3};
    const BuildContext plain{.page_number = 12, .page_count = 3};
    EXPECT_EQ(field_display_text(page, labelled), "iv");
    EXPECT_EQ(field_display_text(page, plain), "12");
    EXPECT_EQ(field_display_text(pages, plain), "3");
    EXPECT_EQ(field_display_text(other, plain), "1 May");
    EXPECT_EQ(field_display_text(FieldRunIn{}, plain), "");
}

// The estimate is one font-size-in-px per character: 11 pt is 14.667 px, and a capitalised ß adds
// a character. Superscript scales 12 pt by 0.75 to 12 px, letter spacing adds 2, and a 50%
// horizontal scale halves the total. A negative size falls back to 10 pt, and there the spacing
// and scale given change nothing.
TEST(InlineRunUtils, WidthEstimates) {
    RunAttrsIn caps;
    caps.all_caps = true;
    // Straße in capitals has seven characters.
    EXPECT_NEAR(estimate_text_width("Stra\u00dfe", caps, 11), 7 * 14.666666666666666, 1e-9);
    RunAttrsIn styled;
    styled.font_size = 12;
    styled.superscript = true;
    styled.letter_spacing = 2.0;
    styled.horizontal_scale = 50.0;
    EXPECT_NEAR(estimate_text_width("ab", styled, 11), 0.5 * 2 * (12.0 * 0.75 * 96 / 72 + 2), 1e-9);
    RunAttrsIn odd;
    odd.font_size = -3;
    odd.letter_spacing = -5.0;
    odd.horizontal_scale = 900.0;
    EXPECT_NEAR(estimate_text_width("\U0001F600", odd, 10), 10 * 96.0 / 72, 1e-9);
}

TEST(InlineRunUtils, SplitByLevel) {
    struct Piece {
        std::string text;
        double width;
        std::uint64_t from, to;
        std::uint8_t level;
        std::optional<std::int64_t> start, end;
    };
    // Splits one run with the character counter starting at index, and flattens each piece for
    // comparison.
    const auto split = [](std::string_view text, std::vector<std::uint8_t> levels, double width,
                          double spacing, std::optional<std::int64_t> start,
                          std::optional<std::int64_t> end, std::size_t& index) {
        std::vector<LevelPiece> out;
        split_level_runs(out, text, RunAttrsIn{}, start, end, width, spacing, levels, index, 0);
        std::vector<Piece> pieces;
        for (const LevelPiece& p : out)
            pieces.push_back({std::string(p.text), p.width, p.utf16_start, p.utf16_end, p.level,
                              p.doc_start, p.doc_end});
        return pieces;
    };
    std::size_t index = 0;
    // Ten characters share 100 px, 10 each. The level-0 piece abcd is 40 wide, covers UTF-16 units
    // 0 to 4 and ends its doc range at 50 + 4 = 54. The last piece ends at the run's 70, and index
    // moves past all 10 characters.
    const auto two = split("abcdefghij", {0, 0, 0, 0, 1, 1, 1, 1, 1, 1}, 100, 0, 50, 70, index);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].text, "abcd");
    EXPECT_EQ(two[0].width, 40);
    EXPECT_EQ(two[0].to, 4u);
    EXPECT_EQ(two[0].end, 54);
    EXPECT_EQ(two[1].width, 60);
    EXPECT_EQ(two[1].level, 1);
    EXPECT_EQ(two[1].end, 70);  // the last piece ends where the run does
    EXPECT_EQ(index, 10u);

    // Word spacing goes to the spaces; the rest shares by characters.
    index = 0;
    // With no levels, one piece takes the whole 50 px, and a missing doc start stays missing.
    const auto spaced = split("a b c", {}, 50, 5, std::nullopt, 9, index);
    ASSERT_EQ(spaced.size(), 1u);
    EXPECT_EQ(spaced[0].width, 50);
    EXPECT_FALSE(spaced[0].start);
    EXPECT_EQ(spaced[0].end, 9);

    // Characters above U+FFFF count one character but two units; levels
    // past the list take the default.
    index = 1;
    // Starting at index 1, the emoji takes level 1 and UTF-16 units 0 to 2, while x, at index 2,
    // takes level 0. The doc end of x is 0 + 3 units, and index advances by two characters to 3.
    const auto astral = split("\U0001F600x", {1, 1}, 10, 0, 0, std::nullopt, index);
    ASSERT_EQ(astral.size(), 2u);
    EXPECT_EQ(astral[0].to, 2u);
    EXPECT_EQ(astral[0].level, 1);
    EXPECT_EQ(astral[1].level, 0);
    EXPECT_EQ(astral[1].end, 3);
    EXPECT_EQ(index, 3u);

    index = 4;
    // Empty text still yields one piece carrying the full width and doc range, and leaves index
    // unchanged.
    const auto empty = split("", {}, 7, 0, 3, 4, index);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].width, 7);
    EXPECT_EQ(empty[0].start, 3);
    EXPECT_EQ(index, 4u);
}

}  // namespace
