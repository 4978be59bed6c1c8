// A story rebuilt for paragraph IDs goes through its JSON form and back: for
// every corpus package, a rebuild of every story whose assignment matches no
// paragraph saves the same bytes as a save without one, so the round trip
// loses nothing the save writes (section ranges, drawings, kept markup).

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "docx_parse/save/package_save.hpp"
#include "docx_parse/save/save_entry.hpp"
#include "opened_package.hpp"
#include "support/corpus.hpp"

namespace docx_parse::save {
namespace {

using testing::entry_data;
using testing::entry_names;

TEST(StoredStoryRebuild, UnmatchedAssignmentsSaveEveryCorpusPackageUnchanged) {
    constexpr std::uint32_t NO_PARAGRAPH = 0xFFFFFFF0;
    for (const auto& path : testing_support::corpus_files()) {
        SCOPED_TRACE(path.filename().string());
        const std::string bytes = testing_support::file_bytes(path);
        auto opened = testing::open_package(bytes, {.record_source_ordinals = true});
        auto save_with = [&](std::optional<std::vector<StoryParagraphIdAssignment>> stories) {
            SaveInput input = build_save_input(opened.parsed, opened.renames, opened.seed_text,
                                               {.now = "2024-05-01T12:00:00.000Z"});
            if (stories) input.paragraph_id_assignments = ParagraphIdAssignments{*stories, {}};
            return save_package(std::move(input), opened.parsed.packageEntries);
        };
        std::vector<StoryParagraphIdAssignment> every_story;
        for (const PackageEntry& entry : opened.parsed.packageEntries)
            if (entry.name.starts_with("word/") && entry.name.ends_with(".xml"))
                every_story.push_back({entry.name, "00000ABC", NO_PARAGRAPH});

        const auto plain = save_with(std::nullopt);
        const auto rebuilt = save_with(every_story);
        ASSERT_TRUE(plain) << plain.error().message();
        ASSERT_TRUE(rebuilt) << rebuilt.error().message();
        const auto names = entry_names(*plain);
        ASSERT_EQ(entry_names(*rebuilt), names);
        for (const std::string& name : names)
            EXPECT_EQ(entry_data(*rebuilt, name), entry_data(*plain, name)) << name;
    }
}

// A rebuilt drawing keeps its markup only while the rebuild leaves its
// record as it was: an ID given to a paragraph inside a text box reaches
// the saved text box (written from the model), and an ID given to the
// paragraph around it keeps the box's markup as read.
TEST(StoredStoryRebuild, TextBoxParagraphIdsReachTheSavedBox) {
    std::optional<std::filesystem::path> text_box;
    for (const auto& path : testing_support::corpus_files())
        if (path.filename().string().ends_with("text-box.docx")) text_box = path;
    ASSERT_TRUE(text_box);
    const std::string bytes = testing_support::file_bytes(*text_box);
    auto opened = testing::open_package(bytes, {.record_source_ordinals = true});
    auto document_with = [&](std::uint32_t ordinal) {
        SaveInput input = build_save_input(opened.parsed, opened.renames, opened.seed_text,
                                           {.now = "2024-05-01T12:00:00.000Z"});
        input.paragraph_id_assignments = ParagraphIdAssignments{
            std::vector<StoryParagraphIdAssignment>{{"word/document.xml", "0000ABCD", ordinal}},
            {}};
        auto saved = save_package(std::move(input), opened.parsed.packageEntries);
        EXPECT_TRUE(saved) << saved.error().message();
        return saved ? entry_data(*saved, "word/document.xml") : std::string();
    };
    auto box_of = [](const std::string& text) {
        const auto start = text.find("<wps:txbx>");
        const auto end = text.find("</wps:txbx>");
        return start == std::string::npos || end == std::string::npos
                   ? std::string()
                   : text.substr(start, end - start);
    };
    const std::string plain = document_with(0xFFFFFFF0);
    const std::string anchor = document_with(0);
    const std::string inside = document_with(1);
    const std::string id = "w14:paraId=\"0000ABCD\"";
    ASSERT_FALSE(box_of(plain).empty()) << plain;
    EXPECT_NE(anchor.find(id), std::string::npos) << anchor;
    EXPECT_EQ(box_of(anchor), box_of(plain));
    EXPECT_NE(box_of(inside).find(id), std::string::npos) << inside;
}
}  // namespace
}  // namespace docx_parse::save
