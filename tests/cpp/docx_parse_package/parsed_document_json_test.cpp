// The whole parsed document as the seed envelope: top-level keys in both
// orders, sections as block ranges, keyed collections as pairs, and the
// value tree and the text carrying the same data for every corpus file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docx_parse/package/package_reader.hpp"
#include "docx_parse/package/parsed_document_json.hpp"
#include "platform/json/text_reader.hpp"
#include "platform/json/text_writer.hpp"
#include "support/corpus.hpp"
#include "support/zip_fixture.hpp"

namespace docx_parse {
namespace {

namespace json = platform::json;

// Member names, in the order the tree object stores them.
std::vector<std::string> keys_of(const json::Value& object) {
    std::vector<std::string> keys;
    for (const auto& member : object.as_object()) keys.emplace_back(member.key);
    return keys;
}

// Member names of the parsed text, in the order they appear in the text.
std::vector<std::string> content_keys_of(const json::Content& object) {
    std::vector<std::string> keys;
    for (const auto& member : object.as_map()) keys.emplace_back(member.key);
    return keys;
}

// Serialises the document through the text writer and moves the finished string out.
std::string document_text(const ParsedDocument& document) {
    json::TextWriter writer;
    write_parsed_document_json(document, writer);
    return std::move(writer).take();
}

// The tree lists keys sorted by byte order, while the text keeps the declared field order.
TEST(ParsedDocumentJson, TopLevelKeysComeInByteOrderInTheTreeAndDeclaredOrderInText) {
    // Each optional collection is filled in so that every key appears in both forms.
    ParsedDocument document;
    document.headerEntries.emplace();
    document.footerEntries.emplace();
    document.footnotes.emplace();
    document.endnotes.emplace();
    document.footnoteSeparators.emplace();
    document.endnoteSeparators.emplace();
    const json::Value tree = parsed_document_to_value(document);
    EXPECT_EQ(keys_of(tree),
              (std::vector<std::string>{"chartEntries", "document", "endnoteSeparators", "endnotes",
                                        "fontTable", "footerEntries", "footnoteSeparators",
                                        "footnotes", "headerEntries", "mediaEntries", "numbering",
                                        "relationshipEntries", "settings", "styles", "theme"}));
    // Parsing into Content keeps the text's key order, which is what the next check compares.
    auto text = json::parse_content(document_text(document));
    ASSERT_TRUE(text) << text.error().message();
    EXPECT_EQ(content_keys_of(*text),
              (std::vector<std::string>{"document", "styles", "theme", "numbering", "settings",
                                        "fontTable", "headerEntries", "footerEntries", "footnotes",
                                        "endnotes", "footnoteSeparators", "endnoteSeparators",
                                        "relationshipEntries", "mediaEntries", "chartEntries"}));

    // Collections not held are left out; held and empty ones are [].
    const ParsedDocument bare;
    const json::Value bare_tree = parsed_document_to_value(bare);
    EXPECT_EQ(bare_tree.find("headerEntries"), nullptr);
    EXPECT_EQ(bare_tree.find("footnotes"), nullptr);
    for (const char* key : {"relationshipEntries", "mediaEntries", "chartEntries"}) {
        ASSERT_NE(bare_tree.find(key), nullptr) << key;
        EXPECT_TRUE(bare_tree.find(key)->as_array().empty()) << key;
    }
    // Those three lists come last and close the text object.
    EXPECT_NE(document_text(bare).find(
                  R"("relationshipEntries":[],"mediaEntries":[],"chartEntries":[]})"),
              std::string::npos);
    // A bare body holds only its content.
    EXPECT_EQ(bare_tree.find("document")->as_object().size(), 1u);
}

// A section whose start equals its end, 4 and 4 here, covers no blocks. Default properties are
// written as {}.
TEST(ParsedDocumentJson, SectionsAreBlockRangesWithIntegerBounds) {
    ParsedDocument document;
    Section empty;
    empty.contentStart = 4;
    empty.contentEnd = 4;
    document.document.sections = std::vector<Section>{empty};
    // An emplaced empty comment list is written as [], not left out.
    document.document.comments.emplace();
    const std::string text = document_text(document);
    EXPECT_NE(text.find(R"("sections":[{"properties":{},"contentStart":4,"contentEnd":4}])"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("comments":[])"), std::string::npos) << text;
    const json::Value tree = parsed_document_to_value(document);
    const json::Value& section = tree.find("document")->find("sections")->as_array()[0];
    // Section bounds are stored as unsigned integers, not doubles, yet still read back as 4
    // through to_double.
    EXPECT_EQ(section.find("contentStart")->kind(), json::Kind::Unsigned);
    EXPECT_EQ(section.find("contentEnd")->to_double(), 4);
}

// A media part under lowercase "word/" gets a second key without that prefix, placed right after
// the first. "Word/Media/x.png" is kept under its own spelling only.
TEST(ParsedDocumentJson, MediaPartsArePairedUnderTheirPathAndTheirPathWithoutWord) {
    const std::string bytes =
        tdx_test::make_docx({{"word/document.xml", tdx_test::document_xml("<w:p/>")},
                             {"word/media/image1.png", "PNG"},
                             {"Word/Media/x.png", "X"}});
    // The braces pass default read options and limits.
    auto document = read_package(std::string_view(bytes), {}, {});
    ASSERT_TRUE(document) << document.error().message();
    const json::Value tree = parsed_document_to_value(*document);
    std::vector<std::string> keys;
    for (const json::Value& pair : tree.find("mediaEntries")->as_array())
        keys.emplace_back(pair.as_array()[0].as_string());
    EXPECT_EQ(keys, (std::vector<std::string>{"word/media/image1.png", "media/image1.png",
                                              "Word/Media/x.png"}));
    const json::Value& first = tree.find("mediaEntries")->as_array()[0].as_array()[1];
    // The media value holds the base64 of the part's bytes. The data URL prefixes it with the type
    // taken from the ".png" extension.
    EXPECT_EQ(first.find("base64")->as_string(), "UE5H");
    EXPECT_EQ(first.find("dataUrl")->as_string(), "data:image/png;base64,UE5H");
}

TEST(ParsedDocumentJson, EnvelopeHoldsTheListsTheDocumentHolds) {
    ParsedDocument document;
    document.warnings = std::vector<std::string>{"w"};
    // The envelope holds the package, plus warnings because this document has a warnings list.
    const json::Value tree = seed_envelope_value(document);
    EXPECT_EQ(keys_of(tree), (std::vector<std::string>{"package", "warnings"}));
    const std::string text = seed_envelope_text(document);
    EXPECT_TRUE(text.starts_with(R"({"package":{"document":)")) << text;
    EXPECT_TRUE(text.ends_with(R"(,"warnings":["w"]})")) << text;
}

// The seed matches each text object with its tree twin: both forms must
// hold the same data with the same number kinds.
TEST(ParsedDocumentJson, TextAndTreeAreTwinsForEveryCorpusFile) {
    for (const auto& path : testing_support::corpus_files()) {
        const std::string bytes = testing_support::file_bytes(path);
        auto document = read_package(std::string_view(bytes), {}, {});
        ASSERT_TRUE(document) << path << ": " << document.error().message();
        auto parsed = json::parse_value(seed_envelope_text(*document), 4096);
        ASSERT_TRUE(parsed) << path << ": " << parsed.error().message();
        EXPECT_TRUE(*parsed == seed_envelope_value(*document)) << path;
    }
}

}  // namespace
}  // namespace docx_parse
