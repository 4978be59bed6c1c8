/*
 * Tests read_numbering_part over whole w:numbering parts: abstract definitions with their levels,
 * numbering instances with their level overrides, and the leaf-value budget. The read helper
 * parses the part under limits with a chosen leaf-value cap and hands the same budget on to
 * read_numbering_part. The count it returns is therefore what that budget has used after both
 * steps. Checks cover level order, which definitions and instances are skipped, and the error a
 * budget that runs out gives.
 */
#include "docx_parse/numbering/numbering_part.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docx_parse/xml/limited_xml_reader.hpp"

namespace docx_parse {
namespace {

// The numbering read's result, paired with how many leaf values the budget had used by the end.
struct Read {
    std::expected<NumberingDefinitions, DocxReadError> result;
    std::uint64_t leaf_values = 0;
};

// The default cap of 1000000 is far above what these small parts need, so only LeafValueLimit
// lowers it. The tree is dereferenced right after the EXPECT, so a part that fails to parse is not
// expected here.
Read read(const std::string& children, std::uint64_t leaf_limit = 1000000) {
    ParseLimits limits;
    limits.leaf_values = leaf_limit;
    ParseBudget budget(limits);
    auto tree =
        read_part_tree("<w:numbering>" + children + "</w:numbering>", "word/numbering.xml", budget);
    EXPECT_TRUE(tree.has_value());
    auto result = read_numbering_part(tree->top_level(), budget);
    return {std::move(result), budget.used(ParseBudget::Counter::LeafValues)};
}

// The ilvl of each level, in stored order, for comparing a whole ordering at once.
std::vector<double> ilvls(const AbstractNumbering& abstract) {
    std::vector<double> out;
    for (const auto& level : abstract.levels) out.push_back(level.ilvl);
    return out;
}

// An empty top-level list is not an error: it gives definitions with no abstract numberings and no
// instances.
TEST(NumberingPart, NoRootGivesEmptyLists) {
    const ParseLimits limits;
    ParseBudget budget(limits);
    auto result = read_numbering_part({}, budget);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, NumberingDefinitions{});
}

// Levels are sorted by ilvl, and the two ilvl 1 levels keep their document order, "a" before "b".
// ilvl 12 is out of range and dropped, leaving four levels. The budget counts 6 leaf values for
// this part.
TEST(NumberingPart, LevelsAreSortedStably) {
    const Read r = read(
        R"(<w:abstractNum w:abstractNumId="4"><w:lvl w:ilvl="2"/><w:lvl w:ilvl="0"/>)"
        R"(<w:lvl w:ilvl="1"><w:lvlText w:val="a"/></w:lvl><w:lvl w:ilvl="1"><w:lvlText w:val="b"/></w:lvl>)"
        R"(<w:lvl w:ilvl="12"/></w:abstractNum>)");
    ASSERT_TRUE(r.result.has_value());
    ASSERT_EQ(r.result->abstractNums.size(), 1u);
    const AbstractNumbering& abstract = r.result->abstractNums[0];
    EXPECT_EQ(abstract.abstractNumId, 4);
    EXPECT_EQ(ilvls(abstract), (std::vector<double>{0, 1, 1, 2}));
    EXPECT_EQ(abstract.levels[1].lvlText, "a");
    EXPECT_EQ(abstract.levels[2].lvlText, "b");
    EXPECT_EQ(r.leaf_values, 6u);
}

TEST(NumberingPart, AbstractFields) {
    // "MultiLevel" in the wrong case gives no multiLevelType, while an empty numStyleLink is kept
    // as an empty string. The third w:abstractNum has no id and is skipped, leaving two
    // definitions.
    const Read r = read(
        R"(<w:abstractNum w:abstractNumId="1"><w:multiLevelType w:val="MultiLevel"/>)"
        R"(<w:numStyleLink w:val=""/><w:name w:val="List"/></w:abstractNum>)"
        R"(<w:abstractNum w:abstractNumId="2"><w:multiLevelType w:val="hybridMultilevel"/>)"
        R"(<w:styleLink w:val="S"/></w:abstractNum><w:abstractNum><w:lvl w:ilvl="0"/></w:abstractNum>)");
    ASSERT_TRUE(r.result.has_value());
    ASSERT_EQ(r.result->abstractNums.size(), 2u);
    EXPECT_EQ(r.result->abstractNums[0].multiLevelType, std::nullopt);
    EXPECT_EQ(r.result->abstractNums[0].numStyleLink, "");
    EXPECT_EQ(r.result->abstractNums[0].name, "List");
    EXPECT_EQ(r.result->abstractNums[1].multiLevelType, "hybridMultilevel");
    EXPECT_EQ(r.result->abstractNums[1].styleLink, "S");
    EXPECT_EQ(r.leaf_values, 3u);  // the skipped definition still counts, its levels are not read
}

TEST(NumberingPart, Instances) {
    // numId 2 has a w:abstractNumId without a value and is dropped, so three of the four instances
    // remain. No w:lvlOverride leaves levelOverrides absent, and a w:lvlOverride without w:ilvl
    // gives an empty list. Otherwise each override keeps its start and its inline level
    // separately.
    const Read r = read(
        R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>)"
        R"(<w:num w:numId="2"><w:abstractNumId/></w:num>)"
        R"(<w:num w:numId="3"><w:abstractNumId w:val="0"/><w:lvlOverride/></w:num>)"
        R"(<w:num w:numId="4"><w:abstractNumId w:val="0"/><w:lvlOverride w:ilvl="1">)"
        R"(<w:startOverride w:val="5"/></w:lvlOverride><w:lvlOverride w:ilvl="2"><w:lvl w:ilvl="2">)"
        R"(<w:numFmt w:val="bullet"/></w:lvl></w:lvlOverride></w:num>)"
        R"(<w:abstractNum w:abstractNumId="0"/>)");
    ASSERT_TRUE(r.result.has_value());
    const auto& nums = r.result->nums;
    ASSERT_EQ(nums.size(), 3u);
    EXPECT_EQ(r.result->abstractNums.size(), 1u);
    EXPECT_EQ(nums[0].levelOverrides, std::nullopt);
    EXPECT_EQ(nums[1].numId, 3);
    EXPECT_EQ(nums[1].levelOverrides, std::vector<LevelOverride>{});
    ASSERT_TRUE(nums[2].levelOverrides.has_value());
    ASSERT_EQ(nums[2].levelOverrides->size(), 2u);
    EXPECT_EQ((*nums[2].levelOverrides)[0].startOverride, 5);
    EXPECT_EQ((*nums[2].levelOverrides)[0].level, std::nullopt);
    ASSERT_TRUE((*nums[2].levelOverrides)[1].level.has_value());
    EXPECT_EQ((*nums[2].levelOverrides)[1].level->numFmt, "bullet");
}

TEST(NumberingPart, LeafValueLimit) {
    // One definition and one instance fit a cap of 3 leaf values. At 2 the read fails, and the
    // error names the counter and the part.
    const std::string part =
        R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"/></w:abstractNum>)"
        R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>)";
    EXPECT_TRUE(read(part, 3).result.has_value());
    const Read r = read(part, 2);
    ASSERT_FALSE(r.result.has_value());
    EXPECT_EQ(r.result.error().message(),
              "resource limit leafValues exceeded in word/numbering.xml");
}

}  // namespace
}  // namespace docx_parse
