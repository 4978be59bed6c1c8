// A save carries every part of the opened package over in its place and
// writes the main part anew; the archive depends on nothing but its input.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx_parse/save/package_save.hpp"
#include "docx_parse/save/save_entry.hpp"
#include "docx_parse/xml/zip_container.hpp"
#include "opened_package.hpp"
#include "support/zip_fixture.hpp"

namespace docx_parse::save {
namespace {

using testing::body_outline;
using testing::entry_data;
using testing::entry_names;
using testing::open_package;
using testing::save_bytes;

using testing::NOW;
using testing::SEED;

// Core properties with a CRLF after the declaration and an existing lastModifiedBy. They are used
// to check both that an untouched part keeps its exact bytes and that a stamped part has its value
// replaced.
const std::string CORE_XML =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/"
    "metadata/core-properties\" xmlns:dcterms=\"http://purl.org/dc/terms/\">"
    "<cp:lastModifiedBy>Ann</cp:lastModifiedBy></cp:coreProperties>";

// A small package where each feature is something a save could lose. It has a paragraph with an
// ID, a one-row table whose second cell holds an ID-less paragraph, blanks between tags and a
// preserved-space run. It also has a whitespace-only styles part, image bytes, core properties and
// a part of unknown content.
std::string body_package() {
    return tdx_test::make_docx({
        {"word/document.xml",
         tdx_test::document_xml(
             "<w:p w14:paraId=\"0A000001\"><w:r><w:t>First</w:t></w:r></w:p>"
             "<w:tbl><w:tr><w:tc><w:p w14:paraId=\"0A000002\"><w:r><w:t>a</w:t></w:r></w:p></w:tc>"
             "<w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
             "<w:p>  <w:r><w:t xml:space=\"preserve\"> last </w:t></w:r></w:p>")},
        {"word/styles.xml", "<w:styles xmlns:w=\"x\">   </w:styles>"},
        {"word/media/image1.png", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11)},
        {"docProps/core.xml", CORE_XML},
        {"customXml/item1.xml", "<unknown>kept as is</unknown>"},
    });
}

// Little-endian 16-bit read at offset at, as ZIP stores its numbers. Both bytes must lie inside
// the string.
std::uint16_t le16(std::string_view s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                      (static_cast<unsigned char>(s[at + 1]) << 8));
}

// (DOS time, DOS date) of every central directory entry.
std::vector<std::pair<std::uint16_t, std::uint16_t>> entry_stamps(std::string_view zip) {
    std::vector<std::pair<std::uint16_t, std::uint16_t>> stamps;
    // This takes the end-of-central-directory record to be the last 22 bytes, which holds only
    // when the archive has no trailing comment.
    const std::size_t end = zip.size() - 22;
    // Bytes 16 to 19 of that record hold the central directory's offset, read here as two 16-bit
    // halves.
    std::size_t at = le16(zip, end + 16) | (std::size_t{le16(zip, end + 18)} << 16);
    // Bytes 10 and 11 give the total entry count. Each central header keeps its modification time
    // at offset 12 and its date at 14.
    for (std::uint16_t i = 0; i < le16(zip, end + 10); ++i) {
        stamps.emplace_back(le16(zip, at + 12), le16(zip, at + 14));
        // A central header is 46 fixed bytes plus its name, extra field and comment, whose lengths
        // sit at offsets 28, 30 and 32.
        at += 46 + le16(zip, at + 28) + le16(zip, at + 30) + le16(zip, at + 32);
    }
    return stamps;
}

TEST(PackageSave, KeepsEveryEntryInPlaceAndOnlyTheMainPartChanges) {
    const std::string source = body_package();
    auto opened = open_package(source);
    const std::string saved = save_bytes(opened, {.now = std::string(NOW)});
    // An empty result means save_bytes has already reported a failure.
    ASSERT_FALSE(saved.empty());

    // Same names in the same order means no part was added, dropped or moved.
    EXPECT_EQ(entry_names(saved), entry_names(source));
    auto source_entries = read_zip_container(source);
    ASSERT_TRUE(source_entries);
    // Every part except the main one must come back byte for byte, whitespace-only and unknown
    // parts included.
    for (const PackageEntry& entry : *source_entries) {
        if (entry.name == "word/document.xml") continue;
        EXPECT_EQ(entry_data(saved, entry.name), entry.data) << entry.name;
    }
    // The main part is written anew even with no edits, so its bytes differ from the source.
    EXPECT_NE(entry_data(saved, "word/document.xml"), entry_data(source, "word/document.xml"));
    // Every entry carries the same fixed DOS time and date whatever the now option says, so the
    // archive bytes do not depend on the clock.
    for (auto [time, date] : entry_stamps(saved)) {
        EXPECT_EQ(time, 0x0000);
        EXPECT_EQ(date, 0x0021);
    }

    // Reopening the saved bytes gives the same outline. IDs are kept, ID-less paragraphs still
    // have none, and both the table's shape and the spaces around " last " survive.
    auto reopened = open_package(saved);
    EXPECT_EQ(body_outline(reopened.parsed), body_outline(opened.parsed));
    EXPECT_EQ(body_outline(reopened.parsed),
              "table 2\n0A000001:First\n0A000002:a\n-:b\n-: last \n");
}

TEST(PackageSave, SameInputSameBytes) {
    auto opened = open_package(body_package());
    const SaveOptions options{.now = std::string(NOW), .update_modified_date = true};
    // Even with the modified date stamped, two saves of one OpenedPackage are equal, because the
    // date comes from options.now.
    const std::string first = save_bytes(opened, options);
    EXPECT_EQ(save_bytes(opened, options), first);
    // The Document is only read: a save after a save sees the same model.
    EXPECT_EQ(save_bytes(open_package(body_package()), options), first);
}

TEST(PackageSave, ClockAndSeedAreCheckedFirst) {
    struct Case {
        std::string seed;
        std::string now;
        std::string error;  // empty: the save succeeds
    };
    // Both failures come back as canonical-encoding errors with exactly these messages.
    const std::string clock_error =
        "canonical encoding failed: serializer clock must be a UTC ISO-8601 millisecond timestamp";
    const std::string seed_error =
        "canonical encoding failed: canonical determinism seed must be a SHA-256 hex digest";
    const std::string seed(SEED);
    // The clock is checked by shape and digits are not required: the all-x value passes because it
    // keeps the 24-byte length, the T and the closing Z. A space, missing milliseconds, lower-case
    // letters, a two-byte character that lengthens the string or an empty value each fail. The
    // seed must be 64 hex characters, and when both values are wrong the seed error is the one
    // reported.
    const Case cases[] = {
        {seed, "2024-05-01T12:00:00.000Z", ""},
        {seed, "xxxxxxxxxxTxxxxxxxxxxxxZ", ""},
        {seed, "2024-05-01 12:00:00.000Z", clock_error},
        {seed, "2024-05-01T12:00:00Z", clock_error},
        {seed, "2024-05-01t12:00:00.000z", clock_error},
        {seed, "2024-05-01T12:00:00.00\xC3\xA9Z", clock_error},
        {seed, "", clock_error},
        {seed.substr(1), "2024-05-01T12:00:00.000Z", seed_error},
        {seed.substr(1), "bad", seed_error},
        {std::string(64, 'g'), "2024-05-01T12:00:00.000Z", seed_error},
    };
    auto opened = open_package(body_package());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now + " / " + c.seed);
        // prepare_save is called directly so that each case can pass its own seed instead of the
        // one taken from the bytes.
        auto saved = prepare_save(opened.parsed, opened.renames, c.seed, {.now = c.now});
        if (c.error.empty()) {
            EXPECT_TRUE(saved) << saved.error().message();
            continue;
        }
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error().kind(), DocxReadError::Kind::CanonicalEncoding);
        EXPECT_EQ(saved.error().message(), c.error);
    }
}

// A package relationships part whose only relationship, rId1, names main_target as the main
// document part.
std::string package_relationships(std::string_view main_target) {
    return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
           "2006/relationships/officeDocument\" Target=\"" +
           std::string(main_target) + "\"/></Relationships>";
}

TEST(PackageSave, MainPartIsFoundThroughThePackageRelationships) {
    // One main part sits in a folder and the other at the package root, neither at the usual name.
    for (std::string_view main : {"word/main.xml", "main.xml"}) {
        SCOPED_TRACE(main);
        const std::string source = tdx_test::make_docx({
            {"_rels/.rels", package_relationships(main)},
            {std::string(main),
             tdx_test::document_xml("<w:p>\n  <w:r><w:t>moved</w:t></w:r>\n</w:p>")},
        });
        auto opened = open_package(source);
        const std::string saved = save_bytes(opened, {.now = std::string(NOW)});
        EXPECT_EQ(entry_names(saved), entry_names(source));
        // The main part is found through _rels/.rels rather than by a fixed name, and it is the
        // part that gets rewritten.
        const std::string written = entry_data(saved, main);
        EXPECT_NE(written, entry_data(source, main));
        EXPECT_NE(written.find("<w:t>moved</w:t>"), std::string::npos) << written;
        // The newline and indentation around the run are not text, so only "moved" remains, and
        // the paragraph still has no ID.
        EXPECT_EQ(body_outline(open_package(saved).parsed), "-:moved\n");
    }
}

TEST(PackageSave, MainPartLookupFailuresPassUnchanged) {
    // Only the package relationships part is present, and it points at a part that does not exist.
    const std::vector<PackageEntry> entries = {
        {"_rels/.rels", package_relationships("word/missing.xml")},
    };
    SaveInput input;
    input.seed_text = std::string(SEED);
    input.now = std::string(NOW);
    // save_package is called with a SaveInput holding only the seed and the clock, which reaches
    // the main-part lookup directly.
    auto saved = save_package(input, entries);
    ASSERT_FALSE(saved);
    // The lookup's own error kind and message come through, without the canonical-encoding
    // wrapper.
    EXPECT_EQ(saved.error().kind(), DocxReadError::Kind::InvalidRelationship);
    EXPECT_EQ(saved.error().message(),
              "invalid relationship in _rels/.rels: officeDocument target is missing: "
              "word/missing.xml");
}

TEST(PackageSave, ArchiveFailuresAreContainerErrors) {
    // word/a.xml and word/./a.xml name the same path once normalized, so the archive writer
    // rejects the later one.
    std::vector<PackageEntry> entries = {{"word/document.xml", tdx_test::document_xml("")},
                                         {"word/a.xml", "a"},
                                         {"word/./a.xml", "b"}};
    SaveInput input;
    input.seed_text = std::string(SEED);
    input.now = std::string(NOW);
    auto saved = save_package(input, entries);
    ASSERT_FALSE(saved);
    // Archive errors get the "container error:" prefix and name the entry that clashed.
    EXPECT_EQ(saved.error().message(),
              "container error: duplicate normalized zip entry path: word/./a.xml");
}

// Start tag of a footnotes part in the main namespace, shared by the three cases below.
constexpr std::string_view NOTE_OPEN =
    "<w:footnotes xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">";

TEST(PackageSave, NotesPartsAreWrittenOnlyWhenTheModelHasNotes) {
    // A separator and one real note.
    const std::string with_notes = std::string(NOTE_OPEN) +
                                   "<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r>"
                                   "<w:separator/></w:r></w:p></w:footnote>"
                                   "<w:footnote w:id=\"1\"><w:p><w:r><w:t>note</w:t></w:r></w:p>"
                                   "</w:footnote></w:footnotes>";
    // A root element holding only blanks, so there are no notes at all.
    const std::string no_notes = std::string(NOTE_OPEN) + "  </w:footnotes>";
    // Only a separator, this time with ID 0.
    const std::string only_separator = std::string(NOTE_OPEN) +
                                       "<w:footnote w:type=\"separator\" w:id=\"0\"><w:p/>"
                                       "</w:footnote></w:footnotes>";
    struct Case {
        std::string part;
        bool rewritten;
    };
    // A part with no note elements is carried over byte for byte. A part with any note, even a
    // lone separator, is written anew.
    for (const Case& c :
         {Case{with_notes, true}, Case{no_notes, false}, Case{only_separator, true}}) {
        SCOPED_TRACE(c.part);
        const std::string source = tdx_test::make_docx({
            {"word/document.xml",
             tdx_test::document_xml("<w:p><w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>")},
            {"word/footnotes.xml", c.part},
        });
        auto opened = open_package(source);
        const std::string saved = save_bytes(opened, {.now = std::string(NOW)});
        EXPECT_EQ(entry_names(saved), entry_names(source));
        // Comparing the saved bytes with the source bytes tells whether the save rewrote the part.
        EXPECT_EQ(entry_data(saved, "word/footnotes.xml") != c.part, c.rewritten);
        auto reopened = open_package(saved);
        // Both reads must produce a footnote list, empty or not, and the counts of notes and
        // separators must survive the round trip.
        ASSERT_TRUE(reopened.parsed.footnotes && opened.parsed.footnotes);
        EXPECT_EQ(reopened.parsed.footnotes->size(), opened.parsed.footnotes->size());
        EXPECT_EQ(reopened.parsed.footnoteSeparators->size(),
                  opened.parsed.footnoteSeparators->size());
    }
}

TEST(PackageSave, CorePropertiesAreStampedOnlyOnRequest) {
    auto opened = open_package(body_package());
    // Without update_modified_date the core properties part is copied unchanged, even though now
    // is set.
    const std::string untouched = save_bytes(opened, {.now = std::string(NOW)});
    EXPECT_EQ(entry_data(untouched, "docProps/core.xml"), CORE_XML);

    // On request, the existing lastModifiedBy is replaced with the XML-escaped name. A W3CDTF
    // modified date taken from now is also added as the root's last child.
    const std::string stamped = save_bytes(
        opened, {.now = std::string(NOW), .modified_by = "Bob & Co", .update_modified_date = true});
    const std::string core = entry_data(stamped, "docProps/core.xml");
    EXPECT_NE(core.find("<cp:lastModifiedBy>Bob &amp; Co</cp:lastModifiedBy>"
                        "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">2024-05-01T12:00:00.000Z"
                        "</dcterms:modified></cp:coreProperties>"),
              std::string::npos)
        << core;
    // Stamping edits core.xml in place and adds no entry.
    EXPECT_EQ(entry_names(stamped), entry_names(untouched));

    // A package without core properties gets none.
    auto bare =
        open_package(tdx_test::make_docx({{"word/document.xml", tdx_test::document_xml("")}}));
    // Here modified_by is set but the package has no core properties. The archive keeps just the
    // three entries make_docx wrote, and no core.xml is created.
    const std::string saved = save_bytes(bare, {.now = std::string(NOW), .modified_by = "Bob"});
    EXPECT_EQ(entry_names(saved), (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels",
                                                            "word/document.xml"}));
}

}  // namespace
}  // namespace docx_parse::save
