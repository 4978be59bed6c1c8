// Every corpus file builds its whole-document editing document from the
// parsed document, with its source index; once the story records have
// their full JSON form, the body story also holds one paragraph mark per
// top-level body paragraph, plus the closing one.

#include <gtest/gtest.h>

#include <string>

#include "docx_edit/editing_doc/whole_document.hpp"
#include "docx_edit/source/source_index.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "docx_parse/package/story_codecs.hpp"
#include "support/corpus.hpp"

namespace docx_edit {
namespace {

std::size_t top_level_paragraphs(const docx_parse::ParsedDocument& document) {
    std::size_t count = 0;
    for (const docx_parse::BlockContent& block : document.document.content)
        if (std::holds_alternative<docx_parse::Shared<docx_parse::Paragraph>>(block.value)) ++count;
    return count;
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
        const std::size_t paragraphs = top_level_paragraphs(*document);
        const source::SourceIndex index = source::SourceIndex::build(document->packageEntries);

        auto seeded = seed::seed_envelope(seed_envelope_of(*document), nullptr);
        ASSERT_TRUE(seeded) << path << ": " << seeded.error();
        ASSERT_FALSE(seeded->session.stories.empty()) << path;
        EXPECT_EQ(seeded->session.stories[0].name, "body") << path;
        if (docx_parse::story_codecs_complete()) {
            EXPECT_EQ(marks_in(seeded->session.stories[0]), paragraphs + 1) << path;
        }

        WholeDocumentSources sources;
        sources.source_index = &index;
        auto built = EditingDoc::from_model(std::move(*document), sources);
        ASSERT_TRUE(built) << path << ": " << built.error();
        EXPECT_TRUE((*built)->source_snapshot()) << path;
    }
}

}  // namespace
}  // namespace docx_edit
