// The records of every real package, written to the value tree, read back
// equal to those parsed, and their text form parses to the same tree.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docx_parse/model_json/model_nesting.hpp"
#include "docx_parse/model_json/numbering_json.hpp"
#include "docx_parse/model_json/section_json.hpp"
#include "docx_parse/model_json/styles_json.hpp"
#include "docx_parse/model_json/theme_json.hpp"
#include "docx_parse/package/document_walk.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "support/corpus.hpp"

namespace docx_parse {
namespace {

namespace json = platform::json;

// Records whose maps keep a stored order read back from the tree in byte
// order; for them the tree written again is compared instead.
enum class Compare { Records, Trees };

// Writes the record to a value tree and reads it back under the nesting limit that the default
// parse limits give. It then compares either the records or the tree written again. Last, it
// parses the record's text form into a tree and checks that it equals the tree written directly,
// so the text writer and the tree writer must agree.
template <class T>
void expect_round_trip(const T& record, const json::Codec<T>& codec, const std::string& what,
                       Compare compare = Compare::Records) {
    // This is the same nesting limit used for reading from the tree and for parsing the text, so
    // both paths run under one budget.
    const std::size_t limit = model_json_nesting_limit(ParseLimits{});
    const json::Value tree = json::to_value(record, codec);
    auto back = json::read_value(tree, codec, limit);
    // ASSERT returns from this helper only. The caller goes on to its next record.
    ASSERT_TRUE(back) << what << ": " << back.error().message();
    if (compare == Compare::Records) {
        EXPECT_TRUE(*back == record) << what;
    } else {
        // The tree that is read back and written again must equal the first tree, even though the
        // records themselves are not compared.
        EXPECT_EQ(json::to_value(*back, codec), tree) << what;
    }
    // The text is parsed as a plain value tree, not through the codec, so this checks the text
    // writer against the tree writer.
    auto parsed = json::parse_value(json::to_text(record, codec), limit);
    ASSERT_TRUE(parsed) << what << ": " << parsed.error().message();
    EXPECT_EQ(*parsed, tree) << what;
}

TEST(CorpusRoundTrip, NumberingSectionsListMarkersStylesAndThemes) {
    for (const auto& path : testing_support::corpus_files()) {
        SCOPED_TRACE(path.filename().string());
        const std::string bytes = testing_support::file_bytes(path);
        auto parsed = read_package(std::string_view(bytes), ReadOptions{}, ParseLimits{});
        ASSERT_TRUE(parsed) << parsed.error().message();

        // The numbering definitions are checked whole, and then each abstract numbering and each
        // instance is checked on its own codec.
        expect_round_trip(parsed->numbering, NUMBERING_DEFINITIONS, "numbering");
        for (const AbstractNumbering& abstract : parsed->numbering.abstractNums)
            expect_round_trip(abstract, ABSTRACT_NUMBERING, "abstract numbering");
        for (const NumberingInstance& instance : parsed->numbering.nums)
            expect_round_trip(instance, NUMBERING_INSTANCE, "numbering instance");

        // The section list is optional, and only each section's properties are round-tripped. The
        // final section properties are optional too, and are checked separately.
        if (parsed->document.sections)
            for (const Section& section : *parsed->document.sections)
                expect_round_trip(section.properties, SECTION_PROPERTIES, "section");
        if (parsed->document.finalSectionProperties)
            expect_round_trip(*parsed->document.finalSectionProperties, SECTION_PROPERTIES,
                              "final section");

        // Only paragraphs under the document body are collected. List markers are checked on those
        // that carry a listRendering.
        std::vector<const Paragraph*> paragraphs;
        collect_paragraphs(parsed->document.content, paragraphs);
        for (const Paragraph* paragraph : paragraphs)
            if (paragraph->listRendering)
                expect_round_trip(*paragraph->listRendering, LIST_RENDERING, "list marker");

        expect_round_trip(parsed->styles, STYLE_SHEET, "styles");
        // The theme is the one record here that is compared by its rewritten tree instead of by
        // record equality.
        expect_round_trip(parsed->theme, THEME, "theme", Compare::Trees);
    }
}

}  // namespace
}  // namespace docx_parse
