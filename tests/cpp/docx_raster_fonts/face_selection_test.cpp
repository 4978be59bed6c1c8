/*
 * Tests font_chain, which returns the list of FontIds filed under a face key in a FaceMap, in
 * order, or an error that names the key when the key is absent or its list is empty.
 */
#include "docx_raster/fonts/face_selection.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace docx_raster {
namespace {

using ooxml_text::FontId;

TEST(FontChain, FindsTheListUnderTheKeyOrNamesTheKey) {
    const FaceMap faces = {{"calibri|1|0", {3, 1}}, {"empty|0|0", {}}};
    const auto chain = font_chain(faces, "calibri|1|0");
    ASSERT_TRUE(chain);
    EXPECT_EQ(std::vector<FontId>(chain->begin(), chain->end()), (std::vector<FontId>{3, 1}));

    // Lookup is exact: the key without the bold flag does not fall back to the bold entry, and an
    // empty map gives the same message as an absent key.
    EXPECT_EQ(font_chain(faces, "calibri|0|0").error().message(),
              "missing font chain for `calibri|0|0`");
    EXPECT_EQ(font_chain(faces, "empty|0|0").error().message(), "font chain `empty|0|0` is empty");
    EXPECT_EQ(font_chain(FaceMap{}, "a|0|0").error().message(), "missing font chain for `a|0|0`");
}

}  // namespace
}  // namespace docx_raster
