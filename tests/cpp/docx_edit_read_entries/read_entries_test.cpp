// The read entries' option checks and the structured-export entry.

#include <gtest/gtest.h>

#include "docx_edit/read_entries/read_options.hpp"
#include "docx_edit/read_entries/structured_read.hpp"
#include "platform/json/text_reader.hpp"

using namespace docx_edit;

namespace {

using Stories = std::optional<std::vector<StoryCategory>>;
constexpr auto Body = StoryCategory::Body;
constexpr auto Footers = StoryCategory::Footers;

std::string refusal_text(const ReadRefusal& refusal) {
    return refusal.message();
}

// Wraps a JSON text as the package member of a seed envelope. The parse result is dereferenced, so
// the text has to be valid JSON.
seed::SeedEnvelope envelope(const std::string& package) {
    const std::string text = R"({"package":)" + package + "}";
    seed::SeedEnvelope out;
    out.value = *platform::json::parse_value(text);
    return out;
}

// Two body paragraphs, A and B, each with one text run, so a block limit of 1 cuts off the second.
const char* const TWO_PARAGRAPHS = R"({"document":{"content":[
    {"type":"paragraph","paraId":"A","content":[{"type":"run","content":[{"type":"text","text":"Hello"}]}]},
    {"type":"paragraph","paraId":"B","content":[{"type":"run","content":[{"type":"text","text":"World"}]}]}]}})";

}  // namespace

// Checks run in a fixed order and only the first failure is reported: an empty stories list is
// refused even though maxBlocks 0 is also out of range. maxBlocks runs from 1 to 1000000 and
// maxBytes from 1024 to 67108864. A value below its range is invalid-options and one above is
// limit-exceeded, and no refusal carries a target. Accepted options default stories to Body, turn
// formatting on and keep the given view.
TEST(ReadOptions, ExportChecksInOrder) {
    struct Case {
        Stories stories;
        std::optional<std::uint32_t> max_blocks;
        std::optional<std::uint32_t> max_bytes;
        const char* refusal;  // nullptr: accepted
    };
    const Case cases[] = {
        {std::vector<StoryCategory>{}, 0, 10,
         "invalid-options: stories must name at least one category"},
        {std::nullopt, 0, 10, "invalid-options: maxBlocks must be at least 1"},
        {std::nullopt, 1000001, std::nullopt, "limit-exceeded: maxBlocks may be at most 1000000"},
        {std::nullopt, 1, 1023, "invalid-options: maxBytes must be at least 1024"},
        {std::nullopt, 1000000, 67108865, "limit-exceeded: maxBytes may be at most 67108864"},
        {std::nullopt, 1, 1024, nullptr},
        {std::nullopt, std::nullopt, 67108864, nullptr},
    };
    for (const Case& c : cases) {
        const auto checked = check_export_options(
            {c.stories, RevisionView::Markup, std::nullopt, c.max_blocks, c.max_bytes});
        if (c.refusal) {
            ASSERT_FALSE(checked) << c.refusal;
            EXPECT_EQ(refusal_text(checked.error()), c.refusal);
            EXPECT_EQ(checked.error().target, std::nullopt);
        } else {
            ASSERT_TRUE(checked) << refusal_text(checked.error());
            EXPECT_EQ(checked->stories, std::vector<StoryCategory>{Body});
            EXPECT_TRUE(checked->include_formatting);
            EXPECT_EQ(checked->revision_view, RevisionView::Markup);
        }
    }
    // With only stories given, Footers, Body, Footers settles to Body, Footers, and the limits
    // default to 10000 blocks and 8388608 bytes.
    const auto settled = check_export_options({std::vector{Footers, Body, Footers}});
    ASSERT_TRUE(settled);
    EXPECT_EQ(settled->stories, (std::vector{Body, Footers}));
    EXPECT_EQ(settled->max_blocks, 10000u);
    EXPECT_EQ(settled->max_bytes, 8388608u);
}

// By default control reads cover six story categories and allow 10000 controls. maxControls has
// the same 1 to 1000000 bounds as maxBlocks, and maxBytes the same floor of 1024. "Body" with a
// capital letter does not parse as a category, and "Accepted" does not parse as a revision view.
TEST(ReadOptions, ControlReadChecks) {
    const auto defaults = check_control_read_options({});
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->stories.size(), 6u);
    EXPECT_EQ(defaults->max_controls, 10000u);
    struct Case {
        std::optional<std::uint32_t> max_controls;
        std::optional<std::uint32_t> max_bytes;
        const char* refusal;
    };
    const Case cases[] = {
        {0, std::nullopt, "invalid-options: maxControls must be at least 1"},
        {1000001, std::nullopt, "limit-exceeded: maxControls may be at most 1000000"},
        {1000000, 1000, "invalid-options: maxBytes must be at least 1024"},
    };
    for (const Case& c : cases) {
        const auto checked =
            check_control_read_options({std::nullopt, c.max_controls, c.max_bytes});
        ASSERT_FALSE(checked);
        EXPECT_EQ(refusal_text(checked.error()), c.refusal);
    }
    EXPECT_EQ(parse_story_category("footnotes"), StoryCategory::Footnotes);
    EXPECT_EQ(parse_story_category("Body"), std::nullopt);
    EXPECT_EQ(parse_revision_view("Accepted"), std::nullopt);
}

// Options are checked before the envelope is read, so max_blocks 0 is refused as ReadRefused even
// though the package [1] could not be seeded. An empty envelope fails as an Editing error. The
// two-paragraph document exports both blocks from word/document.xml untruncated. With max_blocks 1
// only one block is kept, truncated is set and the last diagnostic is Truncated.
TEST(StructuredRead, RefusesBeforeSeedingAndWalksTwiceWhenTruncated) {
    // A refused option never reads the model: this one could not be seeded.
    auto refused = read_structured_export(envelope(R"([1])"), {}, ExportOptions{.max_blocks = 0});
    ASSERT_FALSE(refused);
    ASSERT_NE(refused.error().get_if<EngineError::ReadRefused>(), nullptr);

    auto broken = read_structured_export(seed::SeedEnvelope{}, {}, ExportOptions{});
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.error().get_if<EngineError::Editing>(), nullptr);

    auto whole = read_structured_export(envelope(TWO_PARAGRAPHS), {}, ExportOptions{});
    ASSERT_TRUE(whole);
    EXPECT_FALSE(whole->truncated);
    EXPECT_EQ(whole->stories.at(0).blocks.size(), 2u);
    EXPECT_EQ(whole->stories.at(0).part, "word/document.xml");

    auto cut = read_structured_export(envelope(TWO_PARAGRAPHS), {}, ExportOptions{.max_blocks = 1});
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->truncated);
    EXPECT_EQ(cut->stories.at(0).blocks.size(), 1u);
    EXPECT_EQ(cut->diagnostics.back().code, DiagnosticCode::Truncated);
}
