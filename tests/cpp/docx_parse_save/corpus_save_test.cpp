// Every package of the corpus opens, saves, and opens again with the same
// body text, paragraph IDs, tables, headers, footers, notes and comments; a second save of the
// reopened package writes the same main part again.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "docx_parse/save/save_entry.hpp"
#include "docx_parse/xml/zip_container.hpp"
#include "opened_package.hpp"
#include "support/corpus.hpp"

namespace docx_parse::save {
namespace {

using testing::body_outline;
using testing::comments_outline;
using testing::entry_data;
using testing::entry_names;
using testing::header_footer_outline;
using testing::open_package;

using testing_support::corpus_files;

std::size_t list_size(const std::optional<std::vector<Note>>& notes) {
    return notes ? notes->size() : 0;
}

TEST(CorpusSave, EveryPackageSurvivesSaveAndReopen) {
    auto files = corpus_files();
    const SaveOptions options{.now = "2024-05-01T12:00:00.000Z"};
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        const std::string bytes = testing_support::file_bytes(path);
        auto opened = open_package(bytes);
        auto saved = prepare_save(opened.parsed, opened.renames, opened.seed_text, options);
        ASSERT_TRUE(saved) << saved.error().fmt();
        // Source parts keep their places; the comments companions a package
        // lacked follow them.
        std::vector<std::string> names = entry_names(*saved);
        const std::vector<std::string> source_names = entry_names(bytes);
        ASSERT_GE(names.size(), source_names.size());
        for (std::size_t i = source_names.size(); i < names.size(); ++i)
            EXPECT_TRUE(names[i].starts_with("word/comments")) << names[i];
        names.resize(source_names.size());
        EXPECT_EQ(names, source_names);

        auto reopened = open_package(*saved);
        EXPECT_EQ(body_outline(reopened.parsed), body_outline(opened.parsed));
        EXPECT_EQ(header_footer_outline(reopened.parsed), header_footer_outline(opened.parsed));
        EXPECT_EQ(comments_outline(reopened.parsed), comments_outline(opened.parsed));
        EXPECT_EQ(list_size(reopened.parsed.footnotes), list_size(opened.parsed.footnotes));
        EXPECT_EQ(list_size(reopened.parsed.endnotes), list_size(opened.parsed.endnotes));

        auto again = prepare_save(reopened.parsed, reopened.renames, reopened.seed_text, options);
        ASSERT_TRUE(again) << again.error().fmt();
        EXPECT_EQ(entry_data(*again, "word/document.xml"), entry_data(*saved, "word/document.xml"));
    }
}

}  // namespace
}  // namespace docx_parse::save
