/*
 * These tests cover package assembly and save-context setup. PartStore starts from the source
 * package entries and the main part's path. It maps writes to the canonical main document and its
 * relationships onto those source names. Replaced parts keep their source position, and new parts
 * are appended in the order they are put. write_package_zip writes the parts as a zip, which
 * read_zip_container reads back for checking. new_serializer_context rejects a clock or seed in
 * the wrong shape, and HexIdAllocator gives the same ids from the same state.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx_parse/serializer/context.hpp"
#include "docx_parse/serializer/part_store.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "docx_parse/xml/zip_container.hpp"

namespace docx_parse::serializer {
namespace {

TEST(PartStore, KeepsSourceOrderAliasesTheMainPartAndAppendsNewParts) {
    std::vector<PackageEntry> source = {
        {"[Content_Types].xml", "types"}, {"word/main.xml", "old main"}, {"z.xml", "zed"}};
    // The main part here is word/main.xml, so its relationships part becomes
    // word/_rels/main.xml.rels.
    PartStore store(source, "word/main.xml", relationships_part_path("word/main.xml"));
    EXPECT_EQ(store.main_relationships_name(), "word/_rels/main.xml.rels");

    // A second put for the same name replaces the first, so only "new main" is written.
    store.put_part("word/document.xml", "first");
    store.put_part("word/document.xml", "new main");
    store.put_part("b.xml", "bee");
    store.put_part("a.xml", "aye");
    // The canonical relationships name is mapped to the main part's own relationships part.
    store.put_part("word/_rels/document.xml.rels", "rels");

    // Reads by source name see the replaced bytes.
    EXPECT_EQ(*store.current_part_bytes("word/main.xml"), "new main");
    // Source reads through the canonical name still see the original bytes.
    EXPECT_EQ(*store.source_part_bytes("word/document.xml"), "old main");
    // A part added during the save has no source bytes.
    EXPECT_FALSE(store.source_part_bytes("a.xml"));
    EXPECT_FALSE(store.contains("word/nothing.xml"));

    auto zip = write_package_zip(store);
    ASSERT_TRUE(zip);
    auto read = read_zip_container(*zip);
    ASSERT_TRUE(read);
    std::vector<std::pair<std::string, std::string>> got;
    for (auto& e : *read) got.emplace_back(e.name, e.data);
    // Source entries keep their order, and new parts follow in put order, b before a.
    std::vector<std::pair<std::string, std::string>> want = {{"[Content_Types].xml", "types"},
                                                             {"word/main.xml", "new main"},
                                                             {"z.xml", "zed"},
                                                             {"b.xml", "bee"},
                                                             {"a.xml", "aye"},
                                                             {"word/_rels/main.xml.rels", "rels"}};
    EXPECT_EQ(got, want);
}

TEST(PartStore, ArchiveFailuresAreContainerErrors) {
    std::vector<PackageEntry> source = {{"a.xml", ""}};
    PartStore store(source, "word/document.xml", "word/_rels/document.xml.rels");
    // "./a.xml" normalizes to the source entry a.xml, so the archive would hold the same path
    // twice.
    store.put_part("./a.xml", "");
    auto zip = write_package_zip(store);
    ASSERT_FALSE(zip);
    // The zip failure is reported as a container error, carrying the raw path that clashed.
    EXPECT_EQ(zip.error().message(),
              "container error: duplicate normalized zip entry path: ./a.xml");
}

TEST(SaveContext, ClockAndSeedChecks) {
    const std::string seed(64, '0');
    EXPECT_TRUE(new_serializer_context(seed, "2024-05-01T12:00:00.000Z"));
    struct Case {
        std::string seed, now;
        const char* error;
    };
    // The clock needs the "T" separator and milliseconds. A 63-character seed fails, and that seed
    // error is reported even though the clock is also bad.
    const Case cases[] = {
        {seed, "2024-05-01 12:00:00.000Z",
         "canonical encoding failed: serializer clock must be a UTC ISO-8601 millisecond "
         "timestamp"},
        {seed, "2024-05-01T12:00:00Z",
         "canonical encoding failed: serializer clock must be a UTC ISO-8601 millisecond "
         "timestamp"},
        {std::string(63, '0'), "bad",
         "canonical encoding failed: canonical determinism seed must be a SHA-256 hex digest"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(new_serializer_context(c.seed, c.now).error().message(), c.error);
    EXPECT_EQ(new_serializer_context(seed, "2024-05-01T12:00:00.000Z")->ids.state(), 0x6D2B79F5u);
    // save_error adds the package-save prefix seen in the picture errors.
    EXPECT_EQ(save_error("x").message(), "canonical encoding failed: S13 package save: x");
}

TEST(SaveContext, HexIdsAreReproducible) {
    // Two allocators built from the same state give the same ids: hex ids are eight digits, and
    // drawing ids are decimal.
    HexIdAllocator ids(1);
    EXPECT_EQ(ids.next_hex_id(), "00042021");
    HexIdAllocator decimal(1);
    EXPECT_EQ(decimal.next_drawing_id(), "270369");
}

}  // namespace
}  // namespace docx_parse::serializer
