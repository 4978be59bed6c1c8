#include "docx_raster/fonts/face_selection.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_fonts.hpp"

namespace docx_raster {
namespace {

using ooxml_text::FontId;

TEST(FontChain, FindsTheListUnderTheKeyOrNamesTheKey) {
    const FaceMap faces = {{"calibri|1|0", {3, 1}}, {"empty|0|0", {}}};
    const auto chain = font_chain(faces, "calibri|1|0");
    ASSERT_TRUE(chain);
    EXPECT_EQ(std::vector<FontId>(chain->begin(), chain->end()), (std::vector<FontId>{3, 1}));

    EXPECT_EQ(font_chain(faces, "calibri|0|0").error().message(),
              "missing font chain for `calibri|0|0`");
    EXPECT_EQ(font_chain(faces, "empty|0|0").error().message(), "font chain `empty|0|0` is empty");
    EXPECT_EQ(font_chain(FaceMap{}, "a|0|0").error().message(), "missing font chain for `a|0|0`");
}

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
        {latin + " " + math, {{0, 4, chain_[0]}, {4, 12, chain_[1]}}},
        {math + cjk + latin, {{0, 8, chain_[1]}, {8, 14, chain_[2]}, {14, 17, chain_[0]}}},
        {cjk, {{0, 6, chain_[2]}}},
        {latin + cjk + "\xf0\x9f\x80\x80", {{0, 3, chain_[0]}, {3, 13, chain_[2]}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(split_by_face(store_, chain_, c.text), c.expected);
    }
}

TEST_F(SplitByFace, AOneFaceChainPaintsEverythingInOneSegment) {
    const std::vector<FontId> one = {chain_[0]};
    EXPECT_EQ(split_by_face(store_, one, "a\u6f22b"),
              (std::vector<FaceSegment>{{0, 5, chain_[0]}}));
}

}  // namespace
}  // namespace docx_raster
