/*
 * Checks how build_body_sections splits body blocks into section properties. A paragraph carrying
 * sectionProperties closes a section. The final properties, or the defaults when they are absent,
 * cover the blocks after the last break and an empty body. Sections are told apart by page width
 * through the helpers below.
 */
#include "docx_parse/package_parts/body_sections.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/section/section_properties.hpp"

namespace docx_parse {
namespace {

SectionProperties page(double width) {
    SectionProperties props;
    props.pageWidth = width;
    return props;
}

BlockContent plain() {
    return make_block(Paragraph{});
}

BlockContent closing(double width) {
    Paragraph paragraph;
    paragraph.sectionProperties = page(width);
    return make_block(std::move(paragraph));
}

// A missing width shows as -1, so an unset width is visible in the expected lists.
std::vector<double> widths(const std::vector<SectionProperties>& sections) {
    std::vector<double> out;
    for (const auto& section : sections) out.push_back(section.pageWidth.value_or(-1));
    return out;
}

TEST(BodySections, WhichSectionsExist) {
    struct Case {
        const char* name;
        std::vector<BlockContent> blocks;
        std::optional<SectionProperties> final_properties;
        std::vector<double> expected;
    };
    // With no break and no final properties, the single section takes the default width 12240.
    // When the last block closes a section, the final properties add no extra section: {plain,
    // closing(100)} yields only 100.
    const Case cases[] = {
        {"no break, no body sectPr", {plain()}, std::nullopt, {12240}},
        {"empty body", {}, page(900), {900}},
        {"last block closes", {plain(), closing(100)}, page(900), {100}},
        {"blocks after the break", {closing(100), plain()}, page(900), {100, 900}},
        {"two breaks then default",
         {closing(100), closing(200), plain()},
         std::nullopt,
         {100, 200, 12240}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(widths(build_body_sections(c.blocks, c.final_properties)), c.expected) << c.name;
}

TEST(BodySections, DefaultSectionIsTheDefault) {
    const auto sections = build_body_sections({}, std::nullopt);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0], default_section_properties());
}

// The second section comes from SectionProperties{} with no header references, yet it ends up with
// the first section's reference.
TEST(BodySections, ReferencesCarryForward) {
    Paragraph first;
    first.sectionProperties = SectionProperties{};
    first.sectionProperties->headerReferences = std::vector<StoryReference>{{"first", "rId7"}};
    const std::vector<BlockContent> blocks = {make_block(std::move(first)), plain()};
    const auto sections = build_body_sections(blocks, SectionProperties{});
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[1].headerReferences, (std::vector<StoryReference>{{"first", "rId7"}}));
}

}  // namespace
}  // namespace docx_parse
