// Every package of the corpus opens, saves, and opens again with the same
// body text (field results included), paragraph IDs, tables, headers,
// footers, notes and comments; every relationship a story part names is
// its own part's, and a second save of the reopened package writes the
// same main, header and footer parts again.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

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

bool is_story_part(std::string_view name) {
    return name == "word/document.xml" || (name.starts_with("word/") && name.ends_with(".xml") &&
                                           (name.find("header") != std::string_view::npos ||
                                            name.find("footer") != std::string_view::npos));
}

// The value of every attribute in the "r" namespace of a part's text.
std::vector<std::string> relationship_references(std::string_view text) {
    std::vector<std::string> ids;
    for (std::size_t at = text.find(" r:"); at != std::string_view::npos;
         at = text.find(" r:", at + 1)) {
        const std::size_t equals = text.find("=\"", at);
        if (equals == std::string_view::npos) break;
        const std::string_view name = text.substr(at + 3, equals - at - 3);
        if (name.find_first_of(" <>/\"") != std::string_view::npos) continue;
        const std::size_t end = text.find('"', equals + 2);
        ids.emplace_back(text.substr(equals + 2, end - equals - 2));
    }
    return ids;
}

// Every relationships part has unique IDs, and every relationship a story
// part names is one of its own part's.
void expect_relationships_resolve(std::string_view archive) {
    for (const std::string& name : entry_names(archive)) {
        if (!is_story_part(name)) continue;
        const std::size_t slash = name.rfind('/');
        const std::string rels_name =
            name.substr(0, slash) + "/_rels/" + name.substr(slash + 1) + ".rels";
        std::set<std::string> ids;
        const std::vector<std::string> names = entry_names(archive);
        if (std::find(names.begin(), names.end(), rels_name) != names.end()) {
            const std::string rels = entry_data(archive, rels_name);
            for (std::size_t at = rels.find(" Id=\""); at != std::string::npos;
                 at = rels.find(" Id=\"", at + 1)) {
                const std::size_t end = rels.find('"', at + 5);
                EXPECT_TRUE(ids.insert(rels.substr(at + 5, end - at - 5)).second)
                    << rels_name << " repeats " << rels.substr(at + 5, end - at - 5);
            }
        }
        for (const std::string& id : relationship_references(entry_data(archive, name)))
            EXPECT_TRUE(ids.contains(id))
                << name << " names " << id << " missing from " << rels_name;
    }
}

TEST(CorpusSave, EveryPackageSurvivesSaveAndReopen) {
    auto files = corpus_files();
    const SaveOptions options{.now = "2024-05-01T12:00:00.000Z"};
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        const std::string bytes = testing_support::file_bytes(path);
        auto opened = open_package(bytes);
        auto saved = prepare_save(opened.parsed, opened.renames, opened.seed_text, options);
        ASSERT_TRUE(saved) << saved.error().message();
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

        expect_relationships_resolve(*saved);
        // The archive does not depend on how many threads compress it.
        for (unsigned threads : {1u, 8u}) {
            SaveOptions pooled = options;
            pooled.compression_threads = threads;
            auto bytes = prepare_save(opened.parsed, opened.renames, opened.seed_text, pooled);
            ASSERT_TRUE(bytes);
            EXPECT_EQ(*bytes, *saved) << threads << " threads";
        }

        auto again = prepare_save(reopened.parsed, reopened.renames, reopened.seed_text, options);
        ASSERT_TRUE(again) << again.error().message();
        EXPECT_EQ(entry_names(*again), entry_names(*saved));
        for (const std::string& name : entry_names(*saved))
            if (is_story_part(name)) {
                EXPECT_EQ(entry_data(*again, name), entry_data(*saved, name)) << name;
            }
    }
}

}  // namespace
}  // namespace docx_parse::save
