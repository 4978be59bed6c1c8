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

// What an item is, for telling two seedings apart.
std::string item_text(const seed::SeedItem& item) {
    std::string out = platform::json::to_text(platform::json::Value(item.attributes));
    if (const std::string* text = item.text()) out += "'" + *text + "'";
    if (const seed::EmbeddedRecord* embed = item.embed())
        out +=
            "[" + embed->kind + "]" + platform::json::to_text(platform::json::Value(embed->record));
    return fmt::format("{} {} {}", out, item.length, item.comment_id.value_or("-"));
}

// The body handed over as records, written as JSON block by block while the
// walk looks ahead and lets go, seeds exactly as the body inside the JSON
// tree does, fonts included.
TEST(CorpusWholeDocument, BodyAsRecordsSeedsAsTheBodyInTheTree) {
    for (const auto& path : testing_support::corpus_files()) {
        const std::string bytes = testing_support::file_bytes(path);
        auto document = docx_parse::read_package(std::string_view(bytes), {}, {});
        ASSERT_TRUE(document) << path;
        seed::SeedEnvelope whole = seed_envelope_of(*document);
        ASSERT_TRUE(whole.body_blocks) << path;
        whole.body_blocks.reset();
        document->media.clear();
        whole.value = docx_parse::seed_envelope_value(*document);

        auto from_records = seed::seed_envelope(seed_envelope_of(*document), nullptr);
        auto from_tree = seed::seed_envelope(std::move(whole), nullptr);
        ASSERT_TRUE(from_records && from_tree) << path;
        EXPECT_EQ(from_records->known_fonts, from_tree->known_fonts) << path;
        const auto& a = from_records->session.stories;
        const auto& b = from_tree->session.stories;
        ASSERT_EQ(a.size(), b.size()) << path;
        for (std::size_t s = 0; s < a.size(); ++s) {
            ASSERT_EQ(a[s].name, b[s].name) << path;
            ASSERT_EQ(a[s].items.size(), b[s].items.size()) << path << " " << a[s].name;
            for (std::size_t i = 0; i < a[s].items.size(); ++i)
                ASSERT_EQ(item_text(a[s].items[i]), item_text(b[s].items[i]))
                    << path << " " << a[s].name << " item " << i;
        }
    }
}

}  // namespace
}  // namespace docx_edit
