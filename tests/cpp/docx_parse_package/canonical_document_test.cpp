// The canonical document a read builds on request: its members, its
// fingerprint over the package bytes, and its refusals.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docx_parse/package/canonical_document.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "support/corpus.hpp"
#include "support/zip_fixture.hpp"

namespace docx_parse {
namespace {

namespace json = platform::json;

// A one-paragraph package shared by the tests. Its bytes are also the buffer the fingerprint and
// originalBuffer are taken from.
const std::string SIMPLE =
    tdx_test::make_docx({{"word/document.xml", tdx_test::document_xml("<w:p/>")}});

// Reads with default options and limits, except that the canonical text and fingerprint are built
// only when canonical is set.
std::expected<ParsedDocument, DocxReadError> read(const std::string& bytes, bool canonical) {
    return read_package(std::string_view(bytes), ReadOptions{.with_canonical = canonical}, {});
}

// Member keys in their stored order. std::get throws std::bad_variant_access if the value is not
// an object.
std::vector<std::string> member_keys(const json::CanonicalValue& value) {
    std::vector<std::string> keys;
    for (const auto& [key, member] : std::get<json::CanonicalObject>(value.storage()).members)
        keys.push_back(key);
    return keys;
}

// Returns the first member with the given name. A missing name records a failure and returns a
// static empty value, so the test goes on to report its later checks.
const json::CanonicalValue& member(const json::CanonicalValue& value, std::string_view key) {
    for (const auto& [name, member] : std::get<json::CanonicalObject>(value.storage()).members)
        if (name == key) return member;
    ADD_FAILURE() << "no member " << key;
    static const json::CanonicalValue NONE;
    return NONE;
}

TEST(CanonicalDocument, BuiltOnlyWhenAskedAndFingerprintsTheBytes) {
    auto plain = read(SIMPLE, false);
    ASSERT_TRUE(plain) << plain.error().message();
    EXPECT_FALSE(plain->canonicalText);
    EXPECT_FALSE(plain->fingerprint);

    auto first = read(SIMPLE, true);
    ASSERT_TRUE(first) << first.error().message();
    ASSERT_TRUE(first->canonicalText && first->fingerprint);
    // A fingerprint is 64 lowercase hexadecimal characters.
    EXPECT_EQ(first->fingerprint->size(), 64u);
    EXPECT_EQ(first->fingerprint->find_first_not_of("0123456789abcdef"), std::string::npos);

    // Packages whose parsed content is equal but whose bytes differ (in a
    // part no reader takes) are different documents.
    const auto with_extra = [](const char* extra) {
        // Two packages that differ only in the bytes of a part no reader takes.
        return tdx_test::make_docx(
            {{"word/document.xml", tdx_test::document_xml("<w:p/>")}, {"extra.txt", extra}});
    };
    auto a = read(with_extra("a"), true);
    auto b = read(with_extra("b"), true);
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a->fingerprint, *b->fingerprint);
    // Reading the same bytes again gives the same fingerprint.
    auto again = read(SIMPLE, true);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again->fingerprint, *first->fingerprint);
}

TEST(CanonicalDocument, PackageHoldsItsFixedMembersAndTheBytes) {
    auto document =
        read_package(std::string_view(SIMPLE),
                     ReadOptions{.with_headers_footers = false, .with_notes = false}, {});
    ASSERT_TRUE(document);
    // Built directly from the parsed document and the package bytes, with headers, footers and
    // notes left out. "package" comes first and originalBuffer holds every byte. The package's
    // nine members are expected in the listed order.
    auto envelope =
        build_canonical_document(*document, std::as_bytes(std::span(SIMPLE.data(), SIMPLE.size())));
    ASSERT_TRUE(envelope) << envelope.error().message();
    EXPECT_EQ(member_keys(*envelope)[0], "package");
    const auto& bytes =
        std::get<json::CanonicalBinary>(member(*envelope, "originalBuffer").storage());
    EXPECT_EQ(bytes.bytes.size(), SIMPLE.size());
    EXPECT_EQ(member_keys(member(*envelope, "package")),
              (std::vector<std::string>{"document", "theme", "numbering", "settings", "fontTable",
                                        "relationships", "media", "charts", "styles"}));
}

TEST(CanonicalDocument, SectionRangesPastTheBodyAreRefused) {
    // emplace(1) makes a list of one default section. Its range ends at 1 past an empty body, so
    // it is refused. Setting the range to 0..0 makes it valid.
    ParsedDocument document;
    document.document.sections.emplace(1);
    document.document.sections->back().contentEnd = 1;
    auto envelope = build_canonical_document(document, {});
    ASSERT_FALSE(envelope);
    EXPECT_EQ(envelope.error().message(),
              "canonical encoding failed: S9 section content range is invalid");
    document.document.sections->back().contentStart = 0;
    document.document.sections->back().contentEnd = 0;
    EXPECT_TRUE(build_canonical_document(document, {}));
}

// A section's blocks are the body's within its range; an empty range at the
// end of the body holds none.
TEST(CanonicalDocument, SectionsCarryTheBlocksOfTheirRange) {
    // Two empty paragraphs: the first section covers 0..2 and the second the empty range 2..2 at
    // the end of the body.
    ParsedDocument document;
    document.document.content = {make_block(Paragraph{}), make_block(Paragraph{})};
    document.document.sections.emplace(2);
    document.document.sections->at(0).contentEnd = 2;
    document.document.sections->at(1).contentStart = 2;
    document.document.sections->at(1).contentEnd = 2;
    auto envelope = build_canonical_document(document, {});
    ASSERT_TRUE(envelope) << envelope.error().message();
    const auto& sections = std::get<json::CanonicalValue::Array>(
        member(member(member(*envelope, "package"), "document"), "sections").storage());
    ASSERT_EQ(sections.size(), 2u);
    const auto blocks = [&](std::size_t i) {
        return std::get<json::CanonicalValue::Array>(member(sections[i], "content").storage())
            .size();
    };
    EXPECT_EQ(blocks(0), 2u);
    EXPECT_EQ(blocks(1), 0u);
}

// A media part whose Base64 text is broken is refused naming the byte and
// where it stands.
TEST(CanonicalDocument, BrokenMediaTextIsRefusedWithTheByteAndItsOffset) {
    ParsedDocument document;
    // In "Zm-v", the '-' is byte 45 and stands at zero-based offset 2, which is what the message
    // reports. An empty Base64 text is accepted.
    auto entry = std::make_shared<MediaEntry>();
    entry->base64 = "Zm-v";
    document.media.emplace_back("media/a.png", entry);
    auto envelope = build_canonical_document(document, {});
    ASSERT_FALSE(envelope);
    EXPECT_EQ(envelope.error().message(),
              "canonical encoding failed: Invalid symbol 45, offset 2.");
    entry->base64 = "";
    EXPECT_TRUE(build_canonical_document(document, {}));
}

TEST(CanonicalDocument, EveryCorpusFileGivesOneStableFingerprint) {
    // Each corpus file is read twice with the canonical form. Both reads must succeed and give the
    // same 64-character fingerprint.
    for (const auto& path : testing_support::corpus_files()) {
        const std::string bytes = testing_support::file_bytes(path);
        auto first = read(bytes, true);
        ASSERT_TRUE(first) << path << ": " << first.error().message();
        auto second = read(bytes, true);
        ASSERT_TRUE(second) << path;
        ASSERT_TRUE(first->fingerprint);
        EXPECT_EQ(first->fingerprint->size(), 64u) << path;
        EXPECT_EQ(*first->fingerprint, *second->fingerprint) << path;
    }
}

}  // namespace
}  // namespace docx_parse
