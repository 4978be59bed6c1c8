// Every corpus file builds its whole-document editing document from the
// parsed document, with its source index; the body story holds one
// paragraph mark per top-level body paragraph, plus the closing one when
// the body is empty or ends with a table or control, and every table,
// control and note has its story.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "docx_edit/editing_doc/whole_document.hpp"
#include "docx_edit/source/source_index.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "docx_parse/package/parsed_document_json.hpp"
#include "seed_comparison.hpp"
#include "support/corpus.hpp"

namespace docx_edit {
namespace {

template <class T>
std::size_t top_level(const docx_parse::ParsedDocument& document) {
    std::size_t count = 0;
    for (const docx_parse::BlockContent& block : document.document.content)
        if (std::holds_alternative<docx_parse::Shared<T>>(block.value)) ++count;
    return count;
}

// An empty body, or one whose last block other than raw markup is a table
// or a control, is closed by one mark more than its paragraphs.
bool closed_by_extra_mark(const docx_parse::ParsedDocument& document) {
    const auto& blocks = document.document.content;
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
        if (!std::holds_alternative<docx_parse::Shared<docx_parse::RawInlineXml>>(block->value))
            return !std::holds_alternative<docx_parse::Shared<docx_parse::Paragraph>>(block->value);
    return true;
}

// The stories the model's top-level tables and controls and its notes
// must have: each table's first cell, each control, each note.
std::vector<std::string> expected_stories(const docx_parse::ParsedDocument& document) {
    std::vector<std::string> names;
    for (std::size_t k = 0; k < top_level<docx_parse::Table>(document); ++k)
        names.push_back(fmt::format("body:t{}:r0c0", k));
    for (std::size_t k = 0; k < top_level<docx_parse::BlockSdt>(document); ++k)
        names.push_back(fmt::format("body:sdt{}", k));
    for (const auto& [notes, prefix] :
         {std::pair{&document.footnotes, "fn"}, std::pair{&document.endnotes, "en"}})
        if (*notes)
            for (const docx_parse::Note& note : **notes)
                names.push_back(fmt::format("{}:{}", prefix, static_cast<long long>(note.id)));
    return names;
}

std::size_t marks_in(const seed::SeedStory& story) {
    std::size_t marks = 0;
    for (const seed::SeedItem& item : story.items)
        if (item.embed() && item.embed()->kind == "pilcrow") ++marks;
    return marks;
}

TEST(CorpusWholeDocument, EveryFileSeedsAndBuilds) {
    for (const auto& path : testing_support::corpus_files()) {
        const std::string bytes = testing_support::file_bytes(path);
        auto document = docx_parse::read_package(std::string_view(bytes), {}, {});
        ASSERT_TRUE(document) << path << ": " << document.error().message();
        const std::size_t marks =
            top_level<docx_parse::Paragraph>(*document) + (closed_by_extra_mark(*document) ? 1 : 0);
        const std::vector<std::string> stories = expected_stories(*document);
        const source::SourceIndex index = source::SourceIndex::build(document->packageEntries);

        auto seeded = seed::seed_envelope(seed_envelope_of(*document), nullptr);
        ASSERT_TRUE(seeded) << path << ": " << seeded.error();
        ASSERT_FALSE(seeded->session.stories.empty()) << path;
        EXPECT_EQ(seeded->session.stories[0].name, "body") << path;
        EXPECT_EQ(marks_in(seeded->session.stories[0]), marks) << path;
        std::set<std::string> seeded_names;
        for (const seed::SeedStory& story : seeded->session.stories)
            seeded_names.insert(story.name);
        for (const std::string& name : stories)
            EXPECT_TRUE(seeded_names.contains(name)) << path << ": " << name;

        WholeDocumentSources sources;
        sources.source_index = &index;
        auto built = EditingDoc::from_model(std::move(*document), sources);
        ASSERT_TRUE(built) << path << ": " << built.error();
        EXPECT_TRUE((*built)->source_snapshot()) << path;
    }
}

// The body handed over as records, written as JSON block by block while the
// walk looks ahead and lets go (paragraphs of runs of text read from their
// records), seeds exactly as the body inside the JSON tree does.
TEST(CorpusWholeDocument, BodyAsRecordsSeedsAsTheBodyInTheTree) {
    for (const auto& path : testing_support::corpus_files()) {
        const std::string bytes = testing_support::file_bytes(path);
        auto document = docx_parse::read_package(std::string_view(bytes), {}, {});
        ASSERT_TRUE(document) << path;
        seed_test::expect_same_seeding(*document, path.string());
    }
}

}  // namespace
}  // namespace docx_edit
