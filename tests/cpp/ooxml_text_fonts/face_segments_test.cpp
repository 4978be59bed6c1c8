// A text cut along a fallback chain: each character to the first face that
// covers it, with byte and UTF-16 offsets of every stretch.

#include "ooxml_text/fonts/face_segments.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_fonts.hpp"

namespace ooxml_text {
namespace {

class SplitByFace : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto bold = testing_support::font_file(testing_support::DEJAVU_SANS_BOLD);
        const auto regular = testing_support::font_file(testing_support::DEJAVU_SANS);
        // Both have Latin; only the regular face has the mathematical
        // sans-serif capitals (U+1D5A0 on); neither has CJK.
        chain_ = {*store_.register_face(bold), *store_.register_face(regular),
                  *store_.register_face(bold)};
    }

    ooxml_text::FontStore store_;
    std::vector<FontId> chain_;
};

TEST_F(SplitByFace, CharactersGoToTheFirstFaceThatCoversThem) {
    const std::string latin = "abc";
    const std::string math = "\U0001D5A0\U0001D5A1";  // four bytes a letter
    const std::string cjk = "\u6f22\u5b57";           // three bytes a letter
    struct Case {
        std::string text;
        std::vector<FaceSegment> expected;
    };
    const Case cases[] = {
        {"", {}},
        {latin + " " + math, {{0, 4, chain_[0], 0, 4}, {4, 12, chain_[1], 4, 8}}},
        {math + cjk + latin,
         {{0, 8, chain_[1], 0, 4}, {8, 14, chain_[2], 4, 6}, {14, 17, chain_[0], 6, 9}}},
        {cjk, {{0, 6, chain_[2], 0, 2}}},
        {latin + cjk + "\xf0\x9f\x80\x80", {{0, 3, chain_[0], 0, 3}, {3, 13, chain_[2], 3, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(split_by_face(store_, chain_, c.text), c.expected);
    }
}

TEST_F(SplitByFace, AOneFaceChainPaintsEverythingInOneSegment) {
    const std::vector<FontId> one = {chain_[0]};
    EXPECT_EQ(split_by_face(store_, one, "a\u6f22b"),
              (std::vector<FaceSegment>{{0, 5, chain_[0], 0, 3}}));
}

}  // namespace
}  // namespace ooxml_text
